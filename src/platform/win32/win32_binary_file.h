// A BinaryFile on a kernel32 file handle, opened with the rights to change
// the file through it (handle_entry.h).
#pragma once

#include "platform/file_system.h"
#include "platform/win32/handle_entry.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// HandleOwner lets code that holds only a base type reach the raw handle through NativeHandle.
class Win32BinaryFile : public BinaryFile, public HandleOwner {
 public:
  // Takes sole ownership of an open handle. Copying is deleted so that only this object closes it.
  explicit Win32BinaryFile(KernelHandle handle);
  Win32BinaryFile(const Win32BinaryFile&) = delete;
  Win32BinaryFile& operator=(const Win32BinaryFile&) = delete;

  Status Read(void* buffer, std::uint32_t size, std::uint32_t& done) override;
  Status Write(const void* buffer, std::uint32_t size, std::uint32_t& done) override;
  Status Seek(std::uint32_t position) override;
  Status Length(std::uint32_t& length) override;
  Status Truncate(std::uint32_t length) override;
  Status Flush() override;
  Status Close() override;

  Status Attributes(std::uint32_t& attributes) override;
  Status FinalPath(std::string& path) override;
  Status SetAttributes(std::uint32_t attributes) override;
  Status Delete() override;
  Status MoveInto(FileEntry& folder, const std::string& name, bool replace) override;
  Status ReadProtection(Protection& protection) override;
  Status Stamp(FileStamp& stamp) override;
  // The handle stays owned by handle_; it serves only while this object lives and has not been
  // closed.
  HANDLE NativeHandle() const override { return handle_.Get(); }

 private:
  KernelHandle handle_;
};

}  // namespace tolmarin::platform::win32
