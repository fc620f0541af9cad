#include "app/app.h"

#include <utility>

#include "app/failure_boundary.h"
#include "app/main_window_behaviour.h"
#include "app/startup.h"
#include "lang/message_table.h"
#include "ui/window_placement.h"

namespace tolmarin::app {

namespace {

CommandLine ReadCommandLine(platform::Process& process) {
  CommandLine line;
  std::string refused;
  if (!ParseCommandLine(process.Arguments(), line, refused)) return {};
  return line;
}

}  // namespace

App::App(platform::Platform& platform_, CommandLine commandLine_, RunLog& log)
    : platform(platform_), commandLine(std::move(commandLine_)), log_(&log) {
  TakeLanguageFromCommandLine();
}

App::App(platform::Platform& platform_)
    : platform(platform_),
      commandLine(ReadCommandLine(platform_.process)),
      ownLog_(std::make_unique<RunLog>(platform_.files, platform_.clock)),
      log_(ownLog_.get()) {
  TakeLanguageFromCommandLine();
}

// A language the command line names, or one nobody may be asked for, is
// not asked for.
void App::TakeLanguageFromCommandLine() {
  state.CurrentLanguage = static_cast<std::int16_t>(commandLine.language.value_or(0));
  state.LanguageAsked =
      commandLine.language.has_value() || commandLine.silent || commandLine.change != Change::kNone;
}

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
  {
    struct Busy {
      bool& flag;
      explicit Busy(bool& f) : flag(f) { flag = true; }
      ~Busy() { flag = false; }
    } busy(busy_);
    RunAtBoundary(platform, state.CurrentLanguage, false, work);
  }
  // Closed while the command still waited for a copy of the program that
  // had handed the window back.
  if (closeAsked_) platform.process.EndProgram(platform::exit_code::kDone);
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

bool App::ChangesHere() {
  return commandLine.change != Change::kNone || platform.process.Elevated();
}

// Closing frmMain ends the program at once, whatever else is open; during an
// install it asks first whether to stop, and what was changed is put back.
// While a copy of the program makes a change, the window is hidden and
// waits for it; closed in the moment after the copy handed it back, while
// the copy ends, it ends the program once that command is over.
void App::OnClose() {
  if (stoppable_) {
    stopWanted_ = true;
    return;
  }
  if (busy_) {
    closeAsked_ = true;
    return;
  }
  platform.process.EndProgram(platform::exit_code::kDone);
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

}  // namespace tolmarin::app
