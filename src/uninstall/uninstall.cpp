#include "uninstall/uninstall.h"

#include <map>
#include <memory>
#include <set>

#include "install/digest.h"
#include "install/failure_reason.h"
#include "install/file_helpers.h"
#include "install/file_step.h"
#include "install/unfinished_work.h"
#include "lang/program_texts.h"
#include "platform/letter_case.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "scenerylist/scenery_list_format.h"
#include "uninstall/installed_parts.h"
#include "uninstall/removal_report.h"

namespace tolmarin::uninstall {

namespace {

namespace st = platform::status;
using install::kThroughLink;
using lang::Text;
using platform::kHkeyLocalMachine;
using platform::Status;

std::string Upper(const std::string& text) { return platform::AsciiUpper(text); }

bool IsMissing(Status status) { return status == st::kFileNotFound || status == st::kPathNotFound; }

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// Whether `path` lies inside `folder` (letter case aside).
bool Within(const std::string& path, const std::string& folder) {
  const std::string p = Upper(path);
  const std::string f = Upper(folder) + "\\";
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0;
}

// Removes and puts back, one step at a time; every step first looks at
// what is there, so it can run again after being cut short. A step that
// fails is asked about with the "Disk Error" dialog, then named.
class Remover {
 public:
  Remover(platform::Platform& platform, RemovalReport& report)
      : platform_(platform), files_(platform.files), report_(report) {}

  // No file is deleted through a folder that is a link, or lies below one;
  // nor one that is a link itself (Wine would delete what it leads to). A
  // path that cannot be looked at is left too, and named with the reason.
  bool ThroughLink(const std::string& path) {
    std::string link;
    if (const Status status = files_.FindLink(path, link); status != st::kOk) {
      report_.FileNotDeleted(path, status);
      return true;
    }
    if (link.empty()) return false;
    if (links_.insert(Upper(link)).second) {
      report_.LeftInPlace(ProgramText(Text::kLinkLeft, report_.Language(), {link}));
    }
    return true;
  }

  void DeleteMade(const std::string& path) {
    std::uint32_t attributes = 0;
    const Status looked = files_.GetAttributes(path, attributes);
    if (IsMissing(looked) || (looked == st::kOk && (attributes & platform::attr::kDirectory) != 0)) {
      return;
    }
    if (ThroughLink(path)) return;
    Step([&] {
      Status status = st::kOk;
      if ((attributes & platform::attr::kReadOnly) != 0) {
        status = files_.SetAttributes(path, platform::attr::kNormal);
      }
      if (status == st::kOk) status = files_.DeleteFile(path);
      return IsMissing(status) ? st::kOk : status;
    }, [&](Status status) { report_.FileNotDeleted(path, status); });
  }

  // A file of the user's comes back from the backup folder, attributes and
  // all, in place of the package's. Once it is back its backup is gone, so
  // a second uninstall leaves it alone.
  void PutBack(const InstalledParts::Replaced& file) {
    if (!BackupThere(file.path, file.backup)) return;
    if (ThroughLink(file.path)) {
      return;
    }
    // Tried again after a failure, the step goes on from where it stopped:
    // a backup that is gone has come back already.
    Step([&] {
      bool backupThere = false;
      std::uint32_t attributes = 0;
      if (Status status = install::LookUp(files_, file.backup, backupThere, attributes); status != st::kOk) {
        return status;
      }
      if (backupThere) {
        if (Status status = DeleteOurs(file.path); status != st::kOk) return status;
        if (file.moved) {
          if (Status status = files_.MoveFile(file.backup, file.path); status != st::kOk) return status;
        } else {
          if (Status status = files_.CopyFile(file.backup, file.path); status != st::kOk) return status;
          files_.SetAttributes(file.backup, platform::attr::kNormal);
          if (Status status = files_.DeleteFile(file.backup); status != st::kOk) return status;
        }
      }
      return files_.SetAttributes(file.path, file.attributes);
    }, [&](Status status) { NotPutBack(file.path, file.backup, status); });
  }

