/*
 * Runs the change of season for an installation. It first checks that the chosen season's folders
 * can be read, then asks the user to confirm unless the caller says it is already confirmed, and
 * then begins logged work. Through that work it copies the season's files and sets the record's
 * values, finishing the log last. When beginning or any of these steps fails or is stopped, the
 * log is closed and the logged work is abandoned, which also fills the outcome's undo. The
 * SeasonOutcome returned says how far the command got and, through its stop, why it ended.
 */
#include "seasons/season_command.h"

#include <memory>

#include "log/unfinished_work.h"
#include "registry/product.h"
#include "seasons/season_files.h"

namespace tolmarin::seasons {

namespace {

namespace st = platform::status;
using Kind = SeasonStop::Kind;

// The copy of the season and the record's "Season", through the log.
SeasonStop ChangeThroughLog(copy::CommandRun& command, copy::PackageFields& package,
                            const std::string& installFolder, const std::string& logPath,
                            const SeasonFields& seasons, log::LoggedWork& work) {
  copy::CopyRun run(command, package, work);
  package.CopiedFiles = 0;
  const work::CopyOutcome outcome = InstallSeasonFiles(run, installFolder, seasons.SelectedSeason);
  if (!outcome.completed) {
    // A stop by the user is kept apart from a copy failure, and only the copy failure carries the
    // copy's outcome.
    return outcome.stoppedByUser ? SeasonStop{Kind::kByUser} : SeasonStop{Kind::kCopy, outcome};
  }
  // A log made now for an installation that had none is recorded with it.
  if (work.LogPath() != logPath &&
      work.SetString(product::kRecordKey, "InstallLog", work.LogPath()) != st::kOk) {
    return SeasonStop{Kind::kValueNotWritten, {}, "InstallLog"};
  }
  if (work.SetString(product::kRecordKey, "Season", std::to_string(seasons.SelectedSeason)) !=
      st::kOk) {
    return SeasonStop{Kind::kValueNotWritten, {}, "Season"};
  }
  // Finishing comes last, reached only after the copy and both values have succeeded.
  if (platform::Status finished = log::FinishWork(command.platform, log::WorkKind::kSeason, work);
      finished != st::kOk) {
    return SeasonStop{Kind::kLog, {}, {}, work.LogPath(), finished};
  }
  return {};
}

// Why the work could not begin.
SeasonStop BeginFailure(platform::Status begun, const std::string& installFolder,
                        const std::string& logPath) {
  if (begun == log::kPointerNotWritten) return SeasonStop{Kind::kPointerNotWritten};
  // The path reported is the log's, or the install folder when no log path was given.
  return SeasonStop{Kind::kLog, {}, {}, logPath.empty() ? installFolder : logPath, begun};
}

}  // namespace

SeasonOutcome InstallASeason(copy::CommandRun& run, work::CommandQuestions& questions,
                             copy::PackageFields& package, const std::string& installFolder,
                             const std::string& logPath, const SeasonFields& seasons,
                             copy::Asking asking) {
  SeasonOutcome outcome;
  if (const copy::UnreadableFolder* unreadable =
          copy::FirstUnreadable(package, {seasons.SelectedSeason})) {
    outcome.unreadable = *unreadable;
    return outcome;
  }
  // kConfirmed skips the question. kOnlyAsk asks and then returns below without changing anything.
  if (asking != copy::Asking::kConfirmed && !questions.ConfirmSeason(seasons.SelectedSeasonName)) {
    outcome.end = SeasonEnd::kDeclined;
    return outcome;
  }
  outcome.end = SeasonEnd::kConfirmed;
  if (asking == copy::Asking::kOnlyAsk) return outcome;

  std::unique_ptr<log::LoggedWork> work;
  int untrustedLine = 0;
  const platform::Status begun =
      log::BeginSeasonChange(run.platform, run.language, installFolder, logPath,
                             seasons.SelectedSeason, work, outcome.unfinished, untrustedLine);
  // Lines of another's in the log, cut off and never acted on: told once.
  if (untrustedLine != 0) questions.TellUntrustedTail(logPath, untrustedLine);
  // work is used only when the work began with kOk.
  outcome.stop = begun == st::kOk
                     ? ChangeThroughLog(run, package, installFolder, logPath, seasons, *work)
                     : BeginFailure(begun, installFolder, logPath);
  if (!outcome.stop.Stopped()) {
    outcome.end = SeasonEnd::kChanged;
    return outcome;
  }
  work.reset();  // the log is closed before it is read
  {
    work::HourglassPointer hourglass(run.window);
    // The hourglass is shown only while the work is abandoned and ends with this block. The undo
    // is taken from outcome.unfinished and stored in outcome.undo.
    log::AbandonWork(run.platform, run.failures, outcome.unfinished, outcome.undo);
  }
  outcome.end = SeasonEnd::kUndone;
  return outcome;
}

}  // namespace tolmarin::seasons
