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
// `nameChecked`: the handle was just found by its name (a reopen checked to
// be the entry's object), so its name leads to it.
Status HandleMoveInto(HANDLE handle, FileEntry& folder, const std::string& name, bool replace,
                      bool nameChecked = false);
Status HandleProtection(HANDLE handle, Protection& protection);
Status HandleStamp(HANDLE handle, FileStamp& stamp);
// Both from the same two queries HandleStamp makes.
Status HandleAttributesAndStamp(HANDLE handle, std::uint32_t& attributes, FileStamp& stamp);

// kLandedElsewhere (ERROR_STOPPED_ON_SYMLINK) unless the path `handle` is
// known by leads to the handle's own object. Wine carries out a rename and
// a delete by that name, not by the object: a folder on the way swapped for
// a link since would take the change to what the link leads to.
Status CheckNameLeadsToIt(HANDLE handle);

// Every change goes through a handle that holds the entry's own object: its
// own for attributes, and for a delete or a move one reopened with the
// right to do it, checked to be the same object (Wine reopens by name).
class Win32FileEntry : public FileEntry, public HandleOwner {
 public:
  explicit Win32FileEntry(KernelHandle handle) : handle_(std::move(handle)) {}

  Status Attributes(std::uint32_t& attributes) override;
  Status FinalPath(std::string& path) override;
  Status SetAttributes(std::uint32_t attributes) override;
  Status Delete() override;
  Status MoveInto(FileEntry& folder, const std::string& name, bool replace) override;
  Status ReadProtection(Protection& protection) override;
  Status Stamp(FileStamp& stamp) override;
  Status AttributesAndStamp(std::uint32_t& attributes, FileStamp& stamp) override;
  HANDLE NativeHandle() const override { return handle_.Get(); }

 private:
  KernelHandle handle_;
};

}  // namespace tolmarin::platform::win32
