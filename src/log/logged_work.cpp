#include "log/logged_work.h"

#include <utility>

#include "files/checked_files.h"
#include "files/digest.h"
#include "files/file_helpers.h"
#include "log/dropped_flush.h"
#include "log/patch_file.h"
#include "platform/letter_case.h"
#include "registry/registry_access.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using platform::Status;

// ERROR_NOT_SAME_DEVICE: a move to another drive.
constexpr Status kNotSameDevice = 17;

// The calls one after the other, each only once the one before succeeded:
// the first failure, or kOk when every call succeeded.
template <typename... Calls>
Status InTurn(const Calls&... calls) {
  Status status = st::kOk;
  static_cast<void>((((status = calls()) == st::kOk) && ...));
  return status;
}

char DriveOf(const std::string& path) {
  return static_cast<char>(platform::AsciiUpper(path.substr(0, 1))[0]);
}

}  // namespace

LoggedWork::LoggedWork(platform::System& platform, std::unique_ptr<LogWriter> log,
                       std::string backupParent)
    : platform_(platform), log_(std::move(log)), backupParent_(std::move(backupParent)) {}

Status LoggedWork::Log(LogKind kind, std::vector<std::string> fields) {
  return log_->Append(LogEntry{kind, std::move(fields)});
}

Status LoggedWork::LogAhead(LogKind kind, std::vector<std::string> fields) {
  return InTurn([&] { return Log(kind, std::move(fields)); }, [&] { return log_->Flush(); });
}

bool LoggedWork::InMadeFolder(const std::string& path) const {
  std::string folder = platform::AsciiUpper(path);
  for (std::size_t cut = folder.rfind('\\'); cut != std::string::npos && cut > 0;
       cut = folder.rfind('\\')) {
    folder.resize(cut);
    if (madeFolders_.count(folder) != 0) return true;
  }
  return false;
}

void LoggedWork::FolderMadeByWork(const std::string& folder) {
  madeFolders_.insert(platform::AsciiUpper(folder));
}

Status LoggedWork::MakeFolder(const std::string& path, platform::Access access) {
  platform::FileSystem& files = platform_.files;
  bool there = false;
  std::uint32_t attributes = 0;
  // A look that fails says nothing: no line names a folder that may be there.
  if (Status status = files::LookUp(files, path, there, attributes); status != st::kOk) {
    return status;
  }
  if (there) {
    // A folder that is there is written into, but never through a link.
    std::unique_ptr<platform::FileEntry> folder;
    return files::OpenWhereNamed(files, path, folder);
  }
  const bool inMade = InMadeFolder(path);
  if (Status status = inMade ? Log(LogKind::kFolder, {path}) : LogAhead(LogKind::kFolder, {path});
      status != st::kOk) {
    return status;
  }
  const Status made = files::CreateFolderAt(files, path, access);
  if (made == st::kAlreadyExists || made == st::kFileExists) {
    // Something came there since it was looked at: not the work's to remove.
    if (Status status = LogAhead(LogKind::kUnmade, {path}); status != st::kOk) return status;
  }
  if (made == st::kOk) madeFolders_.insert(platform::AsciiUpper(path));
  return made;
}

// The work's own backup folder, which only administrators may change: what
// is kept there comes back over the user's files.
Status LoggedWork::BackupFolder(std::string& folder) {
  while (backupFolder_.empty()) {
    const std::string name =
        backupParent_ + "\\" + files::UnguessableName(platform_.random, "tolmarin-", ".bak");
    if (Status status = LogAhead(LogKind::kFolder, {name}); status != st::kOk) return status;
    backupFolders_.push_back(name);
    // Kept open: what goes into it goes into that folder object.
    const Status made = files::CreateFolderAt(platform_.files, name, platform::Access::kPrivate,
                                              &backupFolderEntry_);
    if (made == st::kOk) {
      backupFolder_ = name;
      madeFolders_.insert(platform::AsciiUpper(name));
    } else if (made != st::kAlreadyExists && made != st::kFileExists) {
      return made;
    } else if (Status status = LogAhead(LogKind::kUnmade, {name}); status != st::kOk) {
      return status;
    }
  }
  folder = backupFolder_;
  return st::kOk;
}

