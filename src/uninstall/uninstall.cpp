#include "uninstall/uninstall.h"

#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "log/log_keys.h"
#include "log/trusted_log.h"
#include "log/unfinished_work.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "uninstall/installed_parts.h"
#include "uninstall/list_and_keys.h"
#include "uninstall/parts_removal.h"
#include "uninstall/path_checks.h"
#include "uninstall/removal_report.h"
#include "uninstall/trusted_parts.h"

namespace tolmarin::uninstall {

namespace {

namespace st = platform::status;
using platform::Status;

// Nothing is deleted in a folder the program has no trustworthy log of; the
// record and the entries go only when the user agrees. `why` says why. The
// end tells what was removed and that every file stays.
RemovalOutcome UninstallWithoutLog(copy::CommandRun& run, RemovalQuestions& questions,
                                   copy::TargetFields& target, const NoTrustedLog& why) {
  platform::System& platform = run.platform;
  if (!questions.RemoveRecordWithoutLog(why)) return RemovalOutcome{UninstallEnd::kDeclined};
  RemovalReport report;
  const std::string& list = target.SceneryListPath;
  const auto listNotDone = [&](Status status) {
    report.LeftInPlace(
        {RemovalLine::Kind::kListStillNamesBecause, list, target.SceneryEntry.title, status});
  };
  Status failure = st::kOk;
  bool listDropped = false;
  scenerylist::ListRefusal refusal;
  const scenerylist::ListOutcome dropped = scenerylist::UnregisterSceneryArea(
      platform, run.failures, list, target.SceneryList, target.SceneryEntry, refusal, &failure);
  if (dropped == scenerylist::ListOutcome::kRefused) {
    questions.TellListRefused(refusal);
  }
  if (dropped == scenerylist::ListOutcome::kAbandoned) {
    listNotDone(failure);
  } else if (dropped == scenerylist::ListOutcome::kDone) {
    const scenerylist::ListOutcome written = scenerylist::WriteSceneryList(
        platform, run.failures, list, target.SceneryList, refusal, &failure);
    if (written == scenerylist::ListOutcome::kRefused) {
      questions.TellListRefused(refusal);
    }
    if (written == scenerylist::ListOutcome::kAbandoned) {
      listNotDone(failure);
    } else if (written != scenerylist::ListOutcome::kDone) {
      report.LeftInPlace({RemovalLine::Kind::kListStillNames, list, target.SceneryEntry.title});
    } else {
      listDropped = true;
    }
  }
  const bool keysDeleted = DeleteKeys(platform.registry, {}, report);
  // With the record gone no log of an installation is acted on again: the
  // keys that marked them go too, unless unfinished work still needs one.
  if (!registry::RegKeyExists(platform.registry, platform::kHkeyLocalMachine,
                              product::kUnfinishedKey)) {
    registry::RegDeleteTree(platform.registry, platform::kHkeyLocalMachine, product::kLogKeysKey);
    registry::RegDeleteEmptyKey(platform.registry, platform::kHkeyLocalMachine,
                                product::kVendorKey);
  }
  // What was removed, what could not be, and that no file went.
  RemovalOutcome outcome{UninstallEnd::kRemoved, RemovalOutcome::Closing::kWithoutLog, report};
  outcome.keysDeleted = keysDeleted;
  outcome.listDropped = listDropped;
  outcome.list = list;
  outcome.kept = KeptFiles(platform.files, target.InstallFolder, target.SimFolder);
  return outcome;
}

// An unfinished uninstall whose log is gone (it goes last but one) or
// names no installation: what is left of it besides is removed, and what
// stays is told.
RemovalOutcome FinishWithoutLog(platform::System& platform, const log::UnfinishedWork& work,
                                const log::LogRefusal& refusal) {
  const std::string& logPath = work.log;
  // The scenery folder it made may be left, empty, and the pointer.
  if (!work.folder.empty()) {
    // Only ever an empty one; one that holds something is not ours. A
    // folder that cannot go now keeps the pointer for the next start.
    const Status removed = files::RemoveFolderAt(platform.files, work.folder);
    if (removed != st::kOk && removed != st::kDirNotEmpty && removed != files::kThroughLink &&
        !IsMissing(removed)) {
      return RemovalOutcome{UninstallEnd::kPartly};
    }
  }
  // The key goes with its log; a pointer cut short before it named the
  // log was written before anything was removed, and the key stays.
  if (!work.id.empty() && !logPath.empty() && !log::DropLogKey(platform.registry, work.id)) {
    return RemovalOutcome{UninstallEnd::kPartly};
  }
  log::ClearUnfinished(platform.registry);
  // The log goes only once all else is gone, the record included. A log
  // gone while something stays went by other hands: what stays is told,
  // and left for the user (and, with the record, a second uninstall).
  if (!IsMissing(refusal.status) || logPath.empty()) return RemovalOutcome{UninstallEnd::kRemoved};
  RemovalOutcome outcome{UninstallEnd::kPartly, RemovalOutcome::Closing::kLogGone};
  outcome.log = logPath;
  outcome.holds =
      log::FolderContentsOf(platform.files, work.folder.empty() ? FolderOf(logPath) : work.folder);
  outcome.recordStays =
      registry::RegKeyExists(platform.registry, platform::kHkeyLocalMachine, product::kRecordKey);
  if (outcome.holds.count == 0 && !outcome.recordStays) {
    return RemovalOutcome{UninstallEnd::kRemoved};
  }
  return outcome;
}

}  // namespace

RemovalOutcome UninstallScenery(copy::CommandRun& run, RemovalQuestions& questions,
                                copy::TargetFields& target, const RecordedLog& recorded,
                                copy::Asking asking) {
  if (asking != copy::Asking::kConfirmed && !questions.ConfirmUninstall()) {
    return RemovalOutcome{UninstallEnd::kDeclined};
  }
  if (asking == copy::Asking::kOnlyAsk) return RemovalOutcome{UninstallEnd::kConfirmed};
  work::HourglassPointer hourglass(run.window);
  InstalledParts parts;
  std::string logId;
  NoTrustedLog why;
  if (!TrustedParts(run.platform, recorded, target.InstallFolder, parts, logId, why)) {
    return UninstallWithoutLog(run, questions, target, why);
  }
  return RemoveParts(run, questions, target, PartsLog{recorded.path, logId, recorded.program},
                     parts);
}

RemovalOutcome FinishUninstall(copy::CommandRun& run, RemovalQuestions& questions,
                               const log::UnfinishedWork& work, const std::string& program) {
  const std::string& logPath = work.log;
  platform::System& platform = run.platform;
  log::TrustedLog log;
  const log::LogRefusal refusal = logPath.empty()
                                      ? log::LogRefusal{st::kFileNotFound}
                                      : log::ReadTrustedLog(platform, logPath, work.id, log);
  InstalledParts parts;
  const bool refused = refusal.Refused() && !IsMissing(refusal.status);
  // Lines another wrote after the program's own are never acted on: they
  // are told once, and go when the uninstall writes on the log.
  if (std::optional<log::UndoNote> tail = log::UntrustedTail(log, logPath);
      tail && !refusal.Refused()) {
    questions.TellUntrustedTail(tail->path, tail->line);
  }
  if (refused) {
    // Nothing is acted on; the user is told, and the pointer stays.
    RemovalOutcome outcome{UninstallEnd::kPartly, RemovalOutcome::Closing::kLogRefused};
    outcome.log = logPath;
    outcome.refusal = refusal;
    return outcome;
  }
  if (refusal.Refused() || !ReadInstalledParts(log.parsed.entries, parts)) {
    return FinishWithoutLog(platform, work, refusal);
  }
  copy::TargetFields target;
  target.SimFolder = parts.simFolder;
  target.InstallFolder = parts.installFolder;
  copy::PrepareSceneryEntry(target);
  return RemoveParts(run, questions, target, PartsLog{logPath, log.parsed.id, program}, parts,
                     true);
}

}  // namespace tolmarin::uninstall
