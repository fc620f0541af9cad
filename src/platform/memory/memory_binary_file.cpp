/*
 * Carries out the calls made through open handles of MemoryFileSystem. Each call first goes
 * through Check, which counts it with the file system's Begin, so faults planned on the opened
 * path apply. Check then tests that the handle is open and its drive ready. Entry and File share
 * the Handle code for attributes, paths, deletes and moves. File adds reading and writing at its
 * own position, holds a reader or writer count on the node while open, and charges growth to its
 * drive's free bytes.
 */
#include "platform/memory/memory_binary_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tolmarin::platform::memory {

MemoryFileSystem::Handle::Handle(MemoryFileSystem& files, std::shared_ptr<Node> node,
                                 std::string path)
    : files_(&files), node_(std::move(node)), path_(std::move(path)) {
  // The set of open handles lets the file system detach every one when it goes, or when a power
  // cut rebuilds the tree.
  files_->openHandles_.insert(this);
}

// In this destructor the virtual Release resolves to Handle's own. For that reason File's
// destructor releases its reader or writer count first.
MemoryFileSystem::Handle::~Handle() { Handle::Release(); }

void MemoryFileSystem::Handle::Release() {
  if (!open_ || files_ == nullptr) return;
  files_->openHandles_.erase(this);
  open_ = false;
}

void MemoryFileSystem::Handle::Detach() {
  files_ = nullptr;
  open_ = false;
}

Status MemoryFileSystem::Handle::Check(FsOp op, bool mutating) {
  if (files_ == nullptr) return status::kInvalidHandle;
  // Begin runs before the open check, so a call on a closed handle is still counted, and a fault
  // planned on its path wins over kInvalidHandle.
  if (Status fault = files_->Begin(op, mutating, {path_}); fault != status::kOk) return fault;
  if (!open_) return status::kInvalidHandle;
  Drive* drive = files_->DriveOfNode(*node_);
  if (drive != nullptr && !drive->ready) return status::kNotReady;
  return status::kOk;
}

Status MemoryFileSystem::Handle::GetAttributes(std::uint32_t& attributes) {
  if (Status s = Check(FsOp::kEntryAttributes, false); s != status::kOk) return s;
  attributes = node_->ReportedAttributes();
  return status::kOk;
}

Status MemoryFileSystem::Handle::GetFinalPath(std::string& path) {
  if (Status s = Check(FsOp::kFinalPath, false); s != status::kOk) return s;
  return files_->PathOf(*node_, path) ? status::kOk : status::kFileNotFound;
}

Status MemoryFileSystem::Handle::ChangeAttributes(std::uint32_t attributes) {
  if (Status s = Check(FsOp::kEntrySetAttributes, true); s != status::kOk) return s;
  // StoredAttributes drops bits outside the kept set and gives a file kArchive, so the value read
  // back can differ from the one set.
  node_->attributes = StoredAttributes(node_->folder, attributes);
  return status::kOk;
}

// As a delete disposition on the handle, closed at once: a read-only file
// or a folder that holds anything stays.
Status MemoryFileSystem::Handle::DeleteNode() {
  if (Status s = Check(FsOp::kEntryDelete, true); s != status::kOk) return s;
  Node* parent = node_->parent;
  // A drive root has no parent and cannot go; a node already out of the tree is reported missing.
  if (parent == nullptr)
    return node_->driveLetter != 0 ? status::kAccessDenied : status::kFileNotFound;
  if (node_->folder && !node_->children.empty()) return status::kDirNotEmpty;
  if (!node_->folder && (node_->attributes & attr::kReadOnly) != 0) return status::kAccessDenied;
  // The file's bytes go back to its drive's free space before the node leaves the tree, while
  // DriveOfNode can still find the drive.
  if (Drive* drive = files_->DriveOfNode(*node_)) drive->freeBytes += node_->bytes.size();
  parent->Release(node_->name);
  Release();  // the handle is closed with it, as the real backend closes it to delete
  return status::kOk;
}

