#include "app/simulator.h"

#include "app/commands.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "ui/failure_words.h"

namespace tolmarin::app {

std::string LocateSimulator(App& app) {
  if (registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine,
                              product::kSimulatorKey, "InstalledTo", app.state.SimFolder)) {
    return app.state.SimFolder;
  }
  // Without that value, the folder the user picked in the window a copy
  // started for an install came from.
  if (app.commandLine.simFolder) {
    app.state.SimFolder = *app.commandLine.simFolder;
    return app.state.SimFolder;
  }
  // Nobody to ask.
  if (app.commandLine.silent || app.commandLine.change != Change::kNone) {
    app.Log().Write(app.Words().Say(
        texts::Text::kNoSimulatorValue,
        {std::string("HKEY_LOCAL_MACHINE\\") + product::kSimulatorKey, "InstalledTo"}));
    return {};
  }
  ui::FolderDialog& dialog = app.frmChooseDir();
  dialog.form.SetCaption("Choose Flight Simulator directory");
  dialog.ShowModal();
  if (!dialog.directory.empty()) {
    app.state.SimFolder = dialog.directory;
    return app.state.SimFolder;
  }
  app.platform.messageBoxes.Show(app.Message(5) + " ", platform::mb::kStopOk, app.Message(4));
  return {};
}

// Asks, then starts the simulator without waiting for it; a program that
// cannot be started is reported rather than passed over in silence.
void LaunchSimulator(App& app) {
  const std::string title = std::string(product::kProductName) + " FS Launcher";
  platform::MessageBoxes& boxes = app.platform.messageBoxes;
  if (boxes.Show(app.Message(28) + " ? ", platform::mb::kYesNo, title) !=
      platform::mb::kAnswerYes) {
    return;
  }
  const std::string program = app.state.SimFolder + "\\fltsim95";
  if (const platform::Status status = app.platform.process.StartProgram(program);
      status != platform::status::kOk) {
    boxes.Show(app.Words().Say(texts::Text::kSimulatorNotStarted,
                               {program, ui::FailureReason(status, app.state.CurrentLanguage)}),
               platform::mb::kStopOk, title);
  }
}

}  // namespace tolmarin::app
