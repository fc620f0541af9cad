#include "app/app.h"

#include "app/failure_boundary.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "lang/message_table.h"
#include "ui/window_placement.h"

namespace tolmarin::app {

App::App(platform::Platform& platform_) : platform(platform_) {}

App::~App() = default;

const std::string& App::Message(int number) const {
  return lang::MessageText(state.Texts, state.CurrentLanguage, number);
}

lang::Wording App::Words() const { return lang::Wording(state.Texts, state.CurrentLanguage); }

ui::MainWindow& App::frmMain() {
  if (!mainWindow_) {
    CreateMainWindow();
  }
  return *mainWindow_;
}

void App::CreateMainWindow() {
  mainWindow_ = std::make_unique<ui::MainWindow>(platform.windowing, *this);
}

ui::LanguageDialog& App::frmLanguage() {
  if (!languageDialog_) {
    languageDialog_ = std::make_unique<ui::LanguageDialog>(platform.windowing, state);
  }
  return *languageDialog_;
}

ui::FolderDialog& App::frmChooseDir() {
  if (!folderDialog_) {
    folderDialog_ = std::make_unique<ui::FolderDialog>(platform.windowing, platform.files);
  }
  return *folderDialog_;
}

void App::AtBoundary(const std::function<void()>& work) {
  if (busy_) return;  // the running command keeps the window to itself
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(busy_);
  RunAtBoundary(platform, state.CurrentLanguage, false, work);
}

void App::OnMouseDown(platform::ControlId control, int button, int shift, double x, double y) {
  AtBoundary([&] { MainWindowMouseDown(*this, control, button, shift, x, y); });
}

void App::OnMouseMove(platform::ControlId control, int button, int shift, double x, double y) {
  AtBoundary([&] { MainWindowMouseMove(*this, control, button, shift, x, y); });
}

void App::OnClick(platform::ControlId control) {
  AtBoundary([&] { MainWindowClick(*this, control); });
}

void App::OnActivate(platform::ControlId control) {
  AtBoundary([&] { MainWindowActivate(*this, control); });
}

void App::OnDpiChanged() {
  platform::Windowing& windowing = platform.windowing;
  windowing.SetScale(ui::ChooseScale(windowing.Screen()));
  if (mainWindow_) ui::CenterOnScreen(mainWindow_->form, windowing.Screen());
}

// Closing frmMain ends the program at once, whatever else is open; during an
// install it asks first whether to stop, and what was changed is put back.
void App::OnClose() {
  if (stoppable_) {
    stopWanted_ = true;
    return;
  }
  platform.process.EndProgram();
}

void App::OnEscape() {
  if (stoppable_) stopWanted_ = true;
}

bool App::StopAsked() {
  const std::uint32_t now = platform.clock.Milliseconds();
  if (!messagesLookedAt_ || now - messagesLookedAtTick_ >= kMessageCheckIntervalMs) {
    platform.windowing.PumpEvents();
    messagesLookedAt_ = true;
    messagesLookedAtTick_ = now;
  }
  if (!stopWanted_) return false;
  stopWanted_ = false;
  const lang::Wording words = Words();
  return platform.messageBoxes.Show(words.Say(texts::Text::kStopQuestion), platform::mb::kYesNo,
                                    words.Message(14)) == platform::mb::kAnswerYes;
}

void RunProgram(platform::Platform& platform) {
  // One program at a time, as two would undo or finish each other's work:
  // a second start brings the first to the front and ends.
  if (!platform.process.ClaimSingleInstance()) {
    platform.process.ActivateRunningInstance();
    return;
  }
  App app(platform);
  StartUp(app);
  RunAtBoundary(platform, app.state.CurrentLanguage, false, [&] { app.frmMain().form.Show(); });
  platform.windowing.RunEventLoop();
}

}  // namespace tolmarin::app
