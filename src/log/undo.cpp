#include "log/undo.h"

#include <map>
#include <set>

#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "log/logged_work.h"
#include "log/put_back.h"
#include "platform/letter_case.h"
#include "registry/registry_access.h"
#include "work/file_step.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using files::IsMissing;
using platform::Status;

std::string Upper(const std::string& path) { return platform::AsciiUpper(path); }

class Undoer {
 public:
  Undoer(platform::System& platform, work::FailureQuestion& question, UndoReport& report)
      : platform_(platform), question_(question), files_(platform.files), report_(report) {}

  // A step the user is asked about when it fails; false, with the failure
  // named, when it still fails.
  bool Step(const std::function<Status()>& step, UndoTrouble failed, const std::string& what,
            const std::string& backup = {}) {
    const work::StepResult result = work::RunFileStep(question_, step);
    if (result.end == work::StepEnd::kDone) return true;
    if (result.status == files::kBackupChanged) {
      report_.lines.push_back({UndoTrouble::kBackupChanged, what, result.status, backup});
      return false;
    }
    report_.lines.push_back({failed, what, result.status, backup});
    return false;
  }

  // A file the work made goes; never through a link, and a link found at
  // its name is not ours.
  void DeleteMade(const std::string& path) {
    std::uint32_t attributes = 0;
    const Status looked = files_.GetAttributes(path, attributes);
    if (IsMissing(looked) ||
        (looked == st::kOk && (attributes & platform::attr::kDirectory) != 0)) {
      return;
    }
    Step(
        [&] {
          const Status deleted = files::DeleteFileAt(files_, path);
          return IsMissing(deleted) ? st::kOk : deleted;
        },
        UndoTrouble::kNotDeleted, path);
  }

  // A file moved aside comes back to its place, while its backup holds what
  // was moved (`digest`; empty in the line of an earlier build).
  bool MoveBack(const std::string& path, const std::string& backup, std::uint32_t attributes,
                const std::string& digest) {
    if (!files::PlainFileExists(files_, backup)) return true;  // never moved, or back already
    return Step([&] { return log::MoveBack(files_, path, backup, attributes, digest); },
                UndoTrouble::kNotPutBack, path, backup);
  }

  // A file changed after a copy of it was kept gets the copy's bytes back.
  // One that holds them still (the change never came: a full disk stops a
  // replacement before it takes the file's place) is not copied over, which
  // the same full disk would refuse; only its attributes come back.
  bool CopyBack(const std::string& path, const std::string& backup, std::uint32_t attributes,
                const std::string& digest) {
    if (!files::PlainFileExists(files_, backup)) return true;  // put back already, its copy dropped
    if (SameBytes(path, backup)) {
      return Step(
          [&] {
            std::uint32_t now = 0;
            const Status looked = files_.GetAttributes(path, now);
            if (looked != st::kOk || now == attributes) return looked;
            return files::SetAttributesAt(files_, path, attributes);
          },
          UndoTrouble::kNotPutBack, path, backup);
    }
    return Step([&] { return log::CopyBack(platform_, path, backup, attributes, digest); },
                UndoTrouble::kNotPutBack, path, backup);
  }

  void PutValueBack(const std::string& key, const std::string& name, const std::string& encoded) {
    OldValue old;
    if (!DecodeOldValue(encoded, old)) return;
    platform::Registry& registry = platform_.registry;
    // A value that holds its old contents (the change never came) is left.
    OldValue now;
    now.present = registry::RegReadValue(registry, platform::kHkeyLocalMachine, key, name, now.type,
                                         now.bytes);
    if (now == old) return;
    const bool done =
        old.present ? registry::RegWriteValue(registry, platform::kHkeyLocalMachine, key, name,
                                              old.type, old.bytes)
                    : registry::RegDeleteValue(registry, platform::kHkeyLocalMachine, key, name);
    if (!done) {
      report_.lines.push_back({UndoTrouble::kValueNotPutBack, name, st::kOk, key});
    }
  }

  void DropBackup(const std::string& backup) {
    if (!files::PlainFileExists(files_, backup)) return;
    // A backup that stays keeps its folder from going, which is told.
    platform::IgnoreResult(files::DeleteFileAt(files_, backup));
  }

