#include "platform/win32/win32_file_system.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/access_lists.h"
#include "platform/win32/bench_flushes.h"
#include "platform/win32/handle_entry.h"
#include "platform/win32/last_error.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_background_flush.h"
#include "platform/win32/win32_binary_file.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

namespace {

Status Result(BOOL ok) { return ok ? status::kOk : LastError(); }

// Win32 keeps one current folder per process; each drive's own one lives in
// the environment variable "=D:", which GetFullPathNameW reads for "D:" and
// which the C runtime's _chdir keeps up to date. So do we.
void RememberDriveFolder() {
  std::wstring folder;
  const bool read = FillWide(
      [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }, folder);
  if (!read || folder.size() < 2 || folder[1] != L':') return;
  const wchar_t name[] = {L'=', folder[0], L':', L'\0'};
  SetEnvironmentVariableW(name, folder.c_str());
}

// The full form of `path`, as the system resolves it; empty on failure.
std::wstring FullPath(const std::wstring& path) {
  std::wstring full;
  if (!FillWide([&](wchar_t* buffer,
                    DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); },
                full)) {
    return {};
  }
  return full;
}

// The path with every part in its long form, as the final path has it; the
// path itself when that cannot be had.
std::wstring LongPath(const std::wstring& path) {
  const std::wstring system = SystemPathForm(path);
  std::wstring longPath;
  if (!FillWide([&](wchar_t* buffer,
                    DWORD size) { return GetLongPathNameW(system.c_str(), buffer, size); },
                longPath)) {
    return path;
  }
  return longPath;
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
  std::string first;
  std::string second;
  if (!PathFromSystem(a, first) || !PathFromSystem(b, second)) return false;
  std::wstring wideFirst;
  std::wstring wideSecond;
  return ToWide(first, wideFirst) && ToWide(second, wideSecond) &&
         lstrcmpiW(wideFirst.c_str(), wideSecond.c_str()) == 0;
}

