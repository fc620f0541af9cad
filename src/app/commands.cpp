#include "app/commands.h"

#include "app/startup.h"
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

void InstallASeason(App& app) {
  const lang::Wording words = app.Words();
  copy::CommandRun run{app.platform, app.frmMain(), words};
  std::string log;
  registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine, product::kRecordKey,
                          "InstallLog", log);
  seasons::InstallASeason(run, app.state, app.state.InstallFolder, log, app.state);
}

bool UninstallScenery(App& app) {
  const lang::Wording words = app.Words();
  copy::CommandRun run{app.platform, app.frmMain(), words};
  uninstall::RecordedLog recorded;
  for (const auto& [name, value] :
       {std::pair{"InstallLog", &recorded.path}, std::pair{"InstallLogDigest", &recorded.digest}}) {
    registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine, product::kRecordKey,
                            name, *value);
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
