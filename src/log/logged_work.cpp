#include "log/logged_work.h"

#include "files/digest.h"
#include "files/file_helpers.h"
#include "log/patch_file.h"
#include "platform/letter_case.h"
#include "registry/registry_access.h"

namespace tolmarin::log {

namespace {

namespace st = platform::status;
using platform::Status;

// ERROR_NOT_SAME_DEVICE: a move to another drive.
constexpr Status kNotSameDevice = 17;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

LoggedWork::LoggedWork(platform::Platform& platform, std::unique_ptr<LogWriter> log,
                       std::string backupParent)
    : platform_(platform), log_(std::move(log)), backupParent_(std::move(backupParent)) {}

Status LoggedWork::Log(LogKind kind, std::vector<std::string> fields) {
  return log_->Append(LogEntry{kind, std::move(fields)});
}

Status LoggedWork::MakeFolder(const std::string& path) {
  if (files::EntryExists(platform_.files, path)) {
    // A folder that is there is written into, but never through a link.
    std::string link;
    if (Status status = platform_.files.FindLink(path, link); status != st::kOk) return status;
    return link.empty() ? st::kOk : files::kThroughLink;
  }
  if (Status status = Log(LogKind::kFolder, {path}); status != st::kOk) return status;
  return platform_.files.CreateFolder(path);
}

Status LoggedWork::BackupFolder(std::string& folder) {
  while (backupFolder_.empty()) {
    const std::string name =
        backupParent_ + "\\" + files::UnguessableName(platform_.random, "tolmarin-", ".bak");
    if (Status status = Log(LogKind::kFolder, {name}); status != st::kOk) return status;
    const Status made = platform_.files.CreateFolder(name);
    if (made == st::kOk) {
      backupFolder_ = name;
    } else if (made != st::kAlreadyExists && made != st::kFileExists) {
      return made;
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

// A copy of the file is kept in the backup folder; the file itself stays.
// A file already kept aside by this work (a step that is tried again) keeps
// its first copy.
Status LoggedWork::CopyAside(const std::string& path, std::uint32_t attributes) {
  const std::string key = platform::AsciiUpper(path);
  if (auto kept = copiedAside_.find(key);
      kept != copiedAside_.end() && files::PlainFileExists(platform_.files, kept->second)) {
    return st::kOk;
  }
  std::string backup;
  if (Status status = NextBackup(backup); status != st::kOk) return status;
  if (Status status = Log(LogKind::kCopy, {path, backup, AttributesText(attributes)});
      status != st::kOk) {
    return status;
  }
  if (Status status = platform_.files.CopyFileNew(path, backup); status != st::kOk) return status;
  if (Status status = Log(LogKind::kCopied, {path, backup}); status != st::kOk) return status;
  copiedAside_[key] = backup;
  return st::kOk;
}

// The file goes into the backup folder, by a move where it can (nothing is
// copied), by a copy from another drive.
Status LoggedWork::PutAside(const std::string& path, std::uint32_t attributes) {
  std::string backup;
  if (Status status = NextBackup(backup); status != st::kOk) return status;
  if (Status status = Log(LogKind::kMove, {path, backup, AttributesText(attributes)});
      status != st::kOk) {
    return status;
  }
  const Status moved = platform_.files.MoveFile(path, backup);
  if (moved != kNotSameDevice) return moved;
  if (Status status = CopyAside(path, attributes); status != st::kOk) return status;
  if ((attributes & platform::attr::kReadOnly) != 0) {
    if (Status status = platform_.files.SetAttributes(path, platform::attr::kNormal);
        status != st::kOk) {
      return status;
    }
  }
  return platform_.files.DeleteFile(path);
}

Status LoggedWork::CopyIn(const std::string& from, const std::string& to, bool existing) {
  platform::FileSystem& files = platform_.files;
  const std::string key = platform::AsciiUpper(to);
  if (made_.count(key) != 0) {
    if (Status status = files.CopyFile(from, to); status != st::kOk) return status;
    return files.SetAttributes(to, platform::attr::kNormal);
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
  if (!existing) {
    if (Status status = Log(LogKind::kFile, {to}); status != st::kOk) return status;
    const Status copied = files.CopyFileNew(from, to);
    if (copied == st::kOk) {
      made_.insert(key);
      return files.SetAttributes(to, platform::attr::kNormal);
    }
    if (copied != st::kFileExists && copied != st::kAlreadyExists) return copied;
    // Something came there since the folder was looked at: not ours.
    if (Status status = Log(LogKind::kUnmade, {to}); status != st::kOk) return status;
    const Status looked = files.GetAttributes(to, attributes);
    // A name that is taken but leads nowhere is a link to nothing.
    if (looked == st::kFileNotFound || looked == st::kPathNotFound) return files::kThroughLink;
    if (looked != st::kOk) return looked;
  }
  if ((attributes & platform::attr::kDirectory) != 0) return st::kAccessDenied;
  std::string link;
  if (Status status = files.FindLink(to, link); status != st::kOk) return status;
  if (!link.empty()) return files::kThroughLink;
  if (Status status = PutAside(to, attributes); status != st::kOk) return status;
  if (Status status = Log(LogKind::kFile, {to}); status != st::kOk) return status;
  if (Status status = files.CopyFileNew(from, to); status != st::kOk) return status;
  made_.insert(key);
  return files.SetAttributes(to, platform::attr::kNormal);
}

// A step tried again finds the file as the try before left it: its
// attributes are the ones it had when this work first saw it.
std::uint32_t LoggedWork::FirstAttributes(const std::string& path, std::uint32_t now) {
  return firstAttributes_.emplace(platform::AsciiUpper(path), now).first->second;
}

Status LoggedWork::ReplaceContents(const std::string& target, const std::string& bytes) {
  platform::FileSystem& files = platform_.files;
  std::string fresh;
  const Status status = ReplaceContentsVia(target, bytes, fresh);
  // A step that failed leaves nothing beside the file; it is tried afresh.
  // (Its name is in the log, so the undo finds it if it stays.)
  if (status != st::kOk && !fresh.empty()) platform::IgnoreResult(files.DeleteFile(fresh));
  return status;
}

Status LoggedWork::ReplaceContentsVia(const std::string& target, const std::string& bytes,
                                      std::string& fresh) {
  platform::FileSystem& files = platform_.files;
  std::uint32_t attributes = 0;
  if (Status status = files.GetAttributes(target, attributes); status != st::kOk) return status;
  attributes = FirstAttributes(target, attributes);
  std::string name;
  if (Status status = PrepareReplacement(target, attributes, name); status != st::kOk) {
    return status;
  }
  if (Status status = files::WriteNewFile(files, name, bytes); status != st::kOk) return status;
  fresh = name;
  return TakePlace(fresh, target, attributes);
}

Status LoggedWork::PrepareReplacement(const std::string& target, std::uint32_t attributes,
                                      std::string& name) {
  std::string link;
  if (Status status = platform_.files.FindLink(target, link); status != st::kOk) return status;
  if (!link.empty()) return files::kThroughLink;
  if (Status status = CopyAside(target, attributes); status != st::kOk) return status;
  name = FolderOf(target) + "\\" + files::UnguessableName(platform_.random, "tolmarin-", ".new");
  return Log(LogKind::kFile, {name});
}

Status LoggedWork::TakePlace(const std::string& fresh, const std::string& target,
                             std::uint32_t attributes) {
  platform::FileSystem& files = platform_.files;
  // A read-only file cannot be replaced; the attributes come back after.
  if ((attributes & platform::attr::kReadOnly) != 0) {
    if (Status status = files.SetAttributes(target, platform::attr::kNormal); status != st::kOk) {
      return status;
    }
  }
  if (Status status = files.ReplaceFile(fresh, target); status != st::kOk) return status;
  return files.SetAttributes(target, attributes);
}

Status LoggedWork::PatchInPlace(const std::string& target, const std::string& patch,
                                std::uint32_t offset) {
  std::string fresh;
  const Status status = PatchVia(target, patch, offset, fresh);
  if (status != st::kOk && !fresh.empty()) {
    platform::IgnoreResult(platform_.files.DeleteFile(fresh));  // logged: the undo finds it
  }
  return status;
}

Status LoggedWork::PatchVia(const std::string& target, const std::string& patch,
                            std::uint32_t offset, std::string& fresh) {
  platform::FileSystem& files = platform_.files;
  bool targetThere = false;
  bool patchThere = false;
  std::uint32_t attributes = 0;
  std::uint32_t patchAttributes = 0;
  if (Status status = files::LookUp(files, target, targetThere, attributes); status != st::kOk) {
    return status;
  }
  if (Status status = files::LookUp(files, patch, patchThere, patchAttributes); status != st::kOk) {
    return status;
  }
  // Without either file there is nothing to patch, as there always was.
  if (!targetThere || !patchThere ||
      ((attributes | patchAttributes) & platform::attr::kDirectory) != 0) {
    return st::kOk;
  }
  attributes = FirstAttributes(target, attributes);
  std::string name;
  if (Status status = PrepareReplacement(target, attributes, name); status != st::kOk) {
    return status;
  }
  if (Status status = files.CopyFileNew(target, name); status != st::kOk) return status;
  fresh = name;
  // A copy of a read-only file is read-only too, and could not be patched.
  if (Status status = files.SetAttributes(fresh, platform::attr::kNormal); status != st::kOk) {
    return status;
  }
  if (Status status = PatchFile(files, patch, fresh, offset); status != st::kOk) return status;
  if (Status status = TakePlace(fresh, target, attributes); status != st::kOk) return status;
  // What the patched bytes are, so that an uninstall can tell whether they
  // are still the patch before it puts the file's own bytes back.
  std::string bytes;
  std::uint32_t length = 0;
  if (Status status = files::ReadWholeFile(files, patch, bytes, length); status != st::kOk) {
    return status;
  }
  return Log(LogKind::kPatched, {target, std::to_string(offset), std::to_string(bytes.size()),
                                 files::Sha256Hex(bytes)});
}

Status LoggedWork::SetValue(const std::string& key, const std::string& name, std::uint32_t type,
                            const std::string& bytes) {
  platform::Registry& registry = platform_.registry;
  // Every level that is missing is logged, from the top down, so that
  // undoing goes from the deepest up.
  for (std::size_t at = key.find('\\');; at = key.find('\\', at + 1)) {
    const std::string level = at == std::string::npos ? key : key.substr(0, at);
    if (!registry::RegKeyExists(registry, platform::kHkeyLocalMachine, level)) {
      if (Status status = Log(LogKind::kKey, {level}); status != st::kOk) return status;
    }
    if (at == std::string::npos) break;
  }
  OldValue old;
  old.present =
      registry::RegReadValue(registry, platform::kHkeyLocalMachine, key, name, old.type, old.bytes);
  if (Status status = Log(LogKind::kValue, {key, name, EncodeOldValue(old)}); status != st::kOk) {
    return status;
  }
  return registry::RegWriteValue(registry, platform::kHkeyLocalMachine, key, name, type, bytes)
             ? st::kOk
             : st::kAccessDenied;
}

Status LoggedWork::SetString(const std::string& key, const std::string& name,
                             const std::string& text) {
  return SetValue(key, name, platform::kRegSz, text);
}

Status LoggedWork::Flush() { return log_->Flush(); }

Status LoggedWork::Commit() {
  if (Status status = Log(LogKind::kCommit, {}); status != st::kOk) return status;
  if (Status status = log_->Flush(); status != st::kOk) return status;
  return log_->Close();
}

}  // namespace tolmarin::log
