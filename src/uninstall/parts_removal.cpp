#include "uninstall/parts_removal.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "files/checked_files.h"
#include "log/log_keys.h"
#include "log/trusted_log.h"
#include "log/unfinished_work.h"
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

// One removal, a method per phase, in the order Run calls them.
class PartsRemoval {
 public:
  PartsRemoval(copy::CommandRun& run, RemovalQuestions& questions, const PartsLog& log,
               const InstalledParts& parts)
      : run_(run),
        questions_(questions),
        platform_(run.platform),
        language_(run.language),
        log_(log),
        parts_(parts),
        remove_(platform_, run.failures, report_),
        running_(!log.program.empty() && Within(log.program, parts.installFolder)),
        // The uninstaller's copy goes last: while anything stays, the entry
        // in the system's list that stays with it runs that copy. (The
        // install puts it there; the tests of both keep the two in step.)
        uninstaller_(copy::UninstallerFolder(parts.installFolder)) {
    for (const InstalledParts::Replaced& replaced : parts.replaced) {
      putBack_.insert(Upper(replaced.path));
    }
    if (parts.patched) putBack_.insert(Upper(parts.patched->path));
  }

  RemovalOutcome Run(copy::TargetFields& target, bool quietWhenComplete) {
    const log::UnfinishedWork unfinished{log::WorkKind::kUninstall, language_,
                                         parts_.folderMade ? parts_.installFolder : std::string(),
                                         log_.path, log_.id};
    log::MarkUnfinished(platform_.registry, unfinished);
    std::unique_ptr<log::LogWriter> writer;
    if (!ReopenLog(writer)) {
      log::ClearUnfinished(platform_.registry);
      return RemovalOutcome{UninstallEnd::kEndNow};
    }
    RemoveFiles();
    // A log that cannot be written stops the uninstall here, closed, with
    // the record kept.
    if (!DropListEntryThroughLog(target, std::move(writer))) return StopPartly(true);
    DropBackups();
    RemoveFolders();
    FlushRemoved();
    if (!report_.Empty()) return StopPartly(true);
    if (RemoveRecordAndLog() && report_.Empty()) log::ClearUnfinished(platform_.registry);
    if (running_) ArrangeProgramRemoval();
    return Removed(quietWhenComplete);
  }

 private:
  // Nothing is removed before the log says so: without it the list's entry
  // could not be written through it, and a crash would leave a half
  // uninstall nobody finishes.
  bool ReopenLog(std::unique_ptr<log::LogWriter>& writer) {
    return work::RunFileStep(run_.failures, [&] {
             writer.reset();
             Status status = log::LogWriter::Reopen(platform_.files, log_.path,
                                                    log::KeysOf(platform_.registry), writer);
             if (status == st::kOk) {
               status = writer->Append(log::LogEntry{
                   log::LogKind::kBegin,
                   {log::WorkName(log::WorkKind::kUninstall), std::to_string(language_)}});
             }
             return status;
           }).end == work::StepEnd::kDone;
  }

  // The scenery folder's files, then the simulator's; the user's own come
  // back in place of the package's.
  void RemoveFiles() {
    const std::string wav = parts_.simFolder + "\\ADV\\WAV";
    for (const std::string& file : parts_.files) {
      if (Within(file, parts_.installFolder) && !Within(file, uninstaller_) && Deletable(file)) {
        DeleteMade(file);
      }
    }
    for (const std::string& file : parts_.files) {
      // The sound files stay, as they always did.
      if (Within(file, parts_.simFolder) && !Within(file, parts_.installFolder) &&
          !Within(file, wav) && Deletable(file)) {
        DeleteMade(file);
      }
    }
    for (const InstalledParts::Replaced& replaced : parts_.replaced) {
      if (!remove_.PutBack(replaced, StampOfMade(parts_, replaced.path))) {
        usersNow_.push_back(replaced.path);
      }
    }
    if (parts_.patched) remove_.RestorePatched(*parts_.patched);
  }