  // The simulator's file gets its own bytes back while the patch is still
  // what the install wrote; changed since, it is left and the user told
  // where its own bytes are kept.
  void RestorePatched(const InstalledParts::Patched& patched) {
    if (!BackupThere(patched.path, patched.backup)) return;
    std::string kept;
    std::uint32_t length = 0;
    if (const Status status = install::ReadWholeFile(files_, patched.backup, kept, length); status != st::kOk) {
      NotPutBack(patched.path, patched.backup, status);
      return;
    }
    if (ThroughLink(patched.path)) {
      return;
    }
    std::string bytes;
    const Status read = install::ReadWholeFile(files_, patched.path, bytes, length);
    if (read != st::kOk && !IsMissing(read)) {
      NotPutBack(patched.path, patched.backup, read);
      return;
    }
    if (read == st::kOk && bytes == kept) {  // back, but for its backup
      DeleteMade(patched.backup);
      return;
    }
    // Missing, it was taken away to be put back, and the put-back cut short.
    const bool holdsPatch =
        IsMissing(read) ||
        (bytes.size() >= std::size_t{patched.offset} + patched.length &&
         install::Sha256Hex(std::string_view(bytes).substr(patched.offset, patched.length)) == patched.digest);
    if (!holdsPatch) {
      report_.Note(ProgramText(Text::kPatchChanged, report_.Language(), {patched.path, patched.backup}));
      return;
    }
    PutBack(InstalledParts::Replaced{patched.path, patched.backup, patched.attributes, false});
  }

  // A backup that held only what the program's own work needed goes.
  void DropBackup(const std::string& backup) { DeleteMade(backup); }

  // A folder the installation made goes once nothing is left in it; what
  // is left was not made by it and is named.
  void RemoveMadeFolder(const std::string& folder, const std::vector<std::string>& stillToGo) {
    bool there = false;
    std::uint32_t attributes = 0;
    if (const Status status = install::LookUp(files_, folder, there, attributes); status != st::kOk) {
      report_.FolderNotRemoved(folder, status);
      return;
    }
    if (!there || (attributes & platform::attr::kDirectory) == 0) return;
    std::string link;
    if (const Status status = files_.FindLink(folder, link); status != st::kOk) {
      report_.FolderNotRemoved(folder, status);
      return;
    }
    if (!link.empty()) {
      if (links_.insert(Upper(link)).second) {
        report_.LeftInPlace(ProgramText(Text::kLinkLeft, report_.Language(), {link}));
      }
      return;
    }
    std::vector<platform::DirEntry> entries;
    if (const Status status = files_.FindEntries(folder + "\\*", entries);
        status != st::kOk && !IsMissing(status)) {
      report_.FolderNotSearched(folder + "\\*", status);
      return;
    }
    bool others = false;
    for (const platform::DirEntry& entry : entries) {
      const std::string path = folder + "\\" + entry.name;
      bool ours = false;
      for (const std::string& going : stillToGo) ours = ours || Upper(going) == Upper(path);
      if (!ours) {
        others = true;
        report_.LeftInPlace(ProgramText(Text::kNotMadeByInstall, report_.Language(), {path}));
      }
    }
    if (others || !entries.empty()) return;
    Step([&] {
      const Status removed = files_.RemoveFolder(folder);
      return IsMissing(removed) ? st::kOk : removed;
    }, [&](Status status) { report_.FolderNotRemoved(folder, status); });
  }

 private:
  // The package's file where the user's comes back, if it is there.
  Status DeleteOurs(const std::string& path) {
    bool there = false;
    std::uint32_t attributes = 0;
    if (Status status = install::LookUp(files_, path, there, attributes); status != st::kOk || !there) {
      return status;
    }
    if ((attributes & platform::attr::kReadOnly) != 0) {
      if (Status status = files_.SetAttributes(path, platform::attr::kNormal); status != st::kOk) return status;
    }
    const Status deleted = files_.DeleteFile(path);
    return IsMissing(deleted) ? st::kOk : deleted;
  }

  // Whether the user's bytes are still in `backup`; a backup that cannot be
  // looked at is taken to hold them, and named.
  bool BackupThere(const std::string& path, const std::string& backup) {
    bool there = false;
    std::uint32_t attributes = 0;
    if (const Status status = install::LookUp(files_, backup, there, attributes); status != st::kOk) {
      NotPutBack(path, backup, status);
      return false;
    }
    return there;
  }

  void NotPutBack(const std::string& path, const std::string& backup, Status status) {
    report_.LeftInPlace(ProgramText(Text::kUndoNotPutBack, report_.Language(),
                                    {path, install::FailureReason(status, report_.Language()), backup}));
  }