Status LoggedWork::NextBackup(std::string& backup) {
  std::string folder;
  if (Status status = BackupFolder(folder); status != st::kOk) return status;
  backup = folder + "\\" + std::to_string(backups_.size() + 1);
  backups_.push_back(backup);
  return st::kOk;
}

// A copy of the file is kept in the backup folder, on the disk before the
// line that says it is complete; the file itself stays. A file already kept
// aside by this work (a step that is tried again) keeps its first copy.
Status LoggedWork::CopyAside(const std::string& path, std::uint32_t attributes) {
  const std::string key = platform::AsciiUpper(path);
  if (auto kept = copiedAside_.find(key);
      kept != copiedAside_.end() && files::PlainFileExists(platform_.files, kept->second)) {
    return st::kOk;
  }
  std::string backup;
  if (Status status = NextBackup(backup); status != st::kOk) return status;
  // On the disk before the backup is: a backup nothing names would stay.
  if (Status status = LogAhead(LogKind::kCopy, {path, backup, AttributesText(attributes)});
      status != st::kOk) {
    return status;
  }
  // The digest of exactly the bytes the backup got: it comes back only
  // while it still holds them.
  std::string digest;
  const Status kept = InTurn(
      [&] {
        return files::CopyToNewFile(platform_.files, path, backup, attributes, true,
                                    platform::Access::kInherited, nullptr, &digest);
      },
      [&] {
        return Log(LogKind::kCopied, {path, backup, digest});
      });
  if (kept == st::kOk) copiedAside_[key] = backup;
  return kept;
}

// The file goes into the backup folder, by a move where it can (nothing is
// copied), by a copy from another drive.
Status LoggedWork::PutAside(const std::string& path, std::uint32_t attributes) {
  platform::FileSystem& files = platform_.files;
  std::string backup;
  if (Status status = NextBackup(backup); status != st::kOk) return status;
  // The bytes it has now, which the backup is to hold; the move does not
  // read them.
  std::string digest;
  if (Status status = files::DigestOfFileAt(files, path, digest); status != st::kOk) {
    return status;
  }
  std::vector<std::string> fields = {path, backup, AttributesText(attributes), digest};
  if (Status status = FlushDropped() == DroppedFlush::kMoveLine
                          ? Log(LogKind::kMove, std::move(fields))
                          : LogAhead(LogKind::kMove, std::move(fields));
      status != st::kOk) {
    return status;
  }
  std::unique_ptr<platform::FileEntry> file;
  if (Status status = files::OpenWhereNamed(files, path, file); status != st::kOk) return status;
  const Status moved = file->MoveInto(*backupFolderEntry_, files::NameOf(backup), false);
  if (moved != kNotSameDevice) return moved;
  if (Status status = CopyAside(path, attributes); status != st::kOk) return status;
  if ((attributes & platform::attr::kReadOnly) != 0) {
    if (Status status = file->SetAttributes(platform::attr::kNormal); status != st::kOk) {
      return status;
    }
  }
  return file->Delete();
}