  // The list's entry before the record: the list never names a scenery
  // whose record is gone. False when the log's lines could not be put on
  // the disk, which is named.
  bool DropListEntryThroughLog(copy::TargetFields& target, std::unique_ptr<log::LogWriter> writer) {
    backups_ = parts_.backups;
    Status flushed = st::kOk;
    {
      log::LoggedWork work(platform_, std::move(writer), parts_.installFolder);
      DropListEntry(run_, questions_, target, work, parts_.listAttributes, report_);
      // Nothing more goes before the log's lines are on the disk.
      flushed = work.Flush();
      backups_.insert(backups_.end(), work.Backups().begin(), work.Backups().end());
      madeNow_ = work.BackupFolders();
    }
    if (flushed == st::kOk) return true;
    report_.LeftInPlace({RemovalLine::Kind::kLogNotWritten, log_.path, {}, flushed});
    return false;
  }

  // The backups of the user's files went as they came back; one that is
  // still there holds them and stays.
  void DropBackups() {
    std::set<std::string> usersBackups;
    for (const InstalledParts::Replaced& replaced : parts_.replaced) {
      usersBackups.insert(Upper(replaced.backup));
    }
    if (parts_.patched) usersBackups.insert(Upper(parts_.patched->backup));
    for (const std::string& backup : backups_) {
      if (usersBackups.count(Upper(backup)) == 0) remove_.DropBackup(backup);
    }
  }

  // The folders, the inner ones first: the backup folders, then the others
  // from the last made on. The uninstaller's and the running program's stay
  // for the end.
  void RemoveFolders() {
    std::set<std::string> seen;
    const auto add = [&](const std::string& folder) {
      if (seen.insert(Upper(folder)).second) folders_.push_back(folder);
    };
    for (const std::string& backup : backups_) add(FolderOf(backup));
    for (const std::string& folder : madeNow_) add(folder);
    for (auto it = parts_.folders.rbegin(); it != parts_.folders.rend(); ++it) add(*it);

    stillToGo_ = {log_.path};
    stillToGo_.insert(stillToGo_.end(), usersNow_.begin(), usersNow_.end());
    if (running_) stillToGo_.push_back(log_.program);
    stillToGo_.insert(stillToGo_.end(), backups_.begin(), backups_.end());
    stillToGo_.insert(stillToGo_.end(), folders_.begin(), folders_.end());
    for (const std::string& file : parts_.files) {
      if (Within(file, uninstaller_)) stillToGo_.push_back(file);
    }
    for (const std::string& folder : folders_) {
      if (Upper(folder) == Upper(uninstaller_) ||
          (running_ && Upper(folder) == Upper(FolderOf(log_.program)))) {
        continue;
      }
      remove_.RemoveMadeFolder(folder, stillToGo_);
    }
  }

  // What went is gone from the disk before the record is: a power cut
  // must not bring back files that nothing names any more.
  void FlushRemoved() {
    std::vector<std::string> changed = parts_.files;
    changed.insert(changed.end(), folders_.begin(), folders_.end());
    if (Status status = files::FlushFoldersOf(platform_.files, changed); status != st::kOk) {
      report_.LeftInPlace({RemovalLine::Kind::kNotOnDisk, FolderOf(changed.front()), {}, status});
    }
  }

