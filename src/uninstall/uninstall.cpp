#include "uninstall/uninstall.h"

#include <iterator>

#include "files/checked_files.h"
#include "files/digest.h"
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

// The registry's name of a value's type, for the user.
std::string TypeName(std::uint32_t type) {
  static constexpr const char* kNames[] = {"REG_NONE",   "REG_SZ",      "REG_EXPAND_SZ",
                                           "REG_BINARY", "REG_DWORD",   "REG_DWORD_BIG_ENDIAN",
                                           "REG_LINK",   "REG_MULTI_SZ"};
  if (type < std::size(kNames)) return kNames[type];
  if (type == 11) return "REG_QWORD";
  return std::to_string(type);
}

// Why the record cannot be gone by, for a value of it that is there but no
// text: it reads as empty, and would be taken for a folder or a log named
// "". False when every value the uninstall reads is a text or missing.
bool RecordValueNotText(platform::Registry& registry, NoTrustedLog& why) {
  for (const char* name : {"InstalledTo", "InstallLog", "InstallLogDigest"}) {
    std::uint32_t type = platform::kRegSz;
    std::string bytes;
    if (registry::RegReadValue(registry, platform::kHkeyLocalMachine, product::kRecordKey, name,
                               type, bytes) &&
        type != platform::kRegSz) {
      why = NoTrustedLog{NoTrustedLog::Why::kValueNotText, {}, name, TypeName(type)};
      return true;
    }
  }
  return false;
}

// The log as the record names it, if it is one this program wrote and
// nobody changed since; else why not.
bool TrustedParts(platform::System& platform, const RecordedLog& recorded,
                  const copy::TargetFields& target, InstalledParts& parts, std::string& logId,
                  NoTrustedLog& why) {
  using Why = NoTrustedLog::Why;
  if (RecordValueNotText(platform.registry, why)) return false;
  if (target.InstallFolder.empty()) {
    why = NoTrustedLog{Why::kNoFolder};
    return false;
  }
  why = NoTrustedLog{Why::kNoLog, target.InstallFolder};
  if (recorded.path.empty() || !Within(recorded.path, target.InstallFolder)) return false;
  log::TrustedLog log;
  const log::LogRefusal refusal = log::ReadTrustedLog(platform, recorded.path, {}, log);
  if (refusal.Refused() && IsMissing(refusal.status)) return false;
  // Edited, cut short or added to since the last work the program
  // completed is a changed log, whatever else a reading finds in it.
  const bool read = !refusal.Refused() || refusal.status == log::kLogNotTrusted;
  if (read && (recorded.digest.empty() || files::Sha256Hex(log.contents) != recorded.digest)) {
    why = NoTrustedLog{Why::kLogChanged, recorded.path};
    return false;
  }
  if (refusal.Refused()) {
    why = NoTrustedLog{Why::kLogRefused, recorded.path};
    why.refusal = refusal;
    return false;
  }
  // Lines the program did not write after those it did, which a digest
  // taken since holds too: nothing is acted on by halves, and the log could
  // not be written on.
  if (log.parsed.untrustedLine != 0) {
    why = NoTrustedLog{Why::kLinesNotWritten,
                       recorded.path,
                       {},
                       {},
                       {},
                       static_cast<std::size_t>(log.parsed.untrustedLine)};
    return false;
  }
  if (!ReadInstalledParts(log.parsed.entries, parts)) return false;
  logId = log.parsed.id;
  return Upper(parts.installFolder) == Upper(target.InstallFolder);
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
  if (!TrustedParts(run.platform, recorded, target, parts, logId, why)) {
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
    // The log went last but one: the scenery folder it made may be left,
    // empty, and the pointer.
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
    if (!IsMissing(refusal.status) || logPath.empty())
      return RemovalOutcome{UninstallEnd::kRemoved};
    RemovalOutcome outcome{UninstallEnd::kPartly, RemovalOutcome::Closing::kLogGone};
    outcome.log = logPath;
    outcome.holds = log::FolderContentsOf(platform.files,
                                          work.folder.empty() ? FolderOf(logPath) : work.folder);
    outcome.recordStays =
        registry::RegKeyExists(platform.registry, platform::kHkeyLocalMachine, product::kRecordKey);
    if (outcome.holds.count == 0 && !outcome.recordStays) {
      return RemovalOutcome{UninstallEnd::kRemoved};
    }
    return outcome;
  }
  copy::TargetFields target;
  target.SimFolder = parts.simFolder;
  target.InstallFolder = parts.installFolder;
  copy::PrepareSceneryEntry(target);
  return RemoveParts(run, questions, target, PartsLog{logPath, log.parsed.id, program}, parts,
                     true);
}

}  // namespace tolmarin::uninstall