// Whether opening `path` ends somewhere else than `path`: a link lies on the
// way. Letter case and the "\\?\" prefix of the final path do not count.
Status EndsElsewhere(const std::wstring& path, bool& elsewhere) {
  elsewhere = false;
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  KernelHandle handle(CreateFileW(SystemPathForm(path).c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) {
    Status error = LastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? status::kOk : error;
  }
  std::string final;
  if (Status status = HandleFinalPath(handle.Get(), final); status != status::kOk) return status;
  std::wstring wideFinal;
  if (!ToWide(final, wideFinal)) return status::kNoUnicodeTranslation;
  // The long form costs a folder listing a part under Wine (two, as it is
  // asked for its size first), and a path made by the program is in its
  // long form already: it is needed only when the two differ.
  elsewhere = !SamePath(wideFinal, path) && !SamePath(wideFinal, LongPath(path));
  return status::kOk;
}

// NtCreateFile's own structures, as ntdll takes them.
struct CountedWideText {
  USHORT length;  // bytes
  USHORT maximumLength;
  wchar_t* buffer;
};
struct ObjectAttributes {
  ULONG length;
  HANDLE rootDirectory;
  CountedWideText* objectName;
  ULONG attributes;
  void* securityDescriptor;
  void* securityQualityOfService;
};
struct IoStatus {
  union {
    LONG status;
    void* pointer;
  };
  ULONG_PTR information;
};

// `name` inside the folder `root` holds, without a walk of any path: an
// NtCreateFile relative to the folder's handle, which opens what is there
// (FILE_OPEN) or makes a new folder (FILE_CREATE with `folder`), with the
// access list `descriptor` when it is made. A Windows code on failure.
Status CreateRelative(HANDLE root, const std::wstring& name, DWORD access, ULONG disposition,
                      bool folder, void* descriptor, KernelHandle& opened) {
  using CreateFile = LONG(WINAPI*)(HANDLE*, ACCESS_MASK, ObjectAttributes*, IoStatus*,
                                   LARGE_INTEGER*, ULONG, ULONG, ULONG, ULONG, void*, ULONG);
  using ToWindowsCode = ULONG(WINAPI*)(LONG);
  static const auto createFile = LateBound<CreateFile>(L"ntdll.dll", "NtCreateFile");
  static const auto toWindowsCode = LateBound<ToWindowsCode>(L"ntdll.dll", "RtlNtStatusToDosError");
  if (createFile == nullptr || toWindowsCode == nullptr) return ERROR_CALL_NOT_IMPLEMENTED;
  constexpr ULONG kCaseInsensitive = 0x40;       // OBJ_CASE_INSENSITIVE
  constexpr ULONG kDirectory = 0x1;              // FILE_DIRECTORY_FILE
  constexpr ULONG kSynchronous = 0x20;           // FILE_SYNCHRONOUS_IO_NONALERT
  constexpr ULONG kOpenReparsePoint = 0x200000;  // FILE_OPEN_REPARSE_POINT
  constexpr ULONG kBackupIntent = 0x4000;        // FILE_OPEN_FOR_BACKUP_INTENT
  std::wstring text = name;
  CountedWideText counted{static_cast<USHORT>(text.size() * sizeof(wchar_t)),
                          static_cast<USHORT>(text.size() * sizeof(wchar_t)), text.data()};
  ObjectAttributes attributes{sizeof(ObjectAttributes), root,       &counted,
                              kCaseInsensitive,         descriptor, nullptr};
  IoStatus io{};
  HANDLE handle = nullptr;
  const ULONG options =
      kSynchronous | kOpenReparsePoint | kBackupIntent | (folder ? kDirectory : 0);
  const LONG result = createFile(&handle, access, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 disposition, options, nullptr, 0);
  if (result < 0) return static_cast<Status>(toWindowsCode(result));
  opened.Reset(handle);
  return status::kOk;
}

Status OpenRelative(HANDLE root, const std::wstring& name, DWORD access, KernelHandle& opened) {
  constexpr ULONG kOpenExisting = 1;  // FILE_OPEN
  return CreateRelative(root, name, access, kOpenExisting, false, nullptr, opened);
}

// One part only: ".." would lead out of the folder.
bool SinglePart(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

}  // namespace

Win32FileSystem::Win32FileSystem() {
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

std::string Win32FileSystem::CurrentFolder() {
  std::wstring folder;
  std::string utf8;
  const bool read = FillWide(
      [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); }, folder);
  if (!read || !PathFromSystem(folder, utf8)) return {};
  return utf8;
}

Status Win32FileSystem::SetCurrentFolder(const std::string& path) {
  const WidePath folder(path);
  if (!folder) return folder.Error();
  if (!SetCurrentDirectoryW(folder.c_str())) return LastError();
  RememberDriveFolder();
  return status::kOk;
}

Status Win32FileSystem::SetCurrentDrive(const std::string& drive) {
  const WidePath root(drive.substr(0, 2));
  if (!root) return root.Error();
  return Result(SetCurrentDirectoryW(root.c_str()));
}

Status Win32FileSystem::GetAttributes(const std::string& path, std::uint32_t& attributes) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  DWORD found = GetFileAttributesW(wide.c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return LastError();
  attributes = found;
  return status::kOk;
}

Status Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  return Result(SetFileAttributesW(wide.c_str(), attributes));
}

// A name that is not well-formed UTF-16 cannot be named back to the system:
// the listing fails rather than leave it out unseen.
Status Win32FileSystem::FindEntries(const std::string& pattern, std::vector<DirEntry>& entries) {
  entries.clear();
  const WidePath wide(pattern);
  if (!wide) return wide.Error();
  WIN32_FIND_DATAW data;
  FindHandle search(FindFirstFileW(wide.c_str(), &data));
  if (!search) return LastError();
  Status result = status::kOk;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    std::string utf8;
    if (!ToUtf8(name, utf8)) {
      result = status::kNoUnicodeTranslation;
      break;
    }
    entries.push_back(DirEntry{std::move(utf8), data.dwFileAttributes,
                               (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow});
  } while (FindNextFileW(search.Get(), &data));
  if (result == status::kOk && GetLastError() != ERROR_NO_MORE_FILES) result = LastError();
  if (result == status::kOk && entries.empty()) result = status::kFileNotFound;
  if (result != status::kOk) entries.clear();
  return result;
}

Status Win32FileSystem::CreateFolder(const std::string& path) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  return Result(CreateDirectoryW(wide.c_str(), nullptr));
}