Status LoggedWork::CopyIn(const std::string& from, const std::string& to, bool existing) {
  platform::FileSystem& files = platform_.files;
  const std::string key = platform::AsciiUpper(to);
  const auto copy = [&] {
    return files::CopyToNewFile(files, from, to, platform::attr::kNormal, false);
  };
  if (made_.count(key) != 0) {
    // This work's own copy, made by a try before: made again, once its
    // flush no longer holds it open.
    WaitForCopiesFlush();
    const Status deleted = files::DeleteFileAt(files, to);
    if (deleted != st::kOk && deleted != st::kFileNotFound) return deleted;
    return InTurn(copy, [&] { return Copied(to); });
  }
  std::uint32_t attributes = 0;
  if (existing) {
    const Status looked = files.GetAttributes(to, attributes);
    if (looked == st::kFileNotFound) {
      existing = false;  // gone since the folder was looked at (or put aside by a try before)
    } else if (looked != st::kOk) {
      return looked;
    }
  }
  // A file made outside the folders the work made has its line on the disk
  // first; the copies' data is flushed before the commit (FlushCopies).
  const bool inMade = InMadeFolder(to);
  const auto logFile = [&] {
    return inMade ? Log(LogKind::kFile, {to}) : LogAhead(LogKind::kFile, {to});
  };
  if (!existing) {
    if (Status status = logFile(); status != st::kOk) return status;
    const Status copied = copy();
    if (copied == st::kOk) {
      made_.insert(key);
      return Copied(to);
    }
    if (copied != st::kFileExists && copied != st::kAlreadyExists) return copied;
    // Something came there since the folder was looked at: not ours.
    if (Status status = LogAhead(LogKind::kUnmade, {to}); status != st::kOk) return status;
    const Status looked = files.GetAttributes(to, attributes);
    // A name that is taken but leads nowhere is a link to nothing.
    if (looked == st::kFileNotFound || looked == st::kPathNotFound) return files::kThroughLink;
    if (looked != st::kOk) return looked;
  }
  if ((attributes & platform::attr::kDirectory) != 0) return st::kAccessDenied;
  if (Status status = InTurn([&] { return PutAside(to, attributes); }, logFile, copy);
      status != st::kOk) {
    return status;
  }
  made_.insert(key);
  return Copied(to);
}

Status LoggedWork::Copied(const std::string& path) {
  platform::FileStamp stamp;
  if (Status status = LogStamp(path, stamp); status != st::kOk) return status;
  StartFlushOf(path, stamp.size);
  return st::kOk;
}

// On a drive whose volume the system cannot flush (under Wine, or without
// administrator rights) a large copy's flush starts as soon as it is made
// and goes on beside the next copies, and the commit waits for them once;
// small copies are flushed together at the commit, since a flush each while
// the copy goes on makes the disk commit its journal for every one. On a
// drive whose volume can be flushed, the commit flushes the volume. The
// first copy to a drive finds out which by flushing the volume, while there
// is little to flush.
void LoggedWork::StartFlushOf(const std::string& path, std::uint64_t size) {
  constexpr std::uint64_t kFlushedEarlyBytes = std::uint64_t{256} * 1024;
  platform::FileSystem& files = platform_.files;
  const auto [drive, first] = volumeFlushes_.try_emplace(DriveOf(path), false);
  if (first) drive->second = files.FlushVolume(path) == st::kOk;
  if (!drive->second && size >= kFlushedEarlyBytes) {
    if (copiesFlush_ == nullptr) copiesFlush_ = files.StartBackgroundFlush();
    if (files::FlushSoonAt(files, *copiesFlush_, path) == st::kOk) return;
  }
  unflushed_.push_back(path);  // flushed at the commit, which names what fails
}

void LoggedWork::WaitForCopiesFlush() {
  if (copiesFlush_ == nullptr) return;
  const Status flushed = copiesFlush_->Wait();
  if (copiesFlushFailure_ == st::kOk) copiesFlushFailure_ = flushed;
}

// Read once the new file is closed: a system may set its time as it closes.
Status LoggedWork::LogStamp(const std::string& path, platform::FileStamp& stamp) {
  return InTurn([&] { return files::StampAt(platform_.files, path, stamp); },
                [&] {
                  std::vector<std::string> fields = StampFields(stamp);
                  fields.insert(fields.begin(), path);
                  return Log(LogKind::kStamp, std::move(fields));
                });
}

// A step tried again finds the file as the try before left it: its
// attributes are the ones it had when this work first saw it.
std::uint32_t LoggedWork::FirstAttributes(const std::string& path, std::uint32_t now) {
  return firstAttributes_.emplace(platform::AsciiUpper(path), now).first->second;
}

Status LoggedWork::ReplaceContents(const std::string& target, const std::string& bytes) {
  // A copy of this work's own is replaced once its flush no longer holds it.
  if (made_.count(platform::AsciiUpper(target)) != 0) WaitForCopiesFlush();
  std::unique_ptr<platform::BinaryFile> fresh;
  std::string name;
  const Status status = ReplaceContentsVia(target, bytes, fresh, name);
  // A step that failed leaves nothing beside the file; it is tried afresh.
  // (Its name is in the log, so the undo finds it if it stays.)
  if (status != st::kOk && fresh != nullptr) {
    platform::IgnoreResult(files::DeleteIfStillAt(platform_.files, *fresh, name));
  }
  return status;
}

