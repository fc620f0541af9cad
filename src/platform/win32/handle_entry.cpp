#include "platform/win32/handle_entry.h"

#include <aclapi.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/letter_case.h"
#include "platform/win32/access_lists.h"
#include "platform/win32/last_error.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/wide.h"

namespace tolmarin::platform::win32 {

namespace {

// ERROR_STOPPED_ON_SYMLINK: a move that landed elsewhere than asked.
constexpr Status kLandedElsewhere = 681;

// The name of an open file as the system resolved it ("\\??\\C:\\..."), in
// its DOS form. Wine 8's GetFinalPathNameByHandleW asks this with a buffer
// of MAX_PATH and fails with ERROR_MORE_DATA on a longer path.
bool ObjectName(HANDLE handle, std::wstring& name) {
  using QueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto queryObject = LateBound<QueryObject>(L"ntdll.dll", "NtQueryObject");
  constexpr int kObjectNameInformation = 1;
  struct CountedName {
    USHORT length;  // bytes
    USHORT maximumLength;
    wchar_t* buffer;
  };
  if (queryObject == nullptr) return false;
  // A name and the structure before it: at most 32767 characters.
  std::vector<unsigned char> info(sizeof(CountedName) + 65536);
  ULONG got = 0;
  if (queryObject(handle, kObjectNameInformation, info.data(), static_cast<ULONG>(info.size()),
                  &got) != 0) {
    return false;
  }
  CountedName counted{};
  std::memcpy(&counted, info.data(), sizeof counted);
  if (counted.buffer == nullptr) return false;
  name.assign(counted.buffer, counted.length / sizeof(wchar_t));
  if (name.rfind(L"\\??\\", 0) == 0) name.replace(0, 4, L"\\\\?\\");
  return true;
}

// One rename of the handle's file: into `root` as `name`, or to the full
// path `name` when `root` is null.
Status Rename(HANDLE handle, HANDLE root, const std::wstring& name, bool replace) {
  const std::size_t bytes = name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFO, FileName) + bytes + sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = root;
  info->FileNameLength = static_cast<DWORD>(bytes);
  std::memcpy(info->FileName, name.data(), bytes);
  if (!SetFileInformationByHandle(handle, FileRenameInfo, info,
                                  static_cast<DWORD>(buffer.size()))) {
    return LastError();
  }
  return status::kOk;
}

// Whether the volume of the handle keeps access lists, and the system
// enforces them between users: Wine keeps none.
bool KeepsAccessLists(HANDLE handle) {
  if (RunningUnderWine()) return false;
  DWORD flags = 0;
  if (!GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
    return false;
  }
  return (flags & FILE_PERSISTENT_ACLS) != 0;
}

// The object's number on its volume (FileInternalInformation): what tells
// it from another that has taken its name since. One ntdll call, answered
// from the handle; GetFileInformationByHandle would ask for the volume's
// serial number too, which costs Wine about a millisecond.
Status ObjectIndex(HANDLE handle, std::uint64_t& index) {
  using QueryFile = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
  using ToWindowsCode = ULONG(WINAPI*)(LONG);
  static const auto queryFile = LateBound<QueryFile>(L"ntdll.dll", "NtQueryInformationFile");
  static const auto toWindowsCode = LateBound<ToWindowsCode>(L"ntdll.dll", "RtlNtStatusToDosError");
  if (queryFile == nullptr || toWindowsCode == nullptr) return ERROR_CALL_NOT_IMPLEMENTED;
  constexpr int kFileInternalInformation = 6;
  struct {
    LONG status;
    ULONG_PTR information;
  } io{};
  LARGE_INTEGER number{};
  const LONG result = queryFile(handle, &io, &number, sizeof number, kFileInternalInformation);
  if (result < 0) return static_cast<Status>(toWindowsCode(result));
  index = static_cast<std::uint64_t>(number.QuadPart);
  return status::kOk;
}

// kLandedElsewhere unless `acting` is the object `entry` is: the same place
// by their final paths, and the same object there.
Status CheckSameObject(HANDLE entry, HANDLE acting) {
  std::string entryPath;
  std::string actingPath;
  if (Status status = HandleFinalPath(entry, entryPath); status != status::kOk) return status;
  if (Status status = HandleFinalPath(acting, actingPath); status != status::kOk) return status;
  if (!EqualIgnoringCase(entryPath, actingPath)) return kLandedElsewhere;
  std::uint64_t entryIndex = 0;
  std::uint64_t actingIndex = 0;
  if (Status status = ObjectIndex(entry, entryIndex); status != status::kOk) return status;
  if (Status status = ObjectIndex(acting, actingIndex); status != status::kOk) return status;
  return entryIndex == actingIndex ? status::kOk : kLandedElsewhere;
}

// kLandedElsewhere unless the handle's final path leads to the handle's own
// object. Wine carries out a rename by the name the handle was opened by,
// and reopens by it: a folder on the way swapped for a link since would
// take the change to whatever the link leads to.
Status NameLeadsToIt(HANDLE handle) {
  std::string path;
  if (Status status = HandleFinalPath(handle, path); status != status::kOk) return status;
  const WidePath wide(path);
  if (!wide) return wide.Error();
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const KernelHandle named(CreateFileW(
      wide.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, shareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!named) {
    const Status error = LastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kLandedElsewhere
                                                                          : error;
  }
  return CheckSameObject(handle, named.Get());
}

}  // namespace

Status CheckNameLeadsToIt(HANDLE handle) { return NameLeadsToIt(handle); }

Status Reopen(HANDLE handle, DWORD access, KernelHandle& reopened) {
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  reopened.Reset(ReOpenFile(handle, access, shareAll,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
  return reopened ? status::kOk : LastError();
}

// The basic information only: GetFileInformationByHandle also asks for the
// volume's serial number, which costs Wine about a millisecond a call.
Status HandleAttributes(HANDLE handle, std::uint32_t& attributes) {
  FILE_BASIC_INFO info{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) return LastError();
  attributes = info.FileAttributes;
  return status::kOk;
}

Status HandleFinalPath(HANDLE handle, std::string& path) {
  using FinalPathName = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const auto finalPathName =
      LateBound<FinalPathName>(L"kernel32.dll", "GetFinalPathNameByHandleW");
  std::wstring final;
  const bool named =
      (finalPathName != nullptr &&
       FillWide([&](wchar_t* buffer, DWORD size) { return finalPathName(handle, buffer, size, 0); },
                final)) ||
      ObjectName(handle, final);
  if (!named) return LastError();
  return PathFromSystem(final, path) ? status::kOk : status::kNoUnicodeTranslation;
}

Status HandleSetAttributes(HANDLE handle, std::uint32_t attributes) {
  FILE_BASIC_INFO info{};
  // Zero times stay as they are; zero attributes would too, so "normal".
  info.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  if (!SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info)) return LastError();
  return status::kOk;
}

Status HandleDelete(KernelHandle& handle) {
  // FILE_DISPOSITION_INFO, whose one member the headers' DeleteFile macro
  // renames.
  struct {
    BOOLEAN deleteFile;
  } info{TRUE};
  if (!SetFileInformationByHandle(handle.Get(), FileDispositionInfo, &info, sizeof info)) {
    return LastError();
  }
  return handle.Close() ? status::kOk : LastError();
}

// Into the folder object itself where the system can (RootDirectory); Wine 8
// refuses a root and is given the folder's full path, and the entry's own
// path after the move shows whether a link on the way took it elsewhere.
Status HandleMoveInto(HANDLE handle, FileEntry& folder, const std::string& name, bool replace,
                      bool nameChecked) {
  auto* owner = dynamic_cast<HandleOwner*>(&folder);
  if (owner == nullptr) return status::kInvalidHandle;
  if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    return status::kInvalidName;
  }
  std::wstring wideName;
  if (!ToWide(name, wideName)) return status::kInvalidName;
  const Status rooted = Rename(handle, owner->NativeHandle(), wideName, replace);
  if (rooted != ERROR_INVALID_PARAMETER) return rooted;
  // The rename goes by name: the folder's name must still lead to it, and
  // so must the entry's own.
  if (Status status = NameLeadsToIt(owner->NativeHandle()); status != status::kOk) {
    return status;
  }
  if (!nameChecked) {
    if (Status status = NameLeadsToIt(handle); status != status::kOk) return status;
  }
  std::string folderPath;
  if (Status status = HandleFinalPath(owner->NativeHandle(), folderPath); status != status::kOk) {
    return status;
  }
  if (folderPath.empty() || folderPath.back() != '\\') folderPath += '\\';
  const std::string target = folderPath + name;
  std::wstring wideTarget;
  if (!ToWide(target, wideTarget)) return status::kInvalidName;
  std::wstring ntTarget = SystemPathForm(wideTarget);
  if (ntTarget.rfind(L"\\\\?\\", 0) == 0) ntTarget.erase(0, 4);
  if (Status status = Rename(handle, nullptr, L"\\??\\" + ntTarget, replace);
      status != status::kOk) {
    return status;
  }
  std::string landed;
  if (Status status = HandleFinalPath(handle, landed); status != status::kOk) return status;
  return EqualIgnoringCase(landed, target) ? status::kOk : kLandedElsewhere;
}

// The same size and time GetFileInformationByHandle gives, from the basic
// and standard information alone: it would also ask for the volume's serial
// number, which costs Wine most of a millisecond for each file stamped.
Status HandleAttributesAndStamp(HANDLE handle, std::uint32_t& attributes, FileStamp& stamp) {
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
      !GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)) {
    return LastError();
  }
  attributes = basic.FileAttributes;
  stamp.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  stamp.lastWrite = static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart);
  return status::kOk;
}