Status Win32FileSystem::RemoveFolder(const std::string& path) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  return Result(RemoveDirectoryW(wide.c_str()));
}

Status Win32FileSystem::DeleteFile(const std::string& path) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  return Result(DeleteFileW(wide.c_str()));
}

Status Win32FileSystem::CopyFile(const std::string& from, const std::string& to) {
  const WidePath source(from);
  const WidePath target(to);
  if (!source || !target) return status::kInvalidName;
  return Result(CopyFileW(source.c_str(), target.c_str(), FALSE));
}

Status Win32FileSystem::CopyFileNew(const std::string& from, const std::string& to) {
  const WidePath source(from);
  const WidePath target(to);
  if (!source || !target) return status::kInvalidName;
  return Result(CopyFileW(source.c_str(), target.c_str(), TRUE));
}

Status Win32FileSystem::ReplaceFile(const std::string& from, const std::string& to) {
  const WidePath source(from);
  const WidePath target(to);
  if (!source || !target) return status::kInvalidName;
  const DWORD writeThrough = kFlushesSkipped ? 0 : MOVEFILE_WRITE_THROUGH;
  return Result(
      MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | writeThrough));
}

Status Win32FileSystem::MoveFile(const std::string& from, const std::string& to) {
  const WidePath source(from);
  const WidePath target(to);
  if (!source || !target) return status::kInvalidName;
  return Result(MoveFileExW(source.c_str(), target.c_str(), 0));
}

