#include "app/commands.h"

#include "app/startup.h"
#include "files/failure_reason.h"
#include "install/install_command.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "seasons/season_command.h"
#include "ui/about_window.h"
#include "uninstall/uninstall.h"

namespace tolmarin::app {

void InstallScenery(App& app) {
  const lang::Wording words = app.Words();
  copy::CommandRun run{app.platform, app.frmMain(), words, [&app] { return app.StopAsked(); }};
  install::InstallEnd end;
  {
    App::StoppableWork stoppable(app);
    end = install::InstallScenery(run, app.state, app.state, app.state);
  }
  switch (end) {
    case install::InstallEnd::kNotStarted:
      return;
    case install::InstallEnd::kDeclined:
      RefreshMainWindow(app);
      return;
    case install::InstallEnd::kUndone:
      // Back to the install page as a declined installation leaves it, with
      // the title of a fresh start.
      app.frmMain().SetTitle(app.Message(6));
      RefreshMainWindow(app);
      return;
    case install::InstallEnd::kInstalled:
      app.state.Installed = true;
      RefreshMainWindow(app);
      return;
    case install::InstallEnd::kEndProgram:
      app.platform.process.EndProgram();
  }
}

void ChooseInstallFolder(App& app) {
  install::ChooseInstallFolder(app.frmChooseDir(), app.platform.files, app.frmMain(), app.Words(),
                               app.state.InstallFolder);
}

namespace {

// A value of the installation record that may be missing. One that is there
// but cannot be read is told, titled `title`, and the command goes no further.
bool ReadRecordValue(App& app, const lang::Wording& words, const char* name,
                     const std::string& title, std::string& text) {
  const platform::Status read = registry::RegReadOptionalString(
      app.platform.registry, platform::kHkeyLocalMachine, product::kRecordKey, name, text);
  if (read == platform::status::kOk) return true;
  app.platform.messageBoxes.Show(
      words.Say(texts::Text::kValueNotRead,
                {name, product::kRecordKey, files::FailureReason(read, words.Language())}),
      platform::mb::kStopOk, title);
  return false;
}

}  // namespace

void InstallASeason(App& app) {
  const lang::Wording words = app.Words();
  copy::CommandRun run{app.platform, app.frmMain(), words};
  std::string log;
  if (!ReadRecordValue(app, words, "InstallLog", words.Message(24), log)) return;
  seasons::InstallASeason(run, app.state, app.state.InstallFolder, log, app.state);
}

bool UninstallScenery(App& app) {
  const lang::Wording words = app.Words();
  copy::CommandRun run{app.platform, app.frmMain(), words};
  uninstall::RecordedLog recorded;
  for (const auto& [name, value] :
       {std::pair{"InstallLog", &recorded.path}, std::pair{"InstallLogDigest", &recorded.digest}}) {
    if (!ReadRecordValue(app, words, name, words.Message(27), *value)) return false;
  }
  recorded.program = app.platform.process.ProgramPath();
  if (uninstall::UninstallScenery(run, app.state, recorded) == uninstall::UninstallEnd::kDeclined) {
    return false;
  }
  app.platform.process.EndProgram();
  return true;  // not reached on the real platform: the end does not return
}

void ShowCredits(App& app) {
  ui::ShowAboutWindow(app.platform.windowing, app.frmMain().form, app.Message(1));
}

}  // namespace tolmarin::app
