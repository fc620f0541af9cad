#include "uninstall/uninstall.h"

#include <iterator>

#include "files/checked_files.h"
#include "files/digest.h"
#include "files/failure_reason.h"
#include "files/file_helpers.h"
#include "log/log_keys.h"
#include "log/trusted_log.h"
#include "log/unfinished_work.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "texts/program_texts.h"
#include "uninstall/installed_parts.h"
#include "uninstall/list_and_keys.h"
#include "uninstall/parts_removal.h"
#include "uninstall/path_checks.h"
#include "uninstall/removal_report.h"

namespace tolmarin::uninstall {

namespace {

namespace st = platform::status;
using platform::Status;
using texts::Text;

// Nothing is deleted in a folder the program has no trustworthy log of; the
// record and the entries go only when the user agrees. `why` says why. The
// end says what was removed and that every file stays.
UninstallEnd UninstallWithoutLog(copy::CommandRun& run, copy::TargetFields& target,
                                 const std::string& why) {
  platform::Platform& platform = run.platform;
  const int language = run.wording.Language();
  const std::string title = run.wording.Message(27);
  if (platform.messageBoxes.Show(
          why + "\r\r" + texts::ProgramText(Text::kRemoveRecordAnyway, language),
          platform::mb::kExclamationYesNo, title) != platform::mb::kAnswerYes) {
    return UninstallEnd::kDeclined;
  }
  RemovalReport report(language);
  const std::string& list = target.SceneryListPath;
  const auto listNotDone = [&](Status status) {
    report.LeftInPlace(texts::ProgramText(
        Text::kListStillNamesBecause, language,
        {list, target.SceneryEntry.title, files::FailureReason(status, language)}));
  };
  Status failure = st::kOk;
  bool listDropped = false;
  const scenerylist::ListOutcome dropped = scenerylist::UnregisterSceneryArea(
      platform, language, list, target.SceneryList, target.SceneryEntry, &failure);
  if (dropped == scenerylist::ListOutcome::kAbandoned) {
    listNotDone(failure);
  } else if (dropped == scenerylist::ListOutcome::kDone) {
    const scenerylist::ListOutcome written =
        scenerylist::WriteSceneryList(platform, language, list, target.SceneryList, &failure);
    if (written == scenerylist::ListOutcome::kAbandoned) {
      listNotDone(failure);
    } else if (written != scenerylist::ListOutcome::kDone) {
      report.LeftInPlace(
          texts::ProgramText(Text::kListStillNames, language, {list, target.SceneryEntry.title}));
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
  std::string text;
  if (keysDeleted) {
    text = texts::ProgramText(Text::kRemovedRecordAndEntry, language, {product::kProductName});
  }
  if (listDropped) {
    text +=
        (text.empty() ? "" : " ") + texts::ProgramText(Text::kRemovedListEntry, language, {list});
  }
  for (const std::string& line : report.Lines()) text += (text.empty() ? "" : "\r") + line;
  text += "\r\r" + NoFileDeleted(platform.files, language, target.InstallFolder, target.SimFolder);
  platform.messageBoxes.Show(text, platform::mb::kExclamationOk, title);
  return UninstallEnd::kRemoved;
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
// "". Empty when every value the uninstall reads is a text or missing.
std::string RecordValueNotText(platform::Registry& registry, int language) {
  for (const char* name : {"InstalledTo", "InstallLog", "InstallLogDigest"}) {
    std::uint32_t type = platform::kRegSz;
    std::string bytes;
    if (registry::RegReadValue(registry, platform::kHkeyLocalMachine, product::kRecordKey, name,
                               type, bytes) &&
        type != platform::kRegSz) {
      return texts::ProgramText(Text::kRecordValueNotText, language,
                                {name, product::kRecordKey, TypeName(type)});
    }
  }
  return {};
}

// The log as the record names it, if it is one this program wrote and
// nobody changed since; else why not, for the user.
bool TrustedParts(platform::Platform& platform, int language, const RecordedLog& recorded,
                  const copy::TargetFields& target, InstalledParts& parts, std::string& logId,
                  std::string& why) {
  why = RecordValueNotText(platform.registry, language);
  if (!why.empty()) return false;
  if (target.InstallFolder.empty()) {
    why = texts::ProgramText(Text::kRecordNamesNoFolder, language,
                             {"InstalledTo", product::kRecordKey});
    return false;
  }
  const std::string noLog =
      texts::ProgramText(Text::kUninstallNoLog, language, {target.InstallFolder});
  why = noLog;
  if (recorded.path.empty() || !Within(recorded.path, target.InstallFolder)) return false;
  log::TrustedLog log;
  const log::LogRefusal refusal = log::ReadTrustedLog(platform, language, recorded.path, {}, log);
  if (refusal.Refused() && IsMissing(refusal.status)) return false;
  // Edited, cut short or added to since the last work the program
  // completed is a changed log, whatever else a reading finds in it.
  const bool read = !refusal.Refused() || refusal.status == log::kLogNotTrusted;
  if (read && (recorded.digest.empty() || files::Sha256Hex(log.contents) != recorded.digest)) {
    why = texts::ProgramText(Text::kUninstallLogChanged, language, {recorded.path});
    return false;
  }
  if (refusal.Refused()) {
    why = log::LogRefusedText(recorded.path, refusal.why, language);
    return false;
  }
  // Lines the program did not write after those it did, which a digest
  // taken since holds too: nothing is acted on by halves, and the log could
  // not be written on.
  if (log.parsed.untrustedLine != 0) {
    why = log::LogRefusedText(recorded.path,
                              texts::ProgramText(Text::kLogWhyNotWritten, language,
                                                 {std::to_string(log.parsed.untrustedLine)}),
                              language);
    return false;
  }
  if (!ReadInstalledParts(log.parsed.entries, parts)) return false;
  logId = log.parsed.id;
  return Upper(parts.installFolder) == Upper(target.InstallFolder);
}

}  // namespace

UninstallEnd UninstallScenery(copy::CommandRun& run, copy::TargetFields& target,
                              const RecordedLog& recorded, copy::Asking asking) {
  platform::MessageBoxes& boxes = run.platform.messageBoxes;
  const std::string title = run.wording.Message(27);
  if (asking != copy::Asking::kConfirmed &&
      boxes.Show(run.wording.Message(27) + " ?", platform::mb::kYesNo, title) !=
          platform::mb::kAnswerYes) {
    return UninstallEnd::kDeclined;
  }
  if (asking == copy::Asking::kOnlyAsk) return UninstallEnd::kConfirmed;
  ui::HourglassPointer hourglass(run.window);
  InstalledParts parts;
  std::string logId;
  std::string why;
  if (!TrustedParts(run.platform, run.wording.Language(), recorded, target, parts, logId, why)) {
    return UninstallWithoutLog(run, target, why);
  }
  return RemoveParts(run, target, PartsLog{recorded.path, logId, recorded.program}, parts);
}

UninstallEnd FinishUninstall(copy::CommandRun& run, const log::UnfinishedWork& work,
                             const std::string& program) {
  const std::string& logPath = work.log;
  platform::Platform& platform = run.platform;
  const int language = run.wording.Language();
  log::TrustedLog log;
  const log::LogRefusal refusal =
      logPath.empty() ? log::LogRefusal{st::kFileNotFound, {}}
                      : log::ReadTrustedLog(platform, language, logPath, work.id, log);
  InstalledParts parts;
  const std::string refused = refusal.Refused() && !IsMissing(refusal.status) ? refusal.why : "";
  // Lines another wrote after the program's own are never acted on: they
  // are told once, and go when the uninstall writes on the log.
  if (std::optional<std::string> tail = log::UntrustedTail(log, logPath, language);
      tail && !refusal.Refused()) {
    platform.messageBoxes.Show(*tail, platform::mb::kExclamationOk, run.wording.Message(27));
  }
  if (!refused.empty()) {
    // Nothing is acted on; the user is told, and the pointer stays.
    platform.messageBoxes.Show(log::LogRefusedText(logPath, refused, language),
                               platform::mb::kExclamationOk, run.wording.Message(27));
    return UninstallEnd::kPartly;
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
        return UninstallEnd::kPartly;
      }
    }
    // The key goes with its log; a pointer cut short before it named the
    // log was written before anything was removed, and the key stays.
    if (!work.id.empty() && !logPath.empty() && !log::DropLogKey(platform.registry, work.id)) {
      return UninstallEnd::kPartly;
    }
    log::ClearUnfinished(platform.registry);
    // The log goes only once all else is gone, the record included. A log
    // gone while something stays went by other hands: what stays is told,
    // and left for the user (and, with the record, a second uninstall).
    if (!IsMissing(refusal.status) || logPath.empty()) return UninstallEnd::kRemoved;
    std::string stays = log::WhatFolderHolds(
        platform.files, work.folder.empty() ? FolderOf(logPath) : work.folder, language);
    if (!stays.empty()) stays.insert(0, "\r");
    if (registry::RegKeyExists(platform.registry, platform::kHkeyLocalMachine,
                               product::kRecordKey)) {
      stays += "\r" + texts::ProgramText(Text::kRecordStays, language);
    }
    if (stays.empty()) return UninstallEnd::kRemoved;
    platform.messageBoxes.Show(texts::ProgramText(Text::kRecoveredUninstallLogGone, language,
                                                  {product::kProductName, logPath, stays}),
                               platform::mb::kExclamationOk, product::kProductName);
    return UninstallEnd::kPartly;
  }
  copy::TargetFields target;
  target.SimFolder = parts.simFolder;
  target.InstallFolder = parts.installFolder;
  copy::PrepareSceneryEntry(target);
  return RemoveParts(run, target, PartsLog{logPath, log.parsed.id, program}, parts, true);
}

}  // namespace tolmarin::uninstall
