#include "app/handover.h"

#include <cmath>

#include "files/failure_reason.h"
#include "files/file_helpers.h"
#include "registry/product.h"
#include "texts/program_texts.h"

namespace tolmarin::app {

namespace {

using texts::Text;

}  // namespace

std::string ChangeName(App& app, Change change) {
  const lang::Wording words = app.Words();
  switch (change) {
    case Change::kInstall:
      return words.Say(Text::kChangeInstall, {app.state.InstallFolder});
    case Change::kSeason:
      return words.Say(Text::kChangeSeason, {app.state.SelectedSeasonName});
    case Change::kUninstall:
      return words.Say(Text::kChangeUninstall);
    case Change::kUnattended:
      return words.Say(Text::kChangeUnattended);
    default:
      return words.Say(Text::kChangeRecover);
  }
}

void LogChangeEnd(App& app, Change change, std::uint32_t exitCode) {
  const lang::Wording words = app.Words();
  const Text how = exitCode == platform::exit_code::kDone       ? Text::kOutcomeDone
                   : exitCode == platform::exit_code::kDeclined ? Text::kOutcomeDeclined
                                                                : Text::kOutcomeFailed;
  app.Log().Write(words.Say(Text::kLogEnds, {ChangeName(app, change), words.Say(how)}));
}

HandOver HandOverChange(App& app, Change change) {
  CommandLine line;
  line.change = change;
  line.silent = app.commandLine.silent;
  line.uninstall = app.commandLine.uninstall;
  // A run handed over whole keeps its own switches; a change from the
  // window, the language the user reads.
  const bool whole = change == Change::kUnattended || change == Change::kRecover;
  line.language = whole ? app.commandLine.language : std::optional<int>(app.state.CurrentLanguage);
  line.log = app.Log().Path();
  // The package folder as start-up found it, or the current one, which a
  // run handed over whole has made its package folder already; the copy
  // depends on no current folder of its own. The unfinished work needs none.
  if (change != Change::kRecover) {
    line.installDir = app.state.SourceFolder.empty()
                          ? files::AddBackslash(app.platform.files.CurrentFolder())
                          : app.state.SourceFolder;
  }
  if (change == Change::kUnattended) line.season = app.commandLine.season;
  if (change == Change::kInstall) {
    line.season = app.commandLine.season;
    if (!app.state.SimFolder.empty()) line.simFolder = app.state.SimFolder;
    line.destination = app.state.InstallFolder;
  }
  if (change == Change::kSeason) line.season = app.state.SelectedSeason;
  const bool shown = app.HasMainWindow() && app.frmMain().form.Visible();
  if (shown) {
    // Where the user may have moved it since.
    const platform::Bounds place = app.platform.windowing.WindowBounds(app.frmMain().form.Id());
    line.window = WindowPlace{static_cast<int>(std::lround(place.left)),
                              static_cast<int>(std::lround(place.top))};
  }
  app.Log().Write(app.Words().Say(Text::kLogHandedOver, {ChangeName(app, change)}));
  HandOver handed;
  bool hidden = false;
  handed.status = app.platform.process.RunElevated(
      FormatCommandLine(line),
      [&] {
        if (shown) {
          app.frmMain().form.Hide();
          hidden = true;
        }
      },
      handed.exitCode);
  if (hidden) app.frmMain().form.Show();
  if (handed.status == platform::status::kCancelled) {
    LogChangeEnd(app, change, platform::exit_code::kDeclined);
  } else if (handed.status != platform::status::kOk) {
    LogChangeEnd(app, change, platform::exit_code::kFailed);
  }
  return handed;
}

void TellNotHandedOver(App& app, platform::Status status) {
  app.platform.messageBoxes.Show(
      app.Words().Say(Text::kRightsNotAsked,
                      {files::FailureReason(status, app.state.CurrentLanguage)}),
      platform::mb::kStopOk, product::kProductName);
}

}  // namespace tolmarin::app
