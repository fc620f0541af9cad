// A file system that passes every call on to another one, after a hook that
// a test can use to make any call fail in ways the fakes do not offer (an
// exception, for one).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tolmarin::testing {

// Each override calls `before` with its own name, then passes the same arguments to `target_` and
// returns its result unchanged. If the hook throws, the call stops before the target sees it, so
// the target's state stays as it was.
class ProxyFileSystem : public platform::FileSystem {
 public:
  // Only a reference is kept: the target must outlive the proxy, which owns none of it.
  explicit ProxyFileSystem(platform::FileSystem& target) : target_(target) {}

  // Called with the operation's name ("CopyFile") before each call.
  std::function<void(const std::string& operation)> before = [](const std::string&) {};

  // Calls that return no status, such as this one, also pass through the hook, so a throwing hook
  // is the only way to make them fail.
  std::string CurrentFolder() override {
    before("CurrentFolder");
    return target_.CurrentFolder();
  }
  platform::Status SetCurrentFolder(const std::string& path) override {
    before("SetCurrentFolder");
    return target_.SetCurrentFolder(path);
  }
  platform::Status SetCurrentDrive(const std::string& drive) override {
    before("SetCurrentDrive");
    return target_.SetCurrentDrive(drive);
  }
  // `attributes` goes straight to the target, so whatever it fills in, or leaves untouched, is
  // what the caller gets.
  platform::Status GetAttributes(const std::string& path, std::uint32_t& attributes) override {
    before("GetAttributes");
    return target_.GetAttributes(path, attributes);
  }
  platform::Status SetAttributes(const std::string& path, std::uint32_t attributes) override {
    before("SetAttributes");
    return target_.SetAttributes(path, attributes);
  }
  platform::Status FindEntries(const std::string& pattern,
                               std::vector<platform::DirEntry>& entries) override {
    before("FindEntries");
    return target_.FindEntries(pattern, entries);
  }
  platform::Status CreateFolder(const std::string& path) override {
    before("CreateFolder");
    return target_.CreateFolder(path);
  }
  platform::Status RemoveFolder(const std::string& path) override {
    before("RemoveFolder");
    return target_.RemoveFolder(path);
  }
  platform::Status DeleteFile(const std::string& path) override {
    before("DeleteFile");
    return target_.DeleteFile(path);
  }
  // CopyFile and CopyFileNew report different names, so a hook can fail one while letting the
  // other through.
  platform::Status CopyFile(const std::string& from, const std::string& to) override {
    before("CopyFile");
    return target_.CopyFile(from, to);
  }
  platform::Status CopyFileNew(const std::string& from, const std::string& to) override {
    before("CopyFileNew");
    return target_.CopyFileNew(from, to);
  }
  platform::Status MoveFile(const std::string& from, const std::string& to) override {
    before("MoveFile");
    return target_.MoveFile(from, to);
  }
  platform::Status ReplaceFile(const std::string& from, const std::string& to) override {
    before("ReplaceFile");
    return target_.ReplaceFile(from, to);
  }
  // The opened file comes from the target and is not wrapped, so its own reads and writes never
  // reach the hook; only the Open call itself is seen.
  platform::Status Open(const std::string& path, platform::OpenMode mode,
                        std::unique_ptr<platform::BinaryFile>& file) override {
    before("Open");
    return target_.Open(path, mode, file);
  }
  platform::Status CreateNew(const std::string& path, platform::Access access,
                             std::unique_ptr<platform::BinaryFile>& file) override {
    before("CreateNew");
    return target_.CreateNew(path, access, file);
  }
  // `parent` and the entry made are the target's own objects, handed through as they are; later
  // calls on `made` go to it directly, not through this hook.
  platform::Status CreateFolderIn(platform::FileEntry& parent, const std::string& name,
                                  platform::Access access,
                                  std::unique_ptr<platform::FileEntry>& made) override {
    before("CreateFolderIn");
    return target_.CreateFolderIn(parent, name, access, made);
  }
  platform::Status OpenEntry(const std::string& path,
                             std::unique_ptr<platform::FileEntry>& entry) override {
    before("OpenEntry");
    return target_.OpenEntry(path, entry);
  }
  platform::Status OpenEntryIn(platform::FileEntry& folder, const std::string& name,
                               std::unique_ptr<platform::FileEntry>& entry) override {
    before("OpenEntryIn");
    return target_.OpenEntryIn(folder, name, entry);
  }
  std::string LongPath(const std::string& path) override {
    before("LongPath");
    return target_.LongPath(path);
  }
  platform::Status FindLink(const std::string& path, std::string& link) override {
    before("FindLink");
    return target_.FindLink(path, link);
  }
  std::vector<std::string> Drives() override {
    before("Drives");
    return target_.Drives();
  }
  platform::Status GetDiskFreeSpace(const std::string& root,
                                    platform::DiskFreeSpace& space) override {
    before("GetDiskFreeSpace");
    return target_.GetDiskFreeSpace(root, space);
  }
  platform::Status FlushFolder(const std::string& path) override {
    before("FlushFolder");
    return target_.FlushFolder(path);
  }
  // The flush object is returned unwrapped, so what it does later happens outside the hook.
  std::unique_ptr<platform::BackgroundFlush> StartBackgroundFlush() override {
    before("StartBackgroundFlush");
    return target_.StartBackgroundFlush();
  }
  platform::Status FlushVolume(const std::string& path) override {
    before("FlushVolume");
    return target_.FlushVolume(path);
  }
  // The name passed to the hook is the method's own, so a test can match any operation by
  // comparing the string, for example failing only "ToAnsiCodePage".
  platform::Status ToAnsiCodePage(const std::string& text, std::string& bytes) override {
    before("ToAnsiCodePage");
    return target_.ToAnsiCodePage(text, bytes);
  }

 private:
  // Every call goes to this one target; forwarding elsewhere means building a new proxy.
  platform::FileSystem& target_;
};

}  // namespace tolmarin::testing