Status LoggedWork::ReplaceContentsVia(const std::string& target, const std::string& bytes,
                                      std::unique_ptr<platform::BinaryFile>& fresh,
                                      std::string& name) {
  platform::FileSystem& files = platform_.files;
  std::uint32_t attributes = 0;
  if (Status status = files.GetAttributes(target, attributes); status != st::kOk) return status;
  attributes = FirstAttributes(target, attributes);
  return InTurn([&] { return PrepareReplacement(target, attributes, name); },
                [&] { return files::WriteNewFile(files, name, bytes, &fresh); },
                [&] { return TakePlace(*fresh, target, attributes); });
}

Status LoggedWork::PrepareReplacement(const std::string& target, std::uint32_t attributes,
                                      std::string& name) {
  // With the lines of the copy kept aside: on the disk before the new file
  // is made, and so before it takes the target's place.
  return InTurn([&] { return CopyAside(target, attributes); },
                [&] {
                  name = files::FolderOf(target) + "\\" +
                         files::UnguessableName(platform_.random, "tolmarin-", ".new");
                  return LogAhead(LogKind::kFile, {name});
                });
}

// The new file, complete and on the disk, takes the target's place in one
// step; a read-only target is made writable for it first, and the new file
// gets the target's attributes after.
Status LoggedWork::TakePlace(platform::BinaryFile& fresh, const std::string& target,
                             std::uint32_t attributes) {
  platform::FileSystem& files = platform_.files;
  const bool readOnly = (attributes & platform::attr::kReadOnly) != 0;
  return InTurn(
      [&] {
        return readOnly ? files::SetAttributesAt(files, target, platform::attr::kNormal)
                        : Status{st::kOk};
      },
      [&] { return files::MoveEntryTo(files, fresh, target, true); },
      [&] { return fresh.SetAttributes(attributes); });
}

Status LoggedWork::PatchInPlace(const std::string& target, const std::string& patch,
                                std::uint32_t offset) {
  if (made_.count(platform::AsciiUpper(target)) != 0) WaitForCopiesFlush();
  std::unique_ptr<platform::BinaryFile> fresh;
  std::string name;
  const Status status = PatchVia(target, patch, offset, fresh, name);
  if (status != st::kOk && fresh != nullptr) {
    // Logged: the undo finds it if it stays.
    platform::IgnoreResult(files::DeleteIfStillAt(platform_.files, *fresh, name));
  }
  return status;
}

Status LoggedWork::PatchVia(const std::string& target, const std::string& patch,
                            std::uint32_t offset, std::unique_ptr<platform::BinaryFile>& fresh,
                            std::string& name) {
  platform::FileSystem& files = platform_.files;
  bool targetThere = false;
  bool patchThere = false;
  std::uint32_t attributes = 0;
  std::uint32_t patchAttributes = 0;
  if (Status status =
          InTurn([&] { return files::LookUp(files, target, targetThere, attributes); },
                 [&] { return files::LookUp(files, patch, patchThere, patchAttributes); });
      status != st::kOk) {
    return status;
  }
  // Without either file there is nothing to patch, as there always was.
  if (!targetThere || !patchThere ||
      ((attributes | patchAttributes) & platform::attr::kDirectory) != 0) {
    return st::kOk;
  }
  attributes = FirstAttributes(target, attributes);
  // The simulator's file, then the patch over it from `offset` on, in a new
  // file beside it; written through its handle, and on the disk before it
  // takes the file's place. Then what the patched bytes are, so that an
  // uninstall can tell whether they are still the patch before it puts the
  // file's own bytes back.
  std::string bytes;
  std::uint32_t length = 0;
  return InTurn(
      [&] { return PrepareReplacement(target, attributes, name); },
      [&] {
        return files::CopyToNewFile(files, target, name, platform::attr::kNormal, false,
                                    platform::Access::kInherited, &fresh);
      },
      [&] { return PatchOpenFile(files, patch, *fresh, offset); },
      [&] {
        return FlushDropped() == DroppedFlush::kPatchedCopy ? Status{st::kOk} : fresh->Flush();
      },
      [&] { return TakePlace(*fresh, target, attributes); },
      [&] { return files::ReadWholeFile(files, patch, bytes, length); },
      [&] {
        return Log(LogKind::kPatched, {target, std::to_string(offset), std::to_string(bytes.size()),
                                       files::Sha256Hex(bytes)});
      });
}

