// The file system through kernel32's wide calls; paths long enough to need
// it take the "\\?\" form on the way (wide.h).
#pragma once

#include "platform/file_system.h"

namespace tolmarin::platform::win32 {

class Win32FileSystem : public FileSystem {
 public:
  // Turns off the system's "no disk in drive" dialogs for this process, so
  // a drive without a medium fails with kNotReady instead of waiting for
  // the user.
  Win32FileSystem();

  std::string CurrentFolder() override;
  Status SetCurrentFolder(const std::string& path) override;
  Status SetCurrentDrive(const std::string& drive) override;
  Status GetAttributes(const std::string& path, std::uint32_t& attributes) override;
  Status SetAttributes(const std::string& path, std::uint32_t attributes) override;
  Status FindEntries(const std::string& pattern, std::vector<DirEntry>& entries) override;
  Status CreateFolder(const std::string& path) override;
  Status RemoveFolder(const std::string& path) override;
  Status DeleteFile(const std::string& path) override;
  Status CopyFile(const std::string& from, const std::string& to) override;
  Status CopyFileNew(const std::string& from, const std::string& to) override;
  Status ReplaceFile(const std::string& from, const std::string& to) override;
  Status MoveFile(const std::string& from, const std::string& to) override;
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<BinaryFile>& file) override;
  Status CreateNew(const std::string& path, Access access,
                   std::unique_ptr<BinaryFile>& file) override;
  Status CreateFolderIn(FileEntry& parent, const std::string& name, Access access,
                        std::unique_ptr<FileEntry>& made) override;
  Status OpenEntry(const std::string& path, std::unique_ptr<FileEntry>& entry) override;
  Status OpenEntryIn(FileEntry& folder, const std::string& name,
                     std::unique_ptr<FileEntry>& entry) override;
  std::string LongPath(const std::string& path) override;
  // GetFileAttributesW's kReparsePoint on each part. Wine 8 does not mark
  // links to files, so under Wine the deepest existing part is also opened
  // and its final path (GetFinalPathNameByHandleW) compared with its own.
  Status FindLink(const std::string& path, std::string& link) override;
  std::vector<std::string> Drives() override;
  Status GetDiskFreeSpace(const std::string& root, DiskFreeSpace& space) override;
  Status FlushFolder(const std::string& path) override;
  Status FlushVolume(const std::string& path) override;
  std::unique_ptr<BackgroundFlush> StartBackgroundFlush() override;
  Status ToAnsiCodePage(const std::string& text, std::string& bytes) override;
};

}  // namespace tolmarin::platform::win32