  void Step(const std::function<Status()>& step, const std::function<void(Status)>& failed) {
    const install::StepResult result = install::RunFileStep(platform_.messageBoxes, step);
    if (result.end != install::StepEnd::kDone) failed(result.status);
  }

  static std::string ProgramText(Text text, int language, std::initializer_list<std::string_view> args) {
    return lang::ProgramText(text, language, args);
  }

  platform::Platform& platform_;
  platform::FileSystem& files_;
  RemovalReport& report_;
  std::set<std::string> links_;          // links named to the user, upper case
};

// The scenery's entry leaves the simulator's list, written through the log
// so that the list is whole whenever the program stops.
scenerylist::ListOutcome DropListEntry(install::CommandRun& run, install::TargetFields& target,
                                       install::LoggedWork& work, std::optional<std::uint32_t> attributes,
                                       RemovalReport& report) {
  namespace sl = scenerylist;
  platform::Platform& platform = run.platform;
  const int language = run.wording.Language();
  const std::string& path = target.SceneryListPath;
  if (!sl::SceneryListExists(platform.files, path)) return sl::ListOutcome::kNoFile;
  sl::ListOutcome outcome = sl::ReadSceneryList(platform, language, path, target.SceneryList);
  if (outcome == sl::ListOutcome::kAbandoned) return outcome;
  // An uninstall run again finds the entry gone already.
  const std::int16_t index =
      outcome == sl::ListOutcome::kDone ? sl::FindSceneryArea(target.SceneryList, target.SceneryEntry) : 0;
  if (index != 0) {
    sl::RemoveSceneryAreaAt(target.SceneryList, index);
    std::vector<std::uint8_t> bytes;
    sl::ListLayout layout;
    if (sl::FormatResult result = sl::FormatSceneryList(target.SceneryList, bytes, layout); !result.ok) {
      sl::RefuseSceneryList(platform.messageBoxes, language, path, result);
      outcome = sl::ListOutcome::kRefused;
    } else {
      const std::string contents(bytes.begin(), bytes.end());
      const install::StepResult written = install::RunFileStep(platform.messageBoxes, [&] {
        return work.ReplaceContents(path, contents);
      });
      if (written.end != install::StepEnd::kDone) return sl::ListOutcome::kAbandoned;
    }
  }
  if (outcome != sl::ListOutcome::kDone) {
    report.LeftInPlace(lang::ProgramText(Text::kListStillNames, language, {path, target.SceneryEntry.title}));
    return outcome;
  }
  // The list's attributes as they were before the install, should a write
  // cut short have left them changed.
  if (attributes) {
    install::RunFileStep(platform.messageBoxes, [&] {
      std::uint32_t now = 0;
      if (Status status = platform.files.GetAttributes(path, now); status != st::kOk) return status;
      return now == *attributes ? Status{st::kOk} : platform.files.SetAttributes(path, *attributes);
    }, install::Skipping::kAllowed);
  }
  return outcome;
}

// The installation's keys go, the entry in the system's list first, so that
// it never names an uninstall whose record is gone; then the keys the
// install made above them, when nothing else is in them. False when any is
// still there; the report names it.
bool DeleteKeys(platform::Registry& registry, const std::vector<std::string>& madeKeys,
                RemovalReport& report) {
  bool deleted = true;
  const auto notDeleted = [&](const std::string& key) {
    report.LeftInPlace(lang::ProgramText(Text::kRegistryKeyNotDeleted, report.Language(), {key}));
    deleted = false;
  };
  for (const char* key : {product::kUninstallKey, product::kRecordKey}) {
    if (!registry::RegDeleteTree(registry, kHkeyLocalMachine, key) &&
        registry::RegKeyState(registry, kHkeyLocalMachine, key) != registry::KeyState::kMissing) {
      notDeleted(key);
    }
  }
  for (auto it = madeKeys.rbegin(); it != madeKeys.rend(); ++it) {
    if (!registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, *it) &&
        registry::RegKeyState(registry, kHkeyLocalMachine, *it) != registry::KeyState::kHolds) {
      notDeleted(*it);
    }
  }
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
  return deleted;
}

// The log names the parts; the steps remove them in order.
UninstallEnd RemoveParts(install::CommandRun& run, install::TargetFields& target,
                         const std::string& logPath, const InstalledParts& parts,
                         const std::string& program, bool quietWhenComplete = false) {
  platform::Platform& platform = run.platform;
  platform::FileSystem& files = platform.files;
  const int language = run.wording.Language();
  const std::string title = run.wording.Message(27);
  RemovalReport report(language);

  const install::UnfinishedWork unfinished{install::WorkKind::kUninstall, language,
                                           parts.folderMade ? parts.installFolder : std::string(),
                                           logPath};
  install::MarkUnfinished(platform.registry, unfinished);
  // Nothing is removed before the log says so: without it the list's entry
  // could not be written through it, and a crash would leave a half
  // uninstall nobody finishes.
  std::unique_ptr<install::LogWriter> log;
  if (install::RunFileStep(platform.messageBoxes, [&] {
        log.reset();
        Status status = install::LogWriter::Reopen(files, logPath, log);
        if (status == st::kOk) {
          status = log->Append(install::LogEntry{
              install::LogKind::kBegin, {install::WorkName(install::WorkKind::kUninstall), std::to_string(language)}});
        }
        return status;
      }).end != install::StepEnd::kDone) {
    install::ClearUnfinished(platform.registry);
    return UninstallEnd::kEndNow;
  }
  Remover remove(platform, report);
  const bool running = !program.empty() && Within(program, parts.installFolder);
  const std::string wav = parts.simFolder + "\\ADV\\WAV";

  // The scenery folder's files, then the simulator's; the user's own come
  // back in place of the package's.
  std::set<std::string> putBack;
  for (const InstalledParts::Replaced& replaced : parts.replaced) putBack.insert(Upper(replaced.path));
  if (parts.patched) putBack.insert(Upper(parts.patched->path));
  const auto deletable = [&](const std::string& file) {
    return putBack.count(Upper(file)) == 0 && !(running && Upper(file) == Upper(program));
  };
  for (const std::string& file : parts.files) {
    if (Within(file, parts.installFolder) && deletable(file)) remove.DeleteMade(file);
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
    install::LoggedWork work(platform, std::move(log), parts.installFolder);
    if (DropListEntry(run, target, work, parts.listAttributes, report) == scenerylist::ListOutcome::kAbandoned) {
      install::ClearUnfinished(platform.registry);
      return UninstallEnd::kEndNow;
    }
    work.Flush();
    backups.insert(backups.end(), work.Backups().begin(), work.Backups().end());
  }
  // The backups of the user's files went as they came back; one that is
  // still there holds them and stays.
  std::set<std::string> usersBackups;
  for (const InstalledParts::Replaced& replaced : parts.replaced) usersBackups.insert(Upper(replaced.backup));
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
  for (const std::string& folder : folders) {
    if (running && Upper(folder) == Upper(FolderOf(program))) continue;
    remove.RemoveMadeFolder(folder, stillToGo);
  }

  if (!report.Empty()) {
    install::ClearUnfinished(platform.registry);
    platform.messageBoxes.Show(report.Text() + "\r\r" + lang::ProgramText(Text::kRecordKept, language),
                               platform::mb::kExclamationOk, title);
    return UninstallEnd::kPartly;
  }

  // From here on the record is gone. What is left of the end, the next
  // start finishes: the pointer to the log goes only once all of it is done.
  if (DeleteKeys(platform.registry, parts.keys, report)) {
    remove.DeleteMade(logPath);
    if (report.Empty() && parts.folderMade) remove.RemoveMadeFolder(parts.installFolder, stillToGo);
  }
  if (report.Empty()) install::ClearUnfinished(platform.registry);
  if (running) {
    std::vector<std::string> programFolders = {FolderOf(program)};
    if (parts.folderMade) programFolders.push_back(parts.installFolder);
    platform.process.RemoveAfterExit({program}, programFolders);
  }
  if (report.Empty() && report.Notes().empty()) {
    if (!quietWhenComplete) platform.messageBoxes.Show(run.wording.Message(32), platform::mb::kOk, title);
  } else {
    platform.messageBoxes.Show(report.Text(), platform::mb::kExclamationOk, title);
  }
  return UninstallEnd::kRemoved;
}

// Nothing is deleted in a folder the program has no trustworthy log of; the
// record and the entries go only when the user agrees.
UninstallEnd UninstallWithoutLog(install::CommandRun& run, install::TargetFields& target, Text why,
                                 const std::string& named) {
  platform::Platform& platform = run.platform;
  const int language = run.wording.Language();
  const std::string title = run.wording.Message(27);
  if (platform.messageBoxes.Show(lang::ProgramText(why, language, {named}) + "\r\r" +
                                     lang::ProgramText(Text::kRemoveRecordAnyway, language),
                                 platform::mb::kExclamationYesNo, title) != platform::mb::kAnswerYes) {
    return UninstallEnd::kDeclined;
  }
  RemovalReport report(language);
  const scenerylist::ListOutcome dropped = scenerylist::UnregisterSceneryArea(
      platform, language, target.SceneryListPath, target.SceneryList, target.SceneryEntry);
  if (dropped == scenerylist::ListOutcome::kAbandoned) return UninstallEnd::kEndNow;
  if (dropped == scenerylist::ListOutcome::kDone) {
    const scenerylist::ListOutcome written =
        scenerylist::WriteSceneryList(platform, language, target.SceneryListPath, target.SceneryList);
    if (written == scenerylist::ListOutcome::kAbandoned) return UninstallEnd::kEndNow;
    if (written != scenerylist::ListOutcome::kDone) {
      report.LeftInPlace(lang::ProgramText(Text::kListStillNames, language,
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
                  const install::TargetFields& target, InstalledParts& parts, Text& why) {
  why = Text::kUninstallNoLog;
  if (recorded.path.empty() || !Within(recorded.path, target.InstallFolder)) return false;
  std::string contents;
  std::uint32_t length = 0;
  if (install::ReadWholeFile(files, recorded.path, contents, length) != st::kOk) return false;
  std::vector<install::LogEntry> entries;
  if (!install::ParseLog(contents, entries) || !ReadInstalledParts(entries, parts)) return false;
  why = Text::kUninstallLogChanged;
  return !recorded.digest.empty() && install::CommittedDigest(contents) == recorded.digest &&
         Upper(parts.installFolder) == Upper(target.InstallFolder);
}

}  // namespace

UninstallEnd UninstallScenery(install::CommandRun& run, install::TargetFields& target,
                              const RecordedLog& recorded) {
  platform::MessageBoxes& boxes = run.platform.messageBoxes;
  const std::string title = run.wording.Message(27);
  if (boxes.Show(run.wording.Message(27) + " ?", platform::mb::kYesNo, title) !=
      platform::mb::kAnswerYes) {
    return UninstallEnd::kDeclined;
  }
  ui::HourglassPointer hourglass(run.window);
  InstalledParts parts;
  Text why = Text::kUninstallNoLog;
  if (!TrustedParts(run.platform.files, recorded, target, parts, why)) {
    return UninstallWithoutLog(run, target, why,
                               why == Text::kUninstallNoLog ? target.InstallFolder : recorded.path);
  }
  return RemoveParts(run, target, recorded.path, parts, recorded.program);
}

UninstallEnd FinishUninstall(install::CommandRun& run, const install::UnfinishedWork& work,
                             const std::string& program) {
  const std::string& logPath = work.log;
  platform::Platform& platform = run.platform;
  std::string contents;
  std::uint32_t length = 0;
  std::vector<install::LogEntry> entries;
  InstalledParts parts;
  if (install::ReadWholeFile(platform.files, logPath, contents, length) != st::kOk ||
      !install::ParseLog(contents, entries) || !ReadInstalledParts(entries, parts)) {
    // The log went last but one: the scenery folder it made may be left,
    // empty, and the pointer.
    if (!work.folder.empty()) {
      std::string link;
      if (platform.files.FindLink(work.folder, link) == st::kOk && link.empty()) {
        platform.files.RemoveFolder(work.folder);  // only ever an empty one
      }
    }
    install::ClearUnfinished(platform.registry);
    return UninstallEnd::kRemoved;
  }
  install::TargetFields target;
  target.SimFolder = parts.simFolder;
  target.InstallFolder = parts.installFolder;
  install::PrepareSceneryEntry(target);
  return RemoveParts(run, target, logPath, parts, program, true);
}

}  // namespace tolmarin::uninstall
