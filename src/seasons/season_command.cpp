#include "seasons/season_command.h"

#include <memory>

#include "log/unfinished_work.h"
#include "registry/product.h"
#include "seasons/season_files.h"
#include "ui/failure_words.h"
#include "ui/log_words.h"
#include "ui/step_words.h"

namespace tolmarin::seasons {

namespace {

namespace st = platform::status;
using texts::Text;

// The copy of the season and the record's "Season", through the log. What
// stopped it, for the user; empty when it is complete.
std::string ChangeThroughLog(copy::CommandRun& command, copy::PackageFields& package,
                             const std::string& installFolder, const std::string& logPath,
                             const SeasonFields& seasons, log::LoggedWork& work) {
  const lang::Wording& words = command.wording;
  copy::CopyRun run(command, package, work);
  package.CopiedFiles = 0;
  const work::CopyOutcome outcome = InstallSeasonFiles(run, installFolder, seasons.SelectedSeason);
  if (!outcome.completed) {
    return outcome.stoppedByUser ? words.Say(Text::kStoppedByUser)
                                 : ui::DescribeStop(outcome, words.Language());
  }
  // A log made now for an installation that had none is recorded with it.
  if (work.LogPath() != logPath &&
      work.SetString(product::kRecordKey, "InstallLog", work.LogPath()) != st::kOk) {
    return words.Say(Text::kValueNotWritten, {"InstallLog", product::kRecordKey});
  }
  if (work.SetString(product::kRecordKey, "Season", std::to_string(seasons.SelectedSeason)) !=
      st::kOk) {
    return words.Say(Text::kValueNotWritten, {"Season", product::kRecordKey});
  }
  if (platform::Status finished = log::FinishWork(command.platform, log::WorkKind::kSeason, work);
      finished != st::kOk) {
    return words.Say(Text::kStepStopped, {words.Say(Text::kStepLog, {work.LogPath()}),
                                          ui::FailureReason(finished, words.Language())});
  }
  return {};
}

}  // namespace

SeasonEnd InstallASeason(copy::CommandRun& run, copy::PackageFields& package,
                         const std::string& installFolder, const std::string& logPath,
                         const SeasonFields& seasons, copy::Asking asking) {
  platform::MessageBoxes& boxes = run.platform.messageBoxes;
  const lang::Wording& words = run.wording;
  const std::string& title = words.Message(24);
  if (const copy::UnreadableFolder* unreadable =
          copy::FirstUnreadable(package, {seasons.SelectedSeason})) {
    boxes.Show(
        words.Say(Text::kPackageFolderUnreadable,
                  {unreadable->folder, ui::FailureReason(unreadable->status, words.Language())}),
        platform::mb::kStopOk, title);
    return SeasonEnd::kNotStarted;
  }
  if (asking != copy::Asking::kConfirmed &&
      boxes.Show(words.Message(25) + " " + seasons.SelectedSeasonName + " ?", platform::mb::kYesNo,
                 title) != platform::mb::kAnswerYes) {
    return SeasonEnd::kDeclined;
  }
  if (asking == copy::Asking::kOnlyAsk) return SeasonEnd::kConfirmed;

  std::unique_ptr<log::LoggedWork> work;
  log::UnfinishedWork unfinished;
  int untrustedLine = 0;
  const platform::Status begun =
      log::BeginSeasonChange(run.platform, words.Language(), installFolder, logPath,
                             seasons.SelectedSeason, work, unfinished, untrustedLine);
  // Lines of another's in the log, cut off and never acted on: told once.
  if (untrustedLine != 0) {
    boxes.Show(ui::UndoNoteText({log::UndoNoteKind::kTailNotTrusted, logPath, untrustedLine},
                                words.Language()),
               platform::mb::kExclamationOk, title);
  }
  std::string stopped;
  if (begun == log::kPointerNotWritten) {
    stopped = words.Say(Text::kKeyNotWritten, {product::kUnfinishedKey});
  } else if (begun != st::kOk) {
    stopped = words.Say(Text::kStepStopped,
                        {words.Say(Text::kStepLog, {logPath.empty() ? installFolder : logPath}),
                         ui::FailureReason(begun, words.Language())});
  } else {
    stopped = ChangeThroughLog(run, package, installFolder, logPath, seasons, *work);
  }
  if (stopped.empty()) {
    boxes.Show(words.Message(26), platform::mb::kOk, title);
    return SeasonEnd::kChanged;
  }

  work.reset();  // the log is closed before it is read
  log::UndoReport report;
  {
    work::HourglassPointer hourglass(run.window);
    log::AbandonWork(run.platform, run.failures, unfinished, report);
  }
  if (report.logGone && report.lines.empty()) {
    boxes.Show(ui::LogGoneText(unfinished, report), platform::mb::kStopOk, title);
  } else if (report.Complete()) {
    boxes.Show(words.Say(Text::kSeasonUndone, {seasons.SelectedSeasonName, stopped}),
               platform::mb::kStopOk, title);
  } else {
    const std::string lines = ui::UndoReportText(report, words.Language());
    boxes.Show(words.Say(Text::kSeasonNotUndone, {seasons.SelectedSeasonName, stopped, lines}),
               platform::mb::kStopOk, title);
  }
  return SeasonEnd::kUndone;
}

}  // namespace tolmarin::seasons
