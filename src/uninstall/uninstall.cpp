#include "uninstall/uninstall.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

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
#include "texts/program_texts.h"
#include "ui/failure_words.h"
#include "ui/list_words.h"
#include "ui/log_words.h"
#include "uninstall/installed_parts.h"
#include "uninstall/list_and_keys.h"
#include "uninstall/path_checks.h"
#include "uninstall/removal_after_exit.h"
#include "uninstall/removal_report.h"
#include "uninstall/remover.h"
#include "work/file_step.h"

namespace tolmarin::uninstall {

namespace {

namespace st = platform::status;
using platform::Status;
using texts::Text;

// The log names the parts; the steps remove them in order.
UninstallEnd RemoveParts(copy::CommandRun& run, copy::TargetFields& target,
                         const std::string& logPath, const std::string& logId,
                         const InstalledParts& parts, const std::string& program,
                         bool quietWhenComplete = false) {
  platform::Platform& platform = run.platform;
  platform::FileSystem& files = platform.files;
  const int language = run.wording.Language();
  const std::string title = run.wording.Message(27);
  RemovalReport report(language);

  const log::UnfinishedWork unfinished{log::WorkKind::kUninstall, language,
                                       parts.folderMade ? parts.installFolder : std::string(),
                                       logPath, logId};
  log::MarkUnfinished(platform.registry, unfinished);
  // Stopped part-way with the record kept: the record learns the log as it
  // is now, so that a second uninstall takes it up again.
  const auto stopPartly = [&](bool recordKept) {
    // A record that cannot learn it keeps the pointer too: the next start
    // then finishes the uninstall from the log.
    if (!recordKept || log::RecordLogDigest(platform, logPath)) {
      log::ClearUnfinished(platform.registry);
    }
    platform.messageBoxes.Show(report.Text(recordKept), platform::mb::kExclamationOk, title);
    return UninstallEnd::kPartly;
  };
  // Nothing is removed before the log says so: without it the list's entry
  // could not be written through it, and a crash would leave a half
  // uninstall nobody finishes.
  std::unique_ptr<log::LogWriter> log;
  if (work::RunFileStep(run.failures, [&] {
        log.reset();
        Status status = log::LogWriter::Reopen(files, logPath, log::KeysOf(platform.registry), log);
        if (status == st::kOk) {
          status = log->Append(
              log::LogEntry{log::LogKind::kBegin,
                            {log::WorkName(log::WorkKind::kUninstall), std::to_string(language)}});
        }
        return status;
      }).end != work::StepEnd::kDone) {
    log::ClearUnfinished(platform.registry);
    return UninstallEnd::kEndNow;
  }
  Remover remove(platform, run.failures, report);
  const bool running = !program.empty() && Within(program, parts.installFolder);
  const std::string wav = parts.simFolder + "\\ADV\\WAV";
  // The uninstaller's copy goes last: while anything stays, the entry in the
  // system's list that stays with it runs that copy.
  // (The install puts it there; the tests of both keep the two in step.)
  const std::string uninstaller = copy::UninstallerFolder(parts.installFolder);

  // The scenery folder's files, then the simulator's; the user's own come
  // back in place of the package's.
  std::set<std::string> putBack;
  for (const InstalledParts::Replaced& replaced : parts.replaced) {
    putBack.insert(Upper(replaced.path));
  }
  if (parts.patched) putBack.insert(Upper(parts.patched->path));
  const auto deletable = [&](const std::string& file) {
    return putBack.count(Upper(file)) == 0 && !(running && Upper(file) == Upper(program));
  };
  // Files written to since the install are the user's now: they stay, and
  // so do the folders that hold them.
  std::vector<std::string> usersNow;
  const auto deleteMade = [&](const std::string& file) {
    if (!remove.DeleteMade(file, StampOfMade(parts, file))) usersNow.push_back(file);
  };
  for (const std::string& file : parts.files) {
    if (Within(file, parts.installFolder) && !Within(file, uninstaller) && deletable(file)) {
      deleteMade(file);
    }
  }
  for (const std::string& file : parts.files) {
    // The sound files stay, as they always did.
    if (Within(file, parts.simFolder) && !Within(file, parts.installFolder) && !Within(file, wav) &&
        deletable(file)) {
      deleteMade(file);
    }
  }
  for (const InstalledParts::Replaced& replaced : parts.replaced) {
    if (!remove.PutBack(replaced, StampOfMade(parts, replaced.path))) {
      usersNow.push_back(replaced.path);
    }
  }
  if (parts.patched) remove.RestorePatched(*parts.patched);

  // The list's entry before the record: the list never names a scenery
  // whose record is gone.
  std::vector<std::string> backups = parts.backups;
  std::vector<std::string> madeNow;  // backup folders the uninstall's own steps logged
  Status flushed = st::kOk;
  {
    log::LoggedWork work(platform, std::move(log), parts.installFolder);
    DropListEntry(run, target, work, parts.listAttributes, report);
    // Nothing more goes before the log's lines are on the disk.
    flushed = work.Flush();
    backups.insert(backups.end(), work.Backups().begin(), work.Backups().end());
    madeNow = work.BackupFolders();
  }
  // A log that cannot be written stops the uninstall here, closed, with the
  // record kept.
  if (flushed != st::kOk) {
    report.LeftInPlace(run.wording.Say(
        texts::Text::kStepStopped,
        {run.wording.Say(texts::Text::kStepLog, {logPath}), ui::FailureReason(flushed, language)}));
    return stopPartly(true);
  }
  // The backups of the user's files went as they came back; one that is
  // still there holds them and stays.
  std::set<std::string> usersBackups;
  for (const InstalledParts::Replaced& replaced : parts.replaced) {
    usersBackups.insert(Upper(replaced.backup));
  }
  if (parts.patched) usersBackups.insert(Upper(parts.patched->backup));
  for (const std::string& backup : backups) {
    if (usersBackups.count(Upper(backup)) == 0) remove.DropBackup(backup);
  }

  // The folders, the inner ones first: the backup folders, then the others
  // from the last made on.
  std::vector<std::string> folders;
  std::set<std::string> seenFolders;
  for (const std::string& backup : backups) {
    if (seenFolders.insert(Upper(FolderOf(backup))).second) folders.push_back(FolderOf(backup));
  }
  for (const std::string& folder : madeNow) {
    if (seenFolders.insert(Upper(folder)).second) folders.push_back(folder);
  }
  for (auto it = parts.folders.rbegin(); it != parts.folders.rend(); ++it) {
    if (seenFolders.insert(Upper(*it)).second) folders.push_back(*it);
  }
  std::vector<std::string> stillToGo = {logPath};
  stillToGo.insert(stillToGo.end(), usersNow.begin(), usersNow.end());
  if (running) stillToGo.push_back(program);
  stillToGo.insert(stillToGo.end(), backups.begin(), backups.end());
  stillToGo.insert(stillToGo.end(), folders.begin(), folders.end());
  for (const std::string& file : parts.files) {
    if (Within(file, uninstaller)) stillToGo.push_back(file);
  }
  for (const std::string& folder : folders) {
    if (Upper(folder) == Upper(uninstaller) ||
        (running && Upper(folder) == Upper(FolderOf(program)))) {
      continue;
    }
    remove.RemoveMadeFolder(folder, stillToGo);
  }

  // What went is gone from the disk before the record is: a power cut
  // must not bring back files that nothing names any more.
  {
    std::vector<std::string> changed = parts.files;
    changed.insert(changed.end(), folders.begin(), folders.end());
    if (Status status = files::FlushFoldersOf(files, changed); status != st::kOk) {
      report.LeftInPlace(
          run.wording.Say(texts::Text::kUndoNotOnDisk,
                          {FolderOf(changed.front()), ui::FailureReason(status, language)}));
    }
  }
  if (!report.Empty()) return stopPartly(true);

  // From here on the record is gone. What is left of the end, the next
  // start finishes: the pointer to the log goes only once all of it is done.
  bool keyDropped = false;
  // The keys are gone from the disk before the log is: a log that a power
  // cut left without its record is found by nobody.
  if (DeleteKeys(platform.registry, parts.keys, report) &&
      platform.registry.FlushKey(platform::kHkeyLocalMachine) == st::kOk) {
    for (const std::string& file : parts.files) {
      if (Within(file, uninstaller) && deletable(file)) deleteMade(file);
    }
    const bool madeUninstallerFolder =
        std::any_of(parts.folders.begin(), parts.folders.end(),
                    [&](const std::string& folder) { return Upper(folder) == Upper(uninstaller); });
    if (madeUninstallerFolder && !(running && Upper(FolderOf(program)) == Upper(uninstaller))) {
      remove.RemoveMadeFolder(uninstaller, stillToGo);
    }
    // Kept while anything else stays, for the next start to finish from;
    // its key goes with it.
    if (report.Empty()) remove.DeleteMade(logPath);
    // A key that cannot go now keeps the pointer: the next start drops it.
    // The log is gone from the disk first: one that came back without its
    // key could never be trusted again.
    keyDropped = report.Empty() && files::FlushFolderOf(files, logPath) == st::kOk &&
                 log::DropLogKey(platform.registry, logId);
    if (report.Empty() && parts.folderMade) {
      remove.RemoveMadeFolder(parts.installFolder, stillToGo);
      platform::IgnoreResult(
          files::FlushFolderOf(files, parts.installFolder));  // tried again at the next uninstall
    }
  }
  if (report.Empty() && keyDropped) log::ClearUnfinished(platform.registry);
  if (running) {
    std::vector<std::string> programFolders = {FolderOf(program)};
    if (parts.folderMade) programFolders.push_back(parts.installFolder);
    // Told when it cannot be arranged: the copy would stay, unnamed.
    if (const Status arranged =
            ArrangeRemovalAfterExit(platform, RemovalRecord{{program}, programFolders});
        arranged != st::kOk) {
      report.FileNotDeleted(program, arranged);
    }
  }
  if (report.Empty() && report.Notes().empty()) {
    if (!quietWhenComplete) {
      platform.messageBoxes.Show(run.wording.Message(32), platform::mb::kOk, title);
    }
  } else {
    platform.messageBoxes.Show(report.Text(), platform::mb::kExclamationOk, title);
  }
  return UninstallEnd::kRemoved;
}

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
    report.LeftInPlace(
        texts::ProgramText(Text::kListStillNamesBecause, language,
                           {list, target.SceneryEntry.title, ui::FailureReason(status, language)}));
  };
  Status failure = st::kOk;
  bool listDropped = false;
  scenerylist::ListRefusal refusal;
  const scenerylist::ListOutcome dropped = scenerylist::UnregisterSceneryArea(
      platform, run.failures, list, target.SceneryList, target.SceneryEntry, refusal, &failure);
  if (dropped == scenerylist::ListOutcome::kRefused) {
    ui::ShowListRefusal(platform.messageBoxes, language, refusal);
  }
  if (dropped == scenerylist::ListOutcome::kAbandoned) {
    listNotDone(failure);
  } else if (dropped == scenerylist::ListOutcome::kDone) {
    const scenerylist::ListOutcome written = scenerylist::WriteSceneryList(
        platform, run.failures, list, target.SceneryList, refusal, &failure);
    if (written == scenerylist::ListOutcome::kRefused) {
      ui::ShowListRefusal(platform.messageBoxes, language, refusal);
    }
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
  const log::LogRefusal refusal = log::ReadTrustedLog(platform, recorded.path, {}, log);
  if (refusal.Refused() && IsMissing(refusal.status)) return false;
  // Edited, cut short or added to since the last work the program
  // completed is a changed log, whatever else a reading finds in it.
  const bool read = !refusal.Refused() || refusal.status == log::kLogNotTrusted;
  if (read && (recorded.digest.empty() || files::Sha256Hex(log.contents) != recorded.digest)) {
    why = texts::ProgramText(Text::kUninstallLogChanged, language, {recorded.path});
    return false;
  }
  if (refusal.Refused()) {
    why = ui::LogRefusedText(recorded.path, ui::LogRefusalWhy(refusal, language), language);
    return false;
  }
  // Lines the program did not write after those it did, which a digest
  // taken since holds too: nothing is acted on by halves, and the log could
  // not be written on.
  if (log.parsed.untrustedLine != 0) {
    why = ui::LogRefusedText(recorded.path,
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
  work::HourglassPointer hourglass(run.window);
  InstalledParts parts;
  std::string logId;
  std::string why;
  if (!TrustedParts(run.platform, run.wording.Language(), recorded, target, parts, logId, why)) {
    return UninstallWithoutLog(run, target, why);
  }
  return RemoveParts(run, target, recorded.path, logId, parts, recorded.program);
}

UninstallEnd FinishUninstall(copy::CommandRun& run, const log::UnfinishedWork& work,
                             const std::string& program) {
  const std::string& logPath = work.log;
  platform::Platform& platform = run.platform;
  const int language = run.wording.Language();
  log::TrustedLog log;
  const log::LogRefusal refusal = logPath.empty()
                                      ? log::LogRefusal{st::kFileNotFound}
                                      : log::ReadTrustedLog(platform, logPath, work.id, log);
  InstalledParts parts;
  const std::string refused =
      refusal.Refused() && !IsMissing(refusal.status) ? ui::LogRefusalWhy(refusal, language) : "";
  // Lines another wrote after the program's own are never acted on: they
  // are told once, and go when the uninstall writes on the log.
  if (std::optional<log::UndoNote> tail = log::UntrustedTail(log, logPath);
      tail && !refusal.Refused()) {
    platform.messageBoxes.Show(ui::UndoNoteText(*tail, language), platform::mb::kExclamationOk,
                               run.wording.Message(27));
  }
  if (!refused.empty()) {
    // Nothing is acted on; the user is told, and the pointer stays.
    platform.messageBoxes.Show(ui::LogRefusedText(logPath, refused, language),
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
    std::string stays = ui::FolderHoldsText(
        log::FolderContentsOf(platform.files,
                              work.folder.empty() ? FolderOf(logPath) : work.folder),
        language);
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
  return RemoveParts(run, target, logPath, log.parsed.id, parts, program, true);
}

}  // namespace tolmarin::uninstall