Status MemoryFileSystem::Handle::MoveNode(FileEntry& folder, const std::string& name,
                                          bool replace) {
  auto* into = dynamic_cast<Handle*>(&folder);
  if (files_ == nullptr) return status::kInvalidHandle;
  // A fault planned on either end of the move matches it.
  const std::string destination = into != nullptr ? into->path_ + "\\" + name : name;
  if (Status fault = files_->Begin(FsOp::kEntryMove, true, {path_, destination});
      fault != status::kOk) {
    return fault;
  }
  // The target must be an open handle of this kind. A FileEntry of another class reaches this line
  // as null and fails here, after being counted.
  if (!open_ || into == nullptr || !into->open_) return status::kInvalidHandle;
  Node& target = *into->node_;
  if (node_->parent == nullptr) return status::kFileNotFound;
  if (!target.folder || (target.parent == nullptr && target.driveLetter == 0)) return kNotAFolder;
  if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    return status::kInvalidName;
  }
  Drive* from = files_->DriveOfNode(*node_);
  Drive* to = files_->DriveOfNode(target);
  if (from == nullptr || to == nullptr) return status::kFileNotFound;
  if (from != to) return kNotSameDevice;
  // Climbing from the target to its root: meeting the moving node means the target lies inside it,
  // as when moving C:\a into C:\a\b.
  for (const Node* up = &target; up != nullptr; up = up->parent) {
    if (up == node_.get()) return status::kAccessDenied;  // a folder into itself
  }
  auto existing = target.children.find(name);
  if (existing != target.children.end()) {
    Node& old = *existing->second;
    if (&old == node_.get()) return status::kOk;
    if (!replace) return status::kAlreadyExists;
    // A replaced entry must be a file that is not read-only and has no open reader or writer.
    if (old.folder || (old.attributes & attr::kReadOnly) != 0 || old.InUse()) {
      return status::kAccessDenied;
    }
    to->freeBytes += old.bytes.size();
    target.Release(old.name);
  }
  // Adopt keys the node under its new name. A handle held on it keeps working, since it holds the
  // node, not the name.
  std::shared_ptr<Node> moving = node_->parent->Release(node_->name);
  moving->name = name;
  target.Adopt(std::move(moving));
  return status::kOk;
}

Status MemoryFileSystem::Handle::GetProtection(Protection& protection) {
  if (Status s = Check(FsOp::kReadProtection, false); s != status::kOk) return s;
  Drive* drive = files_->DriveOfNode(*node_);
  protection.kept = drive != nullptr && drive->keepsAccessLists;
  protection.ownedByAdministrators = node_->owner == Owner::kAdministrators;
  protection.othersMayChange = !node_->privateAccess;
  return status::kOk;
}

Status MemoryFileSystem::Handle::GetStamp(FileStamp& stamp) {
  if (Status s = Check(FsOp::kStamp, false); s != status::kOk) return s;
  stamp.size = node_->folder ? 0 : node_->bytes.size();
  stamp.lastWrite = node_->lastWrite;
  return status::kOk;
}

// A handle opened for anything but kRead counts as a writer, else as a reader; OpenFile's sharing
// checks read these counts.
MemoryFileSystem::File::File(MemoryFileSystem& files, std::shared_ptr<Node> node, std::string path,
                             OpenMode mode)
    : Handle(files, std::move(node), std::move(path)), writable_(mode != OpenMode::kRead) {
  (writable_ ? node_->writers : node_->readers) += 1;
}

void MemoryFileSystem::File::Release() {
  if (open_ && files_ != nullptr) (writable_ ? node_->writers : node_->readers) -= 1;
  Handle::Release();
}

Status MemoryFileSystem::File::Read(void* buffer, std::uint32_t size, std::uint32_t& done) {
  done = 0;
  if (Status s = Check(FsOp::kRead, false); s != status::kOk) return s;
  const std::string& bytes = node_->bytes;
  // Reading at or past the end returns kOk with 0 bytes done.
  if (position_ < bytes.size()) {
    done = static_cast<std::uint32_t>(std::min<std::size_t>(size, bytes.size() - position_));
    std::memcpy(buffer, bytes.data() + position_, done);
    position_ += done;
  }
  return status::kOk;
}