// Others may read a file we have open, nobody may write it. Every handle
// may look at the file's place and access list; a writer's may also delete,
// move it and set its attributes.
Status Win32FileSystem::Open(const std::string& path, OpenMode mode,
                             std::unique_ptr<BinaryFile>& file) {
  DWORD access = GENERIC_READ | FILE_READ_ATTRIBUTES | READ_CONTROL;
  DWORD disposition = OPEN_EXISTING;
  if (mode != OpenMode::kRead) access |= GENERIC_WRITE | DELETE | FILE_WRITE_ATTRIBUTES;
  if (mode == OpenMode::kCreateAlways) disposition = CREATE_ALWAYS;
  if (mode == OpenMode::kCreateNew) disposition = CREATE_NEW;
  const WidePath wide(path);
  if (!wide) return wide.Error();
  KernelHandle handle(CreateFileW(wide.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return LastError();
  file = std::make_unique<Win32BinaryFile>(std::move(handle));
  return status::kOk;
}

Status Win32FileSystem::CreateNew(const std::string& path, Access access,
                                  std::unique_ptr<BinaryFile>& file) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  SecurityDescriptor descriptor;
  if (access == Access::kPrivate) {
    if (Status status = descriptor.MakePrivateFile(); status != status::kOk) return status;
  }
  const DWORD rights = GENERIC_READ | GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES |
                       FILE_WRITE_ATTRIBUTES | READ_CONTROL;
  KernelHandle handle(CreateFileW(wide.c_str(), rights, FILE_SHARE_READ,
                                  access == Access::kPrivate ? descriptor.Attributes() : nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return LastError();
  file = std::make_unique<Win32BinaryFile>(std::move(handle));
  return status::kOk;
}

// A link of the name is never followed (FILE_CREATE fails on any name that
// is taken), and the folder is made in the parent object itself.
Status Win32FileSystem::CreateFolderIn(FileEntry& parent, const std::string& name, Access access,
                                       std::unique_ptr<FileEntry>& made) {
  auto* owner = dynamic_cast<HandleOwner*>(&parent);
  if (owner == nullptr) return status::kInvalidHandle;
  if (!SinglePart(name)) return status::kInvalidName;
  std::wstring wide;
  if (!ToWide(name, wide)) return status::kInvalidName;
  SecurityDescriptor descriptor;
  if (access == Access::kPrivate) {
    if (Status status = descriptor.MakePrivateFile(); status != status::kOk) return status;
  }
  void* list = access == Access::kPrivate ? descriptor.Get() : nullptr;
  constexpr ULONG kCreate = 2;  // FILE_CREATE
  KernelHandle handle;
  Status created = CreateRelative(owner->NativeHandle(), wide, kEntryAccess | FILE_LIST_DIRECTORY,
                                  kCreate, true, list, handle);
  if (created == ERROR_FILE_EXISTS) created = status::kAlreadyExists;  // as CreateDirectory says
  if (created != status::kOk) return created;
  made = std::make_unique<Win32FileEntry>(std::move(handle));
  return status::kOk;
}

// A link at the name is opened itself on Windows, and shows as one; Wine
// follows it, and the final path tells.
Status Win32FileSystem::OpenEntry(const std::string& path, std::unique_ptr<FileEntry>& entry) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  KernelHandle handle(
      CreateFileW(wide.c_str(), kEntryAccess, shareAll, nullptr, OPEN_EXISTING, flags, nullptr));
  if (!handle && GetLastError() == ERROR_ACCESS_DENIED) {
    handle.Reset(CreateFileW(wide.c_str(), kEntryLookAccess, shareAll, nullptr, OPEN_EXISTING,
                             flags, nullptr));
  }
  if (!handle) return LastError();
  entry = std::make_unique<Win32FileEntry>(std::move(handle));
  return status::kOk;
}

Status Win32FileSystem::OpenEntryIn(FileEntry& folder, const std::string& name,
                                    std::unique_ptr<FileEntry>& entry) {
  auto* owner = dynamic_cast<HandleOwner*>(&folder);
  if (owner == nullptr) return status::kInvalidHandle;
  if (!SinglePart(name)) return status::kInvalidName;
  std::wstring wide;
  if (!ToWide(name, wide)) return status::kInvalidName;
  KernelHandle handle;
  Status opened = OpenRelative(owner->NativeHandle(), wide, kEntryAccess, handle);
  if (opened == ERROR_ACCESS_DENIED) {
    opened = OpenRelative(owner->NativeHandle(), wide, kEntryLookAccess, handle);
  }
  if (opened != status::kOk) return opened;
  entry = std::make_unique<Win32FileEntry>(std::move(handle));
  return status::kOk;
}

std::string Win32FileSystem::LongPath(const std::string& path) {
  std::wstring wide;
  std::string utf8;
  if (!ToWide(path, wide)) return path;
  const std::wstring full = FullPath(wide);
  if (full.empty()) return path;
  return PathFromSystem(win32::LongPath(full), utf8) ? utf8 : path;
}

Status Win32FileSystem::FindLink(const std::string& path, std::string& link) {
  link.clear();
  std::wstring wide;
  if (!ToWide(path, wide)) return status::kInvalidName;
  std::wstring full = FullPath(wide);
  if (full.empty()) return LastError();
  bool drivePath = full.size() >= 3 && full[1] == L':' && full[2] == L'\\';
  if (!drivePath) return status::kPathNotFound;
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();

  std::wstring deepest;
  for (std::size_t end = 3; end <= full.size();) {
    std::wstring part = full.substr(0, end);
    DWORD attributes = GetFileAttributesW(SystemPathForm(part).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      Status error = LastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) break;
      return error;
    }
    // A drive root is where the drive itself leads, never a link on the way;
    // Wine marks one whose host folder is a mount point.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && end > 3) {
      return ToUtf8(part, link) ? status::kOk : status::kNoUnicodeTranslation;
    }
    deepest = part;
    if (end == full.size()) break;
    std::size_t next = full.find(L'\\', end + 1);
    end = next == std::wstring::npos ? full.size() : next;
  }
  // Every part above the deepest one is a folder, and Wine marks links to
  // folders; only the deepest can be an unmarked link to a file. On Windows
  // the attribute is complete, and a substituted drive would end elsewhere.
  if (deepest.empty() || !RunningUnderWine()) return status::kOk;
  bool elsewhere = false;
  if (Status s = EndsElsewhere(deepest, elsewhere); s != status::kOk) return s;
  if (elsewhere && !ToUtf8(deepest, link)) return status::kNoUnicodeTranslation;
  return status::kOk;
}