Status LoggedWork::SetValue(const std::string& key, const std::string& name, std::uint32_t type,
                            const std::string& bytes) {
  std::size_t failed = 0;
  return SetValues({RegistryValue{key, name, type, bytes}}, failed);
}

Status LoggedWork::SetValues(const std::vector<RegistryValue>& values, std::size_t& failed) {
  platform::Registry& registry = platform_.registry;
  std::set<std::string> logged;  // key levels named already, upper case
  for (const RegistryValue& value : values) {
    // Every level that is missing is logged, from the top down, so that
    // undoing goes from the deepest up.
    const std::string& key = value.key;
    for (std::size_t at = key.find('\\');; at = key.find('\\', at + 1)) {
      const std::string level = at == std::string::npos ? key : key.substr(0, at);
      if (!registry::RegKeyExists(registry, platform::kHkeyLocalMachine, level) &&
          logged.insert(platform::AsciiUpper(level)).second) {
        if (Status status = Log(LogKind::kKey, {level}); status != st::kOk) return status;
      }
      if (at == std::string::npos) break;
    }
    OldValue old;
    old.present = registry::RegReadValue(registry, platform::kHkeyLocalMachine, key, value.name,
                                         old.type, old.bytes);
    if (Status status = Log(LogKind::kValue, {key, value.name, EncodeOldValue(old)});
        status != st::kOk) {
      return status;
    }
  }
  // The registry goes to the disk on its own schedule: the old values are
  // on the disk first.
  if (Status status = log_->Flush(); status != st::kOk) return status;
  for (failed = 0; failed < values.size(); ++failed) {
    const RegistryValue& value = values[failed];
    if (!registry::RegWriteValue(registry, platform::kHkeyLocalMachine, value.key, value.name,
                                 value.type, value.bytes)) {
      return st::kAccessDenied;
    }
  }
  return st::kOk;
}

Status LoggedWork::SetString(const std::string& key, const std::string& name,
                             const std::string& text) {
  return SetValue(key, name, platform::kRegSz, text);
}

Status LoggedWork::Flush() { return log_->Flush(); }

Status LoggedWork::FlushCopies() {
  platform::FileSystem& files = platform_.files;
  WaitForCopiesFlush();
  if (Status failed = std::exchange(copiesFlushFailure_, st::kOk); failed != st::kOk) {
    return failed;
  }
  std::map<char, std::vector<std::string>> byDrive;
  for (const std::string& path : unflushed_) byDrive[DriveOf(path)].push_back(path);
  for (const auto& [drive, paths] : byDrive) {
    // Wine cannot flush a volume (ERROR_INVALID_FUNCTION), nor can a user
    // without administrator rights.
    if (files.FlushVolume(paths.front()) == st::kOk) continue;
    if (Status status = files::FlushFilesAt(files, paths); status != st::kOk) return status;
  }
  unflushed_.clear();
  return st::kOk;
}

Status LoggedWork::Commit() {
  // What the commit says is done is on the disk before it: the copies'
  // data, and the registry's values. (A test may plant the copies' wait
  // after the commit line's flush.)
  const bool copiesLate = FlushDropped() == DroppedFlush::kCopiesAfterCommit;
  const auto copiesIf = [&](bool now) { return now ? FlushCopies() : Status{st::kOk}; };
  return InTurn([&] { return copiesIf(!copiesLate); },
                [&] { return platform_.registry.FlushKey(platform::kHkeyLocalMachine); },
                [&] { return Log(LogKind::kCommit, {}); }, [&] { return log_->Flush(); },
                [&] { return copiesIf(copiesLate); }, [&] { return log_->Close(); });
}

}  // namespace tolmarin::log
