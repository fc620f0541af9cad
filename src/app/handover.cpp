#include "app/handover.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "app/copy_messages.h"
#include "app/run_log.h"
#include "files/file_helpers.h"
#include "log/unfinished_work.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "seasons/season_date.h"
#include "texts/program_texts.h"
#include "ui/failure_words.h"

namespace tolmarin::app {

namespace {

namespace ec = platform::exit_code;
using texts::Text;

// A name nobody can know before the copy is started.
std::string NewChannelName(platform::Random& random) {
  std::string name;
  for (int half = 0; half < 2; ++half) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(random.Next()));  // NOLINT(google-runtime-int)
    name += digits;
  }
  return name;
}

bool ReadRecordOf(App& app, const char* name, std::string& value) {
  return registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine,
                                 product::kRecordKey, name, value);
}

bool WorkUnfinished(App& app) {
  log::UnfinishedWork found;
  return log::ReadUnfinished(app.platform.registry, found) != platform::status::kFileNotFound;
}

// What the record shows once the change is complete.
struct CompleteWhen {
  // kNever: a change that leaves nothing to show it was made (a check).
  enum class Record { kThere, kGone, kSeason, kAsItIs, kNever } record = Record::kAsItIs;
  std::int16_t season = 0;
};

CompleteWhen ExpectedFor(App& app, Change change, std::int16_t season) {
  using Record = CompleteWhen::Record;
  std::string folder;
  const bool installed = ReadRecordOf(app, "InstalledTo", folder);
  switch (change) {
    case Change::kInstall:
      return {Record::kThere};
    case Change::kUninstall:
      return {Record::kGone};
    case Change::kSeason:
      return {Record::kSeason, season};
    case Change::kVerify:
    case Change::kRepair:
      return {Record::kNever};
    case Change::kUnattended:
      if (app.commandLine.uninstall) return {Record::kGone};
      if (!installed) return {Record::kThere};
      if (season == 0) seasons::GetSystemSeason(app.platform.clock, season);
      return {Record::kSeason, season};
    default:
      return {};
  }
}

// Whether what the copy left shows its change complete: nothing left
// unfinished, and the record as the change makes it.
bool ChangeStands(App& app, const CompleteWhen& complete) {
  if (WorkUnfinished(app)) return false;
  std::string value;
  switch (complete.record) {
    case CompleteWhen::Record::kThere:
      return ReadRecordOf(app, "InstalledTo", value);
    case CompleteWhen::Record::kGone:
      return !ReadRecordOf(app, "InstalledTo", value);
    case CompleteWhen::Record::kSeason:
      return ReadRecordOf(app, "Season", value) && value == std::to_string(complete.season);
    case CompleteWhen::Record::kAsItIs:
      return true;
    case CompleteWhen::Record::kNever:
      return false;
  }
  return false;
}

// This run while the copy works: the copy's lines into the user's log, and
// the window back on the page its outcome calls for before the copy's goes.
class HandBack : public platform::CopyEvents {
 public:
  HandBack(App& app, bool shown, const std::function<void(std::uint32_t)>& after)
      : app_(app), shown_(shown), after_(after) {}

  void Started() override {
    if (!shown_) return;
    app_.frmMain().form.Hide();
    hidden_ = true;
  }

  // Once the window stands again the copy is not waited for: it ends by
  // itself, and the window takes the user's clicks at once.
  bool Received(const std::string& message, platform::CopyChannel& channel) override {
    const CopyMessage read = ReadCopyMessage(message);
    if (read.kind == CopyMessage::Kind::kLine) {
      app_.Log().Write(read.line);
    } else if (read.kind == CopyMessage::Kind::kOutcome && !outcome) {
      outcome = read.exitCode;
      Finish(read.exitCode);
      // Nowhere to tell a copy that is gone; it ends all the same.
      platform::IgnoreResult(channel.Send(ShownMessage()));
      return true;
    }
    return false;
  }

  // The page for `exitCode`, then the window where it stood.
  void Finish(std::uint32_t exitCode) {
    if (after_) after_(exitCode);
    ShowAgain();
  }

  void ShowAgain() {
    if (!hidden_) return;
    app_.frmMain().form.Show();
    hidden_ = false;
  }

  std::optional<std::uint32_t> outcome;

 private:
  App& app_;
  const bool shown_;
  const std::function<void(std::uint32_t)>& after_;
  bool hidden_ = false;
};