Status MemoryFileSystem::File::Write(const void* buffer, std::uint32_t size, std::uint32_t& done) {
  done = 0;
  if (Status s = Check(FsOp::kWrite, true); s != status::kOk) return s;
  if (!writable_) return status::kAccessDenied;
  std::string& bytes = node_->bytes;
  // Computed in 64 bits, so position plus size cannot wrap. Example: a 10-byte file, position 8,
  // writing 5 gives end 13 and growth 3, taken from the drive's free bytes before anything is
  // written.
  std::uint64_t end = std::uint64_t{position_} + size;
  std::uint64_t growth = end > bytes.size() ? end - bytes.size() : 0;
  Drive* drive = files_->DriveOfNode(*node_);
  if (drive != nullptr) {
    // A write that does not fit changes nothing and reports 0 bytes done.
    if (growth > drive->freeBytes) return status::kDiskFull;
    drive->freeBytes -= growth;
  }
  if (end > bytes.size()) bytes.resize(static_cast<std::size_t>(end), '\0');
  if (size != 0) std::memcpy(bytes.data() + position_, buffer, size);
  files_->Written(*node_);
  position_ = static_cast<std::uint32_t>(end);
  done = size;
  return status::kOk;
}

Status MemoryFileSystem::File::Seek(std::uint32_t position) {
  if (Status s = Check(FsOp::kSeek, false); s != status::kOk) return s;
  position_ = position;
  return status::kOk;
}

Status MemoryFileSystem::File::Length(std::uint32_t& length) {
  if (Status s = Check(FsOp::kLength, false); s != status::kOk) return s;
  length = static_cast<std::uint32_t>(node_->bytes.size());
  return status::kOk;
}

Status MemoryFileSystem::File::Truncate(std::uint32_t length) {
  if (Status s = Check(FsOp::kTruncate, true); s != status::kOk) return s;
  if (!writable_) return status::kAccessDenied;
  std::string& bytes = node_->bytes;
  // Only shortening is allowed; the bytes cut off return to the drive.
  if (length > bytes.size()) return status::kInvalidParameter;
  if (Drive* drive = files_->DriveOfNode(*node_)) drive->freeBytes += bytes.size() - length;
  bytes.resize(length);
  files_->Written(*node_);
  return status::kOk;
}

Status MemoryFileSystem::File::Flush() {
  if (Status s = Check(FsOp::kFlush, false); s != status::kOk) return s;
  if (!writable_) return status::kAccessDenied;
  // Without tracking, a flush only counts as a call and as a point for CutAfter.
  if (files_->tracking_) {
    // The file's bytes, and its drive's journal: a file that is no longer
    // in the tree has no drive to go with.
    if (Drive* drive = files_->DriveOfNode(*node_)) {
      files_->Commit(*drive, node_.get());
    } else {
      node_->durableBytes = node_->bytes;
    }
  }
  return status::kOk;
}

// Only a writer may change the file through its handle.
Status MemoryFileSystem::File::SetAttributes(std::uint32_t attributes) {
  // The writable check comes before ChangeAttributes counts anything, so a read-only handle fails
  // without a call counted.
  if (!writable_) return status::kAccessDenied;
  return ChangeAttributes(attributes);
}

Status MemoryFileSystem::File::Delete() {
  if (!writable_) return status::kAccessDenied;
  return DeleteNode();
}

Status MemoryFileSystem::File::MoveInto(FileEntry& folder, const std::string& name, bool replace) {
  if (!writable_) return status::kAccessDenied;
  return MoveNode(folder, name, replace);
}

// The handle goes whatever the outcome, as CloseHandle's does.
Status MemoryFileSystem::File::Close() {
  if (files_ == nullptr) return status::kInvalidHandle;
  Status fault = files_->Begin(FsOp::kClose, false, {path_});
  if (!open_) return status::kInvalidHandle;
  Release();
  return fault;
}

}  // namespace tolmarin::platform::memory