Status HandleStamp(HANDLE handle, FileStamp& stamp) {
  std::uint32_t attributes = 0;
  return HandleAttributesAndStamp(handle, attributes, stamp);
}

Status HandleProtection(HANDLE handle, Protection& protection) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD result = GetSecurityInfo(handle, SE_FILE_OBJECT,
                                       OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, nullptr, nullptr, &descriptor);
  if (result != ERROR_SUCCESS) return static_cast<Status>(result);
  ReadDescriptor(descriptor, FileRights(), protection);
  LocalFree(descriptor);
  protection.kept = KeepsAccessLists(handle);
  return status::kOk;
}

Status Win32FileEntry::Attributes(std::uint32_t& attributes) {
  return HandleAttributes(handle_.Get(), attributes);
}

Status Win32FileEntry::FinalPath(std::string& path) { return HandleFinalPath(handle_.Get(), path); }

// Through the entry's own handle, whatever rights it was opened with:
// Windows gives the right to set attributes on a read-only file, and Wine
// sets them on the object the handle holds without asking for it. Never by
// a path, which could lead elsewhere by now.
Status Win32FileEntry::SetAttributes(std::uint32_t attributes) {
  return HandleSetAttributes(handle_.Get(), attributes);
}

// The right to delete is taken on a second handle (Reopen), which Wine
// opens again by the entry's name: it acts only when it holds the entry's
// own object.
Status Win32FileEntry::Delete() {
  KernelHandle deleting;
  if (Status status = Reopen(handle_.Get(), DELETE | kEntryAccess, deleting);
      status != status::kOk) {
    return status;
  }
  if (Status status = CheckSameObject(handle_.Get(), deleting.Get()); status != status::kOk) {
    return status;
  }
  handle_.Reset();  // the deleting handle is the entry's last
  return HandleDelete(deleting);
}