// The copy ended without telling how its work ended: killed, or crashed.
// Work it left unfinished is put back now by a copy started for that,
// which tells the user what it did; the exit code is what the record and
// the pointer now show.
std::uint32_t PutBackInterrupted(App& app, Change change, const CompleteWhen& complete) {
  platform::MessageBoxes& boxes = app.platform.messageBoxes;
  const lang::Wording words = app.Words();
  const bool unfinished = WorkUnfinished(app);
  if (unfinished && change != Change::kRecover) {
    const HandOver recovery = HandOverChange(app, Change::kRecover);
    if (recovery.status == platform::status::kCancelled) {
      boxes.Show(words.Say(Text::kRightsNotGiven, {product::kProductName}),
                 platform::mb::kExclamationOk, product::kProductName);
    } else if (recovery.status != platform::status::kOk) {
      TellNotHandedOver(app, recovery.status);
    }
  } else if (unfinished) {
    boxes.Show(words.Say(Text::kCopyEndedWorkWaits, {product::kProductName}),
               platform::mb::kExclamationOk, product::kProductName);
  }
  const bool stands = ChangeStands(app, complete);
  if (!stands && !unfinished) {
    boxes.Show(words.Say(Text::kCopyEndedNothingLeft), platform::mb::kExclamationOk,
               product::kProductName);
  }
  return stands ? ec::kDone : ec::kFailed;
}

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
    case Change::kVerify:
      return words.Say(Text::kChangeVerify);
    case Change::kRepair:
      return words.Say(Text::kChangeRepair);
    default:
      return words.Say(Text::kChangeRecover);
  }
}

void LogChangeEnd(App& app, Change change, std::uint32_t exitCode) {
  const lang::Wording words = app.Words();
  const Text how = exitCode == ec::kDone       ? Text::kOutcomeDone
                   : exitCode == ec::kDeclined ? Text::kOutcomeDeclined
                                               : Text::kOutcomeFailed;
  app.Log().Write(words.Say(Text::kLogEnds, {ChangeName(app, change), words.Say(how)}));
}

HandOver HandOverChange(App& app, Change change,
                        const std::function<void(std::uint32_t exitCode)>& after) {
  CommandLine line;
  line.change = change;
  line.channel = NewChannelName(app.platform.random);
  line.silent = app.commandLine.silent;
  line.uninstall = app.commandLine.uninstall && change != Change::kInstall &&
                   change != Change::kSeason && change != Change::kVerify &&
                   change != Change::kRepair;
  // A run handed over whole keeps its own switches; a change from the
  // window, the language the user reads.
  const bool whole = change == Change::kUnattended || change == Change::kRecover;
  line.language = whole ? app.commandLine.language : std::optional<int>(app.state.CurrentLanguage);
  // The package folder as start-up found it, or the current one, which a
  // run handed over whole has made its package folder already; the copy
  // depends on no current folder of its own. The unfinished work and the
  // check need none.
  // A repair takes only a package the user named; else the record's.
  if (change == Change::kRepair && app.commandLine.installDir) {
    line.installDir =
        files::AddBackslash(FullPath(app.platform.files, *app.commandLine.installDir));
  } else if (change != Change::kRecover && change != Change::kVerify && change != Change::kRepair) {
    line.installDir = app.state.SourceFolder.empty()
                          ? files::AddBackslash(app.platform.files.CurrentFolder())
                          : app.state.SourceFolder;
  }
  if (change == Change::kUnattended) line.season = app.commandLine.season;
  if (change == Change::kInstall) {
    line.season = app.commandLine.season;
    // The copy reads the simulator's folder from its registry value; only
    // a folder the user picked for want of it goes on the command line.
    std::string registered;
    if (!app.state.SimFolder.empty() &&
        !registry::RegReadString(app.platform.registry, platform::kHkeyLocalMachine,
                                 product::kSimulatorKey, "InstalledTo", registered)) {
      line.simFolder = app.state.SimFolder;
    }
    line.destination = app.state.InstallFolder;
  }
  if (change == Change::kSeason) line.season = app.state.SelectedSeason;
  const bool shown = app.HasMainWindow() && app.frmMain().form.Visible();
  if (shown && change != Change::kRecover && change != Change::kUnattended) {
    // Where the user may have moved it since.
    const platform::Bounds place = app.platform.windowing.WindowBounds(app.frmMain().form.Id());
    line.window = WindowPlace{static_cast<int>(std::lround(place.left)),
                              static_cast<int>(std::lround(place.top))};
  }
  const CompleteWhen complete = ExpectedFor(app, change, line.season);
  app.Log().Write(app.Words().Say(Text::kLogHandedOver, {ChangeName(app, change)}));
  HandOver handed;
  HandBack back(app, shown, after);
  handed.status = app.platform.process.RunElevated(FormatCommandLine(line), line.channel, back,
                                                   handed.exitCode);
  if (handed.status == platform::status::kOk && back.outcome) {
    handed.exitCode = *back.outcome;
  } else if (handed.status == platform::status::kOk) {
    app.Log().Write(app.Words().Say(Text::kLogCopyInterrupted, {std::to_string(handed.exitCode)}));
    handed.interrupted = true;
    handed.exitCode = PutBackInterrupted(app, change, complete);
    back.Finish(handed.exitCode);
  }
  back.ShowAgain();
  if (handed.status == platform::status::kCancelled) {
    LogChangeEnd(app, change, ec::kDeclined);
  } else if (handed.status != platform::status::kOk) {
    LogChangeEnd(app, change, ec::kFailed);
  } else if (handed.interrupted) {
    LogChangeEnd(app, change, handed.exitCode);
  }
  return handed;
}

void TellNotHandedOver(App& app, platform::Status status) {
  app.platform.messageBoxes.Show(
      app.Words().Say(Text::kRightsNotAsked,
                      {ui::FailureReason(status, app.state.CurrentLanguage)}),
      platform::mb::kStopOk, product::kProductName);
}

}  // namespace tolmarin::app
