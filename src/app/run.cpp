// The whole run, from the command line to the exit code.
#include <cstdint>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/commands.h"
#include "app/failure_boundary.h"
#include "app/handover.h"
#include "app/main_window_behaviour.h"
#include "app/repair_command.h"
#include "app/stale_entry_command.h"
#include "app/startup.h"
#include "app/verify_command.h"
#include "install/free_space.h"
#include "platform/letter_case.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "seasons/season_date.h"

namespace tolmarin::app {

namespace {

namespace ec = platform::exit_code;
namespace st = platform::status;
using texts::Text;

void ShowMainWindow(App& app) {
  RunAtBoundary(app.platform, app.state.CurrentLanguage, false, [&] {
    if (app.commandLine.window) {
      app.frmMain().form.Move(app.commandLine.window->left, app.commandLine.window->top);
    }
    app.frmMain().form.Show();
  });
}

// The destination the user chose in the window the copy was started from,
// checked there and on the command line already by its name; its drive's
// space is looked at again here, as the window looked.
void TakeDestination(App& app) {
  const std::optional<std::string>& destination = app.commandLine.destination;
  if (!destination || platform::EqualIgnoringCase(*destination, app.state.InstallFolder)) return;
  app.state.InstallFolder = *destination;
  app.frmMain().imgNoSpace.SetVisible(
      install::FreeMegabytes(app.platform.files, destination->substr(0, 2) + "\\") <
      install::kRequiredMegabytes);
}

// What a copy's command line says that the window it came from could not:
// a simulator's folder while the simulator's registry value names one, or
// a folder the user who started it may not even list. Read before anything
// changes.
std::string CopysLineRefused(App& app) {
  const CommandLine& line = app.commandLine;
  std::string registered;
  if (line.simFolder &&
      registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine,
                              product::kSimulatorKey, "InstalledTo", registered)) {
    return "/TOLMARIN-SIMFOLDER=" + *line.simFolder;
  }
  const auto hidden = [&](const std::string& folder) {
    return app.platform.process.StarterMayList(folder) == platform::status::kAccessDenied;
  };
  if (line.simFolder && hidden(*line.simFolder)) return "/TOLMARIN-SIMFOLDER=" + *line.simFolder;
  // The folder the user picked, without the "\Orvanne" the rule holds it to.
  if (line.destination && hidden(line.destination->substr(0, line.destination->size() - 8))) {
    return "/TOLMARIN-DESTINATION=" + *line.destination;
  }
  if (line.installDir && hidden(*line.installDir)) return "/INSTALLDIR" + *line.installDir;
  return {};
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
  // The check needs no package, and changes nothing; the repair finds its
  // package itself: no start-up.
  if (change == Change::kVerify) return VerifyInstallation(app);
  if (change == Change::kRepair) return RepairInstallation(app);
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

std::uint32_t Run(App& app, std::string refused, bool copy) {
  if (copy && refused.empty()) refused = CopysLineRefused(app);
  if (!refused.empty()) {
    app.platform.messageBoxes.Show(
        app.Words().Say(copy ? Text::kCopyArgumentRefused : Text::kArgumentNotUsable, {refused}),
        platform::mb::kStopOk, product::kProductName);
    return ec::kInvalidArguments;
  }
  // One program at a time, as two would undo or finish each other's work:
  // a second start brings the first to the front and ends. A copy started
  // for a change runs while the one that started it waits for it.
  if (!copy && !app.platform.process.ClaimSingleInstance()) {
    if (app.commandLine.silent) {
      app.Log().Write(app.Words().Say(Text::kAlreadyRunning));
    } else {
      app.platform.process.ActivateRunningInstance();
    }
    return ec::kAlreadyRunning;
  }
  // "/VERIFY", then "/REPAIR", before any change the other switches ask for.
  if (app.commandLine.verify && !copy) return VerifyInstallation(app);
  if (app.commandLine.repair && !copy) return RepairInstallation(app);
  if (app.commandLine.silent || copy) return RunChange(app);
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
  const bool copy = IsCopysCommandLine(arguments);
  RunLog log(system.files, system.clock);
  RunMessageBoxes boxes(system.messageBoxes, log, line.silent);
  RunProcess process(system.process, log);
  platform::Platform platform{system.registry,  system.files, process,      boxes,
                              system.windowing, system.clock, system.random};
  if (copy) {
    // The copy's lines and its end go to the program that started it, which
    // alone writes the user's log. A copy without that channel does nothing.
    if (line.channel.empty() || system.process.ConnectToStarter(line.channel) != st::kOk) {
      return ec::kInvalidArguments;
    }
    log.SendTo(system.process);
    process.AsCopy(line.window.has_value() && !line.silent);
  } else if (!line.log.empty() && log.Open(FullPath(system.files, line.log)) != st::kOk &&
             refused.empty()) {
    refused = "/LOG=" + line.log;
  }
  App app(platform, line, log);
  boxes.FollowLanguage(app.state.CurrentLanguage);
  process.FollowLanguage(app.state.CurrentLanguage);
  log.Write(
      app.Words().Say(Text::kLogStarted, {product::kProductName, product::kVersion, arguments}));
  for (const std::string& ignored : line.ignored) {
    log.Write(app.Words().Say(Text::kLogArgumentIgnored, {ignored}));
  }
  const std::uint32_t code = Run(app, refused, copy);
  process.WriteEnd(code);
  return code;
}

}  // namespace tolmarin::app