  // A folder the work made goes, with what is left in it: everything in it
  // came after it (a file made there may have reached the disk before the
  // line that named it), but never through a link. One that holds a backup
  // that could not be put back goes only when nothing is left in it; while
  // it holds one, trying again changes nothing, so nobody is asked.
  void RemoveMadeFolder(const std::string& folder, bool whole) {
    std::uint32_t attributes = 0;
    if (files_.GetAttributes(folder, attributes) != st::kOk ||
        (attributes & platform::attr::kDirectory) == 0) {
      return;
    }
    if (!whole) {
      if (const Status removed = files::RemoveFolderAt(files_, folder);
          removed != st::kOk && !IsMissing(removed)) {
        report_.lines.push_back({UndoTrouble::kFolderNotRemoved, folder, removed});
      }
      return;
    }
    Step(
        [&] {
          const Status removed = whole ? files::RemoveFolderTree(files_, folder)
                                       : files::RemoveFolderAt(files_, folder);
          return IsMissing(removed) ? st::kOk : removed;
        },
        UndoTrouble::kFolderNotRemoved, folder);
  }

 private:
  // Whether the two files hold the same bytes, as far as they can be read.
  bool SameBytes(const std::string& path, const std::string& backup) {
    constexpr std::uint32_t kMostCompared = 64u << 20;
    std::string now;
    std::string kept;
    std::uint32_t nowLength = 0;
    std::uint32_t keptLength = 0;
    return files::ReadWholeFile(files_, path, now, nowLength, kMostCompared) == st::kOk &&
           files::ReadWholeFile(files_, backup, kept, keptLength, kMostCompared) == st::kOk &&
           nowLength == keptLength && nowLength <= kMostCompared && now == kept;
  }

  platform::System& platform_;
  work::FailureQuestion& question_;
  platform::FileSystem& files_;
  UndoReport& report_;
};

}  // namespace

std::size_t LastWorkBegins(const std::vector<LogEntry>& entries) {
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (entries[i].kind == LogKind::kBegin) return i;
  }
  return entries.size();
}

bool WorkCommitted(const std::vector<LogEntry>& entries, std::size_t begin) {
  for (std::size_t i = begin + 1; i < entries.size(); ++i) {
    if (entries[i].kind == LogKind::kBegin) break;
    if (entries[i].kind == LogKind::kCommit) return true;
  }
  return false;
}

bool WorkUndone(const std::vector<LogEntry>& entries, std::size_t begin) {
  for (std::size_t i = begin + 1; i < entries.size(); ++i) {
    if (entries[i].kind == LogKind::kBegin) break;
    if (entries[i].kind == LogKind::kUndone) return true;
  }
  return false;
}

namespace {

// One work's lines of the log, from its "begin" line to the next one or the
// end, and what the undo of them learns on the way.
class WorkUndo {
 public:
  WorkUndo(platform::System& platform, work::FailureQuestion& question,
           const std::vector<LogEntry>& entries, std::size_t begin, UndoReport& report)
      : platform_(platform), entries_(entries), begin_(begin), undo_(platform, question, report) {
    end_ = begin + 1;
    while (end_ < entries.size() && entries[end_].kind != LogKind::kBegin) ++end_;
  }

  // What the backups are: the attributes of each copy kept, and the backup
  // of each file moved aside.
  void ReadBackups() {
    for (std::size_t i = begin_ + 1; i < end_; ++i) {
      const LogEntry& entry = entries_[i];
      if (entry.kind == LogKind::kCopy) {
        copyAttributes_[Upper(entry.fields[1])] = AttributesOf(entry.fields[2]);
      }
      if (entry.kind == LogKind::kMove) movedAside_[Upper(entry.fields[0])] = entry.fields[1];
    }
  }

  // Files and values, the last change first.
  void UndoFilesAndValues() {
    std::set<std::string> unmade;
    for (std::size_t i = end_; i-- > begin_ + 1;) {
      const LogEntry& entry = entries_[i];
      const auto& f = entry.fields;
      switch (entry.kind) {
        case LogKind::kUnmade:
          unmade.insert(Upper(f[0]));
          unmadeFolders_.insert(Upper(f[0]));
          break;
        case LogKind::kFile:
          if (unmade.erase(Upper(f[0])) == 0 && !UsersOwn(f[0])) undo_.DeleteMade(f[0]);
          touched_.push_back(f[0]);
          break;
        case LogKind::kMove:
          if (!undo_.MoveBack(f[0], f[1], AttributesOf(f[2]), f.size() > 3 ? f[3] : "")) {
            keep_.insert(Upper(f[1]));
          }
          touched_.push_back(f[0]);
          touched_.push_back(f[1]);
          break;
        case LogKind::kCopied:
          if (!undo_.CopyBack(f[0], f[1], copyAttributes_[Upper(f[1])], f.size() > 2 ? f[2] : "")) {
            keep_.insert(Upper(f[1]));
          }
          touched_.push_back(f[0]);
          break;
        case LogKind::kValue:
          undo_.PutValueBack(f[0], f[1], f[2]);
          break;
        default:
          break;
      }
    }
  }