  // From here on the record is gone. What is left of the end, the next
  // start finishes: the pointer to the log goes only once all of it is done.
  // True when the log's key went.
  bool RemoveRecordAndLog() {
    // The keys are gone from the disk before the log is: a log that a power
    // cut left without its record is found by nobody.
    if (!DeleteKeys(platform_.registry, parts_.keys, report_) ||
        platform_.registry.FlushKey(platform::kHkeyLocalMachine) != st::kOk) {
      return false;
    }
    for (const std::string& file : parts_.files) {
      if (Within(file, uninstaller_) && Deletable(file)) DeleteMade(file);
    }
    const bool madeUninstallerFolder = std::any_of(
        parts_.folders.begin(), parts_.folders.end(),
        [&](const std::string& folder) { return Upper(folder) == Upper(uninstaller_); });
    if (madeUninstallerFolder &&
        !(running_ && Upper(FolderOf(log_.program)) == Upper(uninstaller_))) {
      remove_.RemoveMadeFolder(uninstaller_, stillToGo_);
    }
    // Kept while anything else stays, for the next start to finish from;
    // its key goes with it.
    if (report_.Empty()) remove_.DeleteMade(log_.path);
    // A key that cannot go now keeps the pointer: the next start drops it.
    // The log is gone from the disk first: one that came back without its
    // key could never be trusted again.
    const bool keyDropped = report_.Empty() &&
                            files::FlushFolderOf(platform_.files, log_.path) == st::kOk &&
                            log::DropLogKey(platform_.registry, log_.id);
    if (report_.Empty() && parts_.folderMade) {
      remove_.RemoveMadeFolder(parts_.installFolder, stillToGo_);
      platform::IgnoreResult(  // tried again at the next uninstall
          files::FlushFolderOf(platform_.files, parts_.installFolder));
    }
    return keyDropped;
  }

  // The running copy goes once it has ended; told when that cannot be
  // arranged, as the copy would stay, unnamed.
  void ArrangeProgramRemoval() {
    std::vector<std::string> programFolders = {FolderOf(log_.program)};
    if (parts_.folderMade) programFolders.push_back(parts_.installFolder);
    if (const Status arranged =
            ArrangeRemovalAfterExit(platform_, RemovalRecord{{log_.program}, programFolders});
        arranged != st::kOk) {
      report_.FileNotDeleted(log_.program, arranged);
    }
  }

  // Stopped part-way with the record kept: the record learns the log as it
  // is now, so that a second uninstall takes it up again.
  RemovalOutcome StopPartly(bool recordKept) {
    // A record that cannot learn it keeps the pointer too: the next start
    // then finishes the uninstall from the log.
    if (!recordKept || log::RecordLogDigest(platform_, log_.path)) {
      log::ClearUnfinished(platform_.registry);
    }
    return RemovalOutcome{UninstallEnd::kPartly, RemovalOutcome::Closing::kReport, report_,
                          recordKept};
  }

  RemovalOutcome Removed(bool quietWhenComplete) const {
    using Closing = RemovalOutcome::Closing;
    if (!report_.Empty() || !report_.Notes().empty()) {
      return RemovalOutcome{UninstallEnd::kRemoved, Closing::kReport, report_};
    }
    return RemovalOutcome{UninstallEnd::kRemoved,
                          quietWhenComplete ? Closing::kNone : Closing::kRemoved};
  }

  bool Deletable(const std::string& file) const {
    return putBack_.count(Upper(file)) == 0 && !(running_ && Upper(file) == Upper(log_.program));
  }

  // Files written to since the install are the user's now: they stay, and
  // so do the folders that hold them.
  void DeleteMade(const std::string& file) {
    if (!remove_.DeleteMade(file, StampOfMade(parts_, file))) usersNow_.push_back(file);
  }

  copy::CommandRun& run_;
  RemovalQuestions& questions_;
  platform::System& platform_;
  const int language_;
  const PartsLog& log_;
  const InstalledParts& parts_;
  RemovalReport report_;
  Remover remove_;
  const bool running_;
  const std::string uninstaller_;
  std::set<std::string> putBack_;  // upper case
  std::vector<std::string> usersNow_;
  std::vector<std::string> backups_;
  std::vector<std::string> madeNow_;  // backup folders the uninstall's own steps logged
  std::vector<std::string> folders_;
  std::vector<std::string> stillToGo_;
};

}  // namespace

RemovalOutcome RemoveParts(copy::CommandRun& run, RemovalQuestions& questions,
                           copy::TargetFields& target, const PartsLog& log,
                           const InstalledParts& parts, bool quietWhenComplete) {
  return PartsRemoval(run, questions, log, parts).Run(target, quietWhenComplete);
}

}  // namespace tolmarin::uninstall
