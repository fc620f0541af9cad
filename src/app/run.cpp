// The whole run, from the command line to the exit code.
#include <cstdint>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/commands.h"
#include "app/failure_boundary.h"
#include "app/handover.h"
#include "app/main_window_behaviour.h"
#include "app/stale_entry_command.h"
#include "app/startup.h"
#include "install/free_space.h"
#include "platform/letter_case.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "seasons/season_date.h"

namespace tolmarin::app {

namespace {

namespace ec = platform::exit_code;
using texts::Text;

void ShowMainWindow(App& app) {
  RunAtBoundary(app.platform, app.state.CurrentLanguage, false, [&] {
    if (app.commandLine.window) {
      app.frmMain().form.Move(app.commandLine.window->left, app.commandLine.window->top);
    }
    app.frmMain().form.Show();
  });
}

// The destination the user chose in the window the copy was started from.
void TakeDestination(App& app) {
  const std::optional<std::string>& destination = app.commandLine.destination;
  if (!destination || platform::EqualIgnoringCase(*destination, app.state.InstallFolder)) return;
  app.state.InstallFolder = *destination;
  app.frmMain().imgNoSpace.SetVisible(
      install::FreeMegabytes(app.platform.files, destination->substr(0, 2) + "\\") <=
      install::kRequiredMegabytes);
}

// A change as the window's commands run: at the failure boundary, with the
// window's clicks waiting for it.
std::uint32_t AsCommand(App& app, const std::function<std::uint32_t(App&)>& change) {
  std::uint32_t code = ec::kFailed;
  app.AtBoundary([&] { code = change(app); });
  return code;
}

// What the unattended switches ask for: an uninstall, a season change on an
// installed scenery, or the install.
std::uint32_t RunUnattended(App& app) {
  const lang::Wording words = app.Words();
  if (app.commandLine.uninstall) {
    if (!app.state.Installed) {
      if (StaleEntryThere(app)) return AsCommand(app, RemoveStaleEntryConfirmed);
      app.Log().Write(words.Say(Text::kNothingToUninstall, {product::kProductName}));
      return ec::kDone;
    }
    return AsCommand(app, UninstallConfirmed);
  }
  if (!app.state.Installed) return AsCommand(app, InstallConfirmed);
  std::int16_t season = app.commandLine.season;
  if (season == 0) seasons::GetSystemSeason(app.platform.clock, season);
  std::string recorded;
  registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine, product::kRecordKey,
                          "Season", recorded);
  HighlightSeason(app, season);
  if (recorded == std::to_string(season)) {
    app.Log().Write(words.Say(Text::kSeasonAlready, {app.state.SelectedSeasonName}));
    return ec::kDone;
  }
  return AsCommand(app, ChangeSeasonConfirmed);
}

// A run without a window of its own to wait for: the copy started for a
// change, or an unattended run.
std::uint32_t RunChange(App& app) {
  const Change change = app.commandLine.change;
  if (!app.ChangesHere()) {
    FindPackageFolder(app);
    const HandOver handed = HandOverChange(app, Change::kUnattended);
    if (handed.status == platform::status::kCancelled) return ec::kDeclined;
    if (handed.status != platform::status::kOk) {
      TellNotHandedOver(app, handed.status);
      return ec::kFailed;
    }
    return handed.exitCode;
  }
  if (change == Change::kRecover) {
    app.Log().Write(app.Words().Say(Text::kLogBegins, {ChangeName(app, change)}));
    std::uint32_t code = ec::kFailed;
    RunAtBoundary(app.platform, app.state.CurrentLanguage, true, [&] {
      code = RecoverUnfinishedWork(app) == log::Recovery::kPartly ? ec::kFailed : ec::kDone;
    });
    LogChangeEnd(app, change, code);
    return code;
  }
  StartUp(app);
  const bool window = !app.commandLine.silent && !app.commandLine.uninstall;
  // The copy acts only on what it finds: a change the record no longer
  // calls for is not made.
  switch (change) {
    case Change::kInstall:
      if (app.state.Installed) return ec::kFailed;
      TakeDestination(app);
      if (window) ShowMainWindow(app);
      return AsCommand(app, InstallConfirmed);
    case Change::kSeason:
      if (!app.state.Installed || !seasons::IsSeason(app.commandLine.season)) return ec::kFailed;
      if (window) ShowMainWindow(app);
      HighlightSeason(app, app.commandLine.season);
      return AsCommand(app, ChangeSeasonConfirmed);
    case Change::kUninstall:
      // An entry in the system's list that outlived the record goes alone.
      if (!app.state.Installed) return AsCommand(app, RemoveStaleEntryConfirmed);
      if (window) ShowMainWindow(app);
      return AsCommand(app, UninstallConfirmed);
    default:
      return RunUnattended(app);
  }
}

std::uint32_t Run(App& app, const std::string& refused) {
  if (!refused.empty()) {
    app.platform.messageBoxes.Show(app.Words().Say(Text::kArgumentNotUsable, {refused}),
                                   platform::mb::kStopOk, product::kProductName);
    return ec::kInvalidArguments;
  }
  // One program at a time, as two would undo or finish each other's work:
  // a second start brings the first to the front and ends. A copy started
  // for a change runs while the one that started it waits for it.
  if (app.commandLine.change == Change::kNone && !app.platform.process.ClaimSingleInstance()) {
    if (app.commandLine.silent) {
      app.Log().Write(app.Words().Say(Text::kAlreadyRunning));
    } else {
      app.platform.process.ActivateRunningInstance();
    }
    return ec::kAlreadyRunning;
  }
  if (app.commandLine.silent || app.commandLine.change != Change::kNone) return RunChange(app);
  StartUp(app);
  ShowMainWindow(app);
  app.platform.windowing.RunEventLoop();
  return ec::kDone;
}

}  // namespace

std::uint32_t RunProgram(platform::Platform& system) {
  CommandLine line;
  std::string refused;
  const std::string arguments = system.process.Arguments();
  ParseCommandLine(arguments, line, refused);
  RunLog log(system.files, system.clock);
  RunMessageBoxes boxes(system.messageBoxes, log, line.silent);
  RunProcess process(system.process, log);
  platform::Platform platform{system.registry,  system.files, process,      boxes,
                              system.windowing, system.clock, system.random};
  // A copy started for a change adds to the log of the run that started it.
  if (!line.log.empty() &&
      log.Open(FullPath(system.files, line.log), line.change != Change::kNone) !=
          platform::status::kOk &&
      refused.empty()) {
    refused = "/LOG=" + line.log;
  }
  App app(platform, line, log);
  boxes.FollowLanguage(app.state.CurrentLanguage);
  process.FollowLanguage(app.state.CurrentLanguage);
  log.Write(
      app.Words().Say(Text::kLogStarted, {product::kProductName, product::kVersion, arguments}));
  const std::uint32_t code = Run(app, refused);
  process.WriteEnd(code);
  return code;
}

}  // namespace tolmarin::app
