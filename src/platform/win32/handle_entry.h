// What FileEntry promises, done through an open kernel32 handle: for an
// entry opened to look at and change, and for an open file alike.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// An entry of this backend, so that a move can name its folder's handle.
class HandleOwner {
 public:
  virtual HANDLE NativeHandle() const = 0;

 protected:
  ~HandleOwner() = default;
};

// The rights an entry opened to be changed through asks for (where Wine
// refuses the right to set attributes, kEntryLookAccess). The right to
// delete and move it is taken only to do so, on a second handle: held all
// along, it would keep others (and the program) from opening the file to
// read it; and Wine gives it on no read-only file.
inline constexpr DWORD kEntryAccess =
    FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
inline constexpr DWORD kEntryLookAccess = FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;

// The same object again, with `access` (ReOpenFile; Wine reopens it by the
// path it was opened by).
Status Reopen(HANDLE handle, DWORD access, KernelHandle& reopened);

Status HandleAttributes(HANDLE handle, std::uint32_t& attributes);
// The path the system resolved the handle to, in its ordinary form.
Status HandleFinalPath(HANDLE handle, std::string& path);
Status HandleSetAttributes(HANDLE handle, std::uint32_t attributes);
// Marks it to be deleted, then closes it: the entry goes now, unless
// another program still has it open.
Status HandleDelete(KernelHandle& handle);
Status HandleMoveInto(HANDLE handle, FileEntry& folder, const std::string& name, bool replace);
Status HandleProtection(HANDLE handle, Protection& protection);
Status HandleStamp(HANDLE handle, FileStamp& stamp);

class Win32FileEntry : public FileEntry, public HandleOwner {
 public:
  // `writesAttributes`: the handle has the right to set attributes, which
  // Wine gives on no read-only file; without it they are set by the path
  // the handle was found at.
  Win32FileEntry(KernelHandle handle, bool writesAttributes)
      : handle_(std::move(handle)), writesAttributes_(writesAttributes) {}

  Status Attributes(std::uint32_t& attributes) override;
  Status FinalPath(std::string& path) override;
  Status SetAttributes(std::uint32_t attributes) override;
  Status Delete() override;
  Status MoveInto(FileEntry& folder, const std::string& name, bool replace) override;
  Status ReadProtection(Protection& protection) override;
  Status Stamp(FileStamp& stamp) override;
  HANDLE NativeHandle() const override { return handle_.Get(); }

 private:
  KernelHandle handle_;
  bool writesAttributes_;
};

}  // namespace tolmarin::platform::win32