std::vector<std::string> Win32FileSystem::Drives() {
  // Four characters a drive ("C:\\" and its zero), and the zero that ends
  // the list; the length comes back without that last zero.
  std::wstring buffer(4 * 26 + 1, L'\0');
  for (;;) {
    const DWORD length =
        GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size() - 1), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size() - 1) {
      buffer.resize(length);
      break;
    }
    buffer.assign(length + 2, L'\0');
  }
  std::vector<std::string> roots;
  for (std::size_t at = 0; at < buffer.size() && buffer[at] != L'\0';) {
    std::size_t end = buffer.find(L'\0', at);
    if (end == std::wstring::npos) end = buffer.size();
    roots.push_back(Utf8Text(std::wstring_view(buffer).substr(at, end - at)));
    at = end + 1;
  }
  return roots;
}

Status Win32FileSystem::GetDiskFreeSpace(const std::string& root, DiskFreeSpace& space) {
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD totalClusters = 0;
  const WidePath wide(root);
  if (!wide) return wide.Error();
  if (!GetDiskFreeSpaceW(wide.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &totalClusters)) {
    return LastError();
  }
  space = DiskFreeSpace{sectorsPerCluster, bytesPerSector, freeClusters, totalClusters};
  return status::kOk;
}

// A folder's handle needs the right to write for its flush.
Status Win32FileSystem::FlushFolder(const std::string& path) {
  const WidePath wide(path);
  if (!wide) return wide.Error();
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const KernelHandle folder(CreateFileW(wide.c_str(), GENERIC_WRITE, shareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder) return LastError();
  std::uint32_t attributes = 0;
  if (const Status looked = HandleAttributes(folder.Get(), attributes); looked != status::kOk) {
    return looked;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return ERROR_DIRECTORY;  // what the memory backend answers for a file
  }
  return kFlushesSkipped ? status::kOk : Result(FlushFileBuffers(folder.Get()));
}

std::unique_ptr<BackgroundFlush> Win32FileSystem::StartBackgroundFlush() {
  return std::make_unique<Win32BackgroundFlush>();
}

// The volume is opened as a device: "\\.\C:" for a drive, the volume's
// own name for a folder it is mounted on.
Status Win32FileSystem::FlushVolume(const std::string& path) {
  if (kFlushesSkipped) return status::kOk;
  const WidePath wide(path);
  if (!wide) return wide.Error();
  // The root is never longer than the path it is taken from.
  std::wstring root(wide.str().size() + 2, L'\0');
  if (!GetVolumePathNameW(wide.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
    return LastError();
  }
  root.resize(wcslen(root.c_str()));
  std::wstring device;
  if (root.size() == 3 && root[1] == L':') {
    device = L"\\\\.\\" + root.substr(0, 2);
  } else {
    std::wstring volume(64, L'\0');  // "\\?\Volume{GUID}\" has 49 characters
    if (!GetVolumeNameForVolumeMountPointW(root.c_str(), volume.data(),
                                           static_cast<DWORD>(volume.size()))) {
      return LastError();
    }
    device = volume.c_str();
    if (!device.empty() && device.back() == L'\\') device.pop_back();
  }
  const KernelHandle volume(CreateFileW(device.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
  if (!volume) return LastError();
  return Result(FlushFileBuffers(volume.Get()));
}

// Without best-fit, WideCharToMultiByte puts the default character only where
// the code page lacks one; the flag it sets says so. A code page where that
// flag cannot be asked for (UTF-8, UTF-7) has every character.
Status Win32FileSystem::ToAnsiCodePage(const std::string& text, std::string& bytes) {
  std::wstring wide;
  if (!ToWide(text, wide)) return status::kNoUnicodeTranslation;
  bytes.clear();
  if (wide.empty()) return status::kOk;
  const UINT codePage = GetACP();
  const bool canTell = codePage != CP_UTF8 && codePage != CP_UTF7;
  const DWORD flags = canTell ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL usedDefault = FALSE;
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr,
                                         canTell ? &usedDefault : nullptr);
  if (needed <= 0) return LastError();
  bytes.assign(static_cast<std::size_t>(needed), '\0');
  const int written = WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(),
                                          needed, nullptr, canTell ? &usedDefault : nullptr);
  if (written != needed) return LastError();
  if (usedDefault) {
    bytes.clear();
    return status::kNoUnicodeTranslation;
  }
  return status::kOk;
}

}  // namespace tolmarin::platform::win32
