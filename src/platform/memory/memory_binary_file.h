// The open files and folders of MemoryFileSystem: an entry opened to look
// at and change through its handle, and a file opened to read or write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/memory/memory_file_node.h"

namespace tolmarin::platform::memory {

// What every handle does: it holds its node, which stays the same object
// whatever becomes of its name, and answers through it.
class MemoryFileSystem::Handle {
 public:
  Handle(MemoryFileSystem& files, std::shared_ptr<Node> node, std::string path);
  virtual ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  // The file system goes away first: every later call fails.
  void Detach();
  Node& Target() { return *node_; }
  bool IsOpen() const { return open_ && files_ != nullptr; }
  const std::string& OpenedPath() const { return path_; }

 protected:
  // Counts the call and checks the handle and its drive.
  Status Check(FsOp op, bool mutating);
  Status GetAttributes(std::uint32_t& attributes);
  Status GetFinalPath(std::string& path);
  Status ChangeAttributes(std::uint32_t attributes);
  Status DeleteNode();
  Status MoveNode(FileEntry& folder, const std::string& name, bool replace);
  Status GetProtection(Protection& protection);
  Status GetStamp(FileStamp& stamp);
  // The handle goes; what it held is free for others.
  virtual void Release();

  MemoryFileSystem* files_;
  std::shared_ptr<Node> node_;
  std::string path_;  // as opened, for the faults planned on it
  bool open_ = true;
};

// An entry opened by OpenEntry: shared with every other opener. It takes
// the right to delete or move its object only to do so: a file open to be
// read or written, which others may not delete, cannot be deleted or moved
// through it.
class MemoryFileSystem::Entry : public FileEntry, public Handle {
 public:
  Entry(MemoryFileSystem& files, std::shared_ptr<Node> node, std::string path)
      : Handle(files, std::move(node), std::move(path)) {}

  Status Attributes(std::uint32_t& attributes) override { return GetAttributes(attributes); }
  Status FinalPath(std::string& path) override { return GetFinalPath(path); }
  Status SetAttributes(std::uint32_t attributes) override { return ChangeAttributes(attributes); }
  Status Delete() override {
    return node_->InUse() && open_ ? status::kSharingViolation : DeleteNode();
  }
  Status MoveInto(FileEntry& folder, const std::string& name, bool replace) override {
    return node_->InUse() && open_ ? status::kSharingViolation : MoveNode(folder, name, replace);
  }
  Status ReadProtection(Protection& protection) override { return GetProtection(protection); }
  Status Stamp(FileStamp& stamp) override { return GetStamp(stamp); }
};

// A file opened to read or write it; others may read it meanwhile, nobody
// else may write it.
class MemoryFileSystem::File : public BinaryFile, public Handle {
 public:
  File(MemoryFileSystem& files, std::shared_ptr<Node> node, std::string path, OpenMode mode);
  ~File() override { File::Release(); }

  Status Read(void* buffer, std::uint32_t size, std::uint32_t& done) override;
  Status Write(const void* buffer, std::uint32_t size, std::uint32_t& done) override;
  Status Seek(std::uint32_t position) override;
  Status Length(std::uint32_t& length) override;
  Status Truncate(std::uint32_t length) override;
  Status Flush() override;
  Status Close() override;

  Status Attributes(std::uint32_t& attributes) override { return GetAttributes(attributes); }
  Status FinalPath(std::string& path) override { return GetFinalPath(path); }
  Status SetAttributes(std::uint32_t attributes) override;
  Status Delete() override;
  Status MoveInto(FileEntry& folder, const std::string& name, bool replace) override;
  Status ReadProtection(Protection& protection) override { return GetProtection(protection); }
  Status Stamp(FileStamp& stamp) override { return GetStamp(stamp); }

 private:
  void Release() override;

  bool writable_;
  std::uint32_t position_ = 0;
};

}  // namespace tolmarin::platform::memory