  // The backups of what was put back; those of what could not be stay.
  void DropBackups() {
    for (std::size_t i = begin_ + 1; i < end_; ++i) {
      const LogEntry& entry = entries_[i];
      if ((entry.kind == LogKind::kCopy || entry.kind == LogKind::kMove) &&
          keep_.count(Upper(entry.fields[1])) == 0) {
        undo_.DropBackup(entry.fields[1]);
      }
    }
  }

  // The folders and keys the work made, which are empty only by now.
  void RemoveFoldersAndKeys() {
    for (std::size_t i = end_; i-- > begin_ + 1;) {
      const LogEntry& entry = entries_[i];
      if (entry.kind == LogKind::kFolder && unmadeFolders_.count(Upper(entry.fields[0])) == 0) {
        undo_.RemoveMadeFolder(entry.fields[0], keep_.empty());
        touched_.push_back(entry.fields[0]);
      }
      if (entry.kind == LogKind::kKey) {
        registry::RegDeleteEmptyKey(platform_.registry, platform::kHkeyLocalMachine,
                                    entry.fields[0]);
      }
    }
  }

  // The undo is on the disk before anything says it is done.
  void Flush(UndoReport& report) {
    if (Status flushed = files::FlushFoldersOf(platform_.files, touched_); flushed != st::kOk) {
      report.lines.push_back({UndoTrouble::kNotOnDisk, files::FolderOf(touched_.front()), flushed});
    }
  }

 private:
  // A file that was to be moved aside before the work's own took its place
  // is the user's while its backup is missing: never moved (a power cut
  // kept the line but not the move), or moved back by an undo before.
  bool UsersOwn(const std::string& path) const {
    const auto moved = movedAside_.find(Upper(path));
    return moved != movedAside_.end() && !files::PlainFileExists(platform_.files, moved->second);
  }

  platform::System& platform_;
  const std::vector<LogEntry>& entries_;
  std::size_t begin_;
  std::size_t end_;
  Undoer undo_;
  std::map<std::string, std::uint32_t> copyAttributes_;  // by backup
  std::map<std::string, std::string> movedAside_;        // file: its backup, both upper case
  std::set<std::string> unmadeFolders_;  // named by a folder line, made by someone else
  std::set<std::string> keep_;           // backups of what could not be put back
  std::vector<std::string> touched_;     // what the undo changed, for the flush at its end
};

}  // namespace

void UndoWork(platform::System& platform, work::FailureQuestion& question,
              const std::vector<LogEntry>& entries, std::size_t begin, UndoReport& report) {
  WorkUndo work(platform, question, entries, begin, report);
  work.ReadBackups();
  work.UndoFilesAndValues();
  work.DropBackups();
  work.RemoveFoldersAndKeys();
  work.Flush(report);
}

bool DropBackups(platform::System& platform, const std::vector<LogEntry>& entries,
                 std::size_t begin, bool keepReplaced) {
  platform::FileSystem& files = platform.files;
  std::size_t end = begin + 1;
  while (end < entries.size() && entries[end].kind != LogKind::kBegin) ++end;
  std::set<std::string> replaced;  // backups whose original was changed
  for (std::size_t i = begin + 1; i < end; ++i) {
    const LogEntry& entry = entries[i];
    if (entry.kind == LogKind::kMove) replaced.insert(Upper(entry.fields[1]));
    if (entry.kind == LogKind::kCopied) replaced.insert(Upper(entry.fields[1]));
  }
  bool kept = false;
  bool dropped = true;
  std::set<std::string> folders;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const LogEntry& entry = entries[i];
    if (entry.kind != LogKind::kCopy && entry.kind != LogKind::kMove) continue;
    const std::string& backup = entry.fields[1];
    // The backup of a file the install replaced is the user's own file: it
    // stays for the uninstall, whatever a look at it says now.
    if (keepReplaced && replaced.count(Upper(backup)) != 0) {
      kept = true;
      continue;
    }
    folders.insert(backup.substr(0, backup.find_last_of('\\')));
    bool there = false;
    std::uint32_t attributes = 0;
    if (files::LookUp(files, backup, there, attributes) != st::kOk) {
      dropped = false;
      continue;
    }
    if (!there) continue;
    const Status deleted = files::DeleteFileAt(files, backup);
    if (deleted != st::kOk && !IsMissing(deleted)) dropped = false;
  }
  if (kept || !dropped) return dropped;
  for (const std::string& folder : folders) {
    const Status removed = files::RemoveFolderAt(files, folder);
    if (removed != st::kOk && !IsMissing(removed)) dropped = false;
  }
  return dropped;
}

}  // namespace tolmarin::log
