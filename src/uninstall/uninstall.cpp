#include "uninstall/uninstall.h"

#include <algorithm>
#include <memory>
#include <set>

#include "files/digest.h"
#include "files/failure_reason.h"
#include "files/file_helpers.h"
#include "log/unfinished_work.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "texts/program_texts.h"
#include "ui/file_step.h"
#include "uninstall/installed_parts.h"
#include "uninstall/list_and_keys.h"
#include "uninstall/path_checks.h"
#include "uninstall/removal_report.h"
#include "uninstall/remover.h"

namespace tolmarin::uninstall {

namespace {

namespace st = platform::status;
using platform::Status;
using texts::Text;

// The log names the parts; the steps remove them in order.
UninstallEnd RemoveParts(copy::CommandRun& run, copy::TargetFields& target,
                         const std::string& logPath, const InstalledParts& parts,
                         const std::string& program, bool quietWhenComplete = false) {
  platform::Platform& platform = run.platform;
  platform::FileSystem& files = platform.files;
  const int language = run.wording.Language();
  const std::string title = run.wording.Message(27);
  RemovalReport report(language);

  const log::UnfinishedWork unfinished{log::WorkKind::kUninstall, language,
                                       parts.folderMade ? parts.installFolder : std::string(),
                                       logPath};
  log::MarkUnfinished(platform.registry, unfinished);
  // Nothing is removed before the log says so: without it the list's entry
  // could not be written through it, and a crash would leave a half
  // uninstall nobody finishes.
  std::unique_ptr<log::LogWriter> log;
  if (ui::RunFileStep(platform.messageBoxes, [&] {
        log.reset();
        Status status = log::LogWriter::Reopen(files, logPath, log);
        if (status == st::kOk) {
          status = log->Append(
              log::LogEntry{log::LogKind::kBegin,
                            {log::WorkName(log::WorkKind::kUninstall), std::to_string(language)}});
        }
        return status;
      }).end != ui::StepEnd::kDone) {
    log::ClearUnfinished(platform.registry);
    return UninstallEnd::kEndNow;
  }
  Remover remove(platform, report);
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
  for (const std::string& file : parts.files) {
    if (Within(file, parts.installFolder) && !Within(file, uninstaller) && deletable(file)) {
      remove.DeleteMade(file);
    }
  }
  for (const std::string& file : parts.files) {
    // The sound files stay, as they always did.
    if (Within(file, parts.simFolder) && !Within(file, parts.installFolder) && !Within(file, wav) &&
        deletable(file)) {
      remove.DeleteMade(file);
    }
  }
  for (const InstalledParts::Replaced& replaced : parts.replaced) remove.PutBack(replaced);
  if (parts.patched) remove.RestorePatched(*parts.patched);

  // The list's entry before the record: the list never names a scenery
  // whose record is gone.
  std::vector<std::string> backups = parts.backups;
  {
    log::LoggedWork work(platform, std::move(log), parts.installFolder);
    if (DropListEntry(run, target, work, parts.listAttributes, report) ==
        scenerylist::ListOutcome::kAbandoned) {
      log::ClearUnfinished(platform.registry);
      return UninstallEnd::kEndNow;
    }
    // Nothing more goes before the log's lines are on the disk: a log that
    // cannot be written stops the uninstall here, with the record kept.
    if (const Status flushed = work.Flush(); flushed != st::kOk) {
      report.LeftInPlace(run.wording.Say(texts::Text::kStepStopped,
                                         {run.wording.Say(texts::Text::kStepLog, {logPath}),
                                          files::FailureReason(flushed, language)}));
      log::ClearUnfinished(platform.registry);
      platform.messageBoxes.Show(report.Text(true), platform::mb::kExclamationOk, title);
      return UninstallEnd::kPartly;
    }
    backups.insert(backups.end(), work.Backups().begin(), work.Backups().end());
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
  for (auto it = parts.folders.rbegin(); it != parts.folders.rend(); ++it) {
    if (seenFolders.insert(Upper(*it)).second) folders.push_back(*it);
  }
  std::vector<std::string> stillToGo = {logPath};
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

  if (!report.Empty()) {
    log::ClearUnfinished(platform.registry);
    platform.messageBoxes.Show(report.Text(true), platform::mb::kExclamationOk, title);
    return UninstallEnd::kPartly;
  }

  // From here on the record is gone. What is left of the end, the next
  // start finishes: the pointer to the log goes only once all of it is done.
  if (DeleteKeys(platform.registry, parts.keys, report)) {
    for (const std::string& file : parts.files) {
      if (Within(file, uninstaller) && deletable(file)) remove.DeleteMade(file);
    }
    const bool madeUninstallerFolder =
        std::any_of(parts.folders.begin(), parts.folders.end(),
                    [&](const std::string& folder) { return Upper(folder) == Upper(uninstaller); });
    if (madeUninstallerFolder && !(running && Upper(FolderOf(program)) == Upper(uninstaller))) {
      remove.RemoveMadeFolder(uninstaller, stillToGo);
    }
    // Kept while anything else stays, for the next start to finish from.
    if (report.Empty()) remove.DeleteMade(logPath);
    if (report.Empty() && parts.folderMade) remove.RemoveMadeFolder(parts.installFolder, stillToGo);
  }
  if (report.Empty()) log::ClearUnfinished(platform.registry);
  if (running) {
    std::vector<std::string> programFolders = {FolderOf(program)};
    if (parts.folderMade) programFolders.push_back(parts.installFolder);
    // Told when it cannot be arranged: the copy would stay, unnamed.
    if (const Status arranged = platform.process.RemoveAfterExit({program}, programFolders);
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
// record and the entries go only when the user agrees.
UninstallEnd UninstallWithoutLog(copy::CommandRun& run, copy::TargetFields& target, Text why,
                                 const std::string& named) {
  platform::Platform& platform = run.platform;
  const int language = run.wording.Language();
  const std::string title = run.wording.Message(27);
  if (platform.messageBoxes.Show(texts::ProgramText(why, language, {named}) + "\r\r" +
                                     texts::ProgramText(Text::kRemoveRecordAnyway, language),
                                 platform::mb::kExclamationYesNo,
                                 title) != platform::mb::kAnswerYes) {
    return UninstallEnd::kDeclined;
  }
  RemovalReport report(language);
  const scenerylist::ListOutcome dropped = scenerylist::UnregisterSceneryArea(
      platform, language, target.SceneryListPath, target.SceneryList, target.SceneryEntry);
  if (dropped == scenerylist::ListOutcome::kAbandoned) return UninstallEnd::kEndNow;
  if (dropped == scenerylist::ListOutcome::kDone) {
    const scenerylist::ListOutcome written = scenerylist::WriteSceneryList(
        platform, language, target.SceneryListPath, target.SceneryList);
    if (written == scenerylist::ListOutcome::kAbandoned) return UninstallEnd::kEndNow;
    if (written != scenerylist::ListOutcome::kDone) {
      report.LeftInPlace(texts::ProgramText(Text::kListStillNames, language,
                                            {target.SceneryListPath, target.SceneryEntry.title}));
    }
  }
  DeleteKeys(platform.registry, {}, report);
  if (report.Empty()) {
    platform.messageBoxes.Show(run.wording.Message(32), platform::mb::kOk, title);
  } else {
    platform.messageBoxes.Show(report.Text(), platform::mb::kExclamationOk, title);
  }
  return UninstallEnd::kRemoved;
}

// The log as the record names it, if it is one this program wrote and
// nobody changed since.
bool TrustedParts(platform::FileSystem& files, const RecordedLog& recorded,
                  const copy::TargetFields& target, InstalledParts& parts, Text& why) {
  why = Text::kUninstallNoLog;
  if (recorded.path.empty() || !Within(recorded.path, target.InstallFolder)) return false;
  std::string contents;
  std::uint32_t length = 0;
  if (files::ReadWholeFile(files, recorded.path, contents, length) != st::kOk) return false;
  std::vector<log::LogEntry> entries;
  if (!log::ParseLog(contents, entries) || !ReadInstalledParts(entries, parts)) return false;
  why = Text::kUninstallLogChanged;
  return !recorded.digest.empty() && log::CommittedDigest(contents) == recorded.digest &&
         Upper(parts.installFolder) == Upper(target.InstallFolder);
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
  Text why = Text::kUninstallNoLog;
  if (!TrustedParts(run.platform.files, recorded, target, parts, why)) {
    return UninstallWithoutLog(run, target, why,
                               why == Text::kUninstallNoLog ? target.InstallFolder : recorded.path);
  }
  return RemoveParts(run, target, recorded.path, parts, recorded.program);
}

UninstallEnd FinishUninstall(copy::CommandRun& run, const log::UnfinishedWork& work,
                             const std::string& program) {
  const std::string& logPath = work.log;
  platform::Platform& platform = run.platform;
  std::string contents;
  std::uint32_t length = 0;
  std::vector<log::LogEntry> entries;
  InstalledParts parts;
  if (files::ReadWholeFile(platform.files, logPath, contents, length) != st::kOk ||
      !log::ParseLog(contents, entries) || !ReadInstalledParts(entries, parts)) {
    // The log went last but one: the scenery folder it made may be left,
    // empty, and the pointer.
    if (!work.folder.empty()) {
      std::string link;
      if (platform.files.FindLink(work.folder, link) == st::kOk && link.empty()) {
        // Only ever an empty one; one that holds something is not ours. A
        // folder that cannot go now keeps the pointer for the next start.
        const Status removed = platform.files.RemoveFolder(work.folder);
        if (removed != st::kOk && removed != st::kDirNotEmpty && !IsMissing(removed)) {
          return UninstallEnd::kPartly;
        }
      }
    }
    log::ClearUnfinished(platform.registry);
    return UninstallEnd::kRemoved;
  }
  copy::TargetFields target;
  target.SimFolder = parts.simFolder;
  target.InstallFolder = parts.installFolder;
  copy::PrepareSceneryEntry(target);
  return RemoveParts(run, target, logPath, parts, program, true);
}

}  // namespace tolmarin::uninstall