// Wine gives no right to move a read-only file: it is made writable for the
// move, and read-only again after it, wherever it then is. The moving
// handle, like the deleting one, acts only on the entry's own object.
Status Win32FileEntry::MoveInto(FileEntry& folder, const std::string& name, bool replace) {
  KernelHandle moving;
  Status reopened = Reopen(handle_.Get(), DELETE | kEntryAccess, moving);
  std::uint32_t attributes = 0;
  bool madeWritable = false;
  if (reopened == ERROR_ACCESS_DENIED &&
      HandleAttributes(handle_.Get(), attributes) == status::kOk &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    if (Status status = SetAttributes(attributes & ~FILE_ATTRIBUTE_READONLY);
        status != status::kOk) {
      return reopened;
    }
    madeWritable = true;
    reopened = Reopen(handle_.Get(), DELETE | kEntryAccess, moving);
  }
  if (reopened == status::kOk) reopened = CheckSameObject(handle_.Get(), moving.Get());
  if (reopened != status::kOk) {
    if (madeWritable) platform::IgnoreResult(SetAttributes(attributes));  // as it was
    return reopened;
  }
  const Status moved = HandleMoveInto(moving.Get(), folder, name, replace, true);
  if (madeWritable) platform::IgnoreResult(HandleSetAttributes(moving.Get(), attributes));
  if (moved == status::kOk) {
    // The entry goes on with the handle that moved it, which knows where it
    // is now, without the right to delete: one reopened from it that is the
    // same object.
    KernelHandle plain;
    const bool same = Reopen(moving.Get(), kEntryAccess, plain) == status::kOk &&
                      CheckSameObject(moving.Get(), plain.Get()) == status::kOk;
    handle_ = same ? std::move(plain) : std::move(moving);
  }
  return moved;
}

Status Win32FileEntry::ReadProtection(Protection& protection) {
  return HandleProtection(handle_.Get(), protection);
}

Status Win32FileEntry::Stamp(FileStamp& stamp) { return HandleStamp(handle_.Get(), stamp); }

Status Win32FileEntry::AttributesAndStamp(std::uint32_t& attributes, FileStamp& stamp) {
  return HandleAttributesAndStamp(handle_.Get(), attributes, stamp);
}

}  // namespace tolmarin::platform::win32
