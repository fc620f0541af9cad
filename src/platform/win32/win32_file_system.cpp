#include "platform/win32/win32_file_system.h"

#include <cstring>
#include <utility>

#include "platform/win32/late_bound.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_binary_file.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

namespace {

Status LastError() { return static_cast<Status>(GetLastError()); }

Status Result(BOOL ok) { return ok ? status::kOk : LastError(); }

// Win32 keeps one current folder per process; each drive's own one lives in
// the environment variable "=D:", which GetFullPathNameA reads for "D:" and
// which the C runtime's _chdir keeps up to date. So do we.
void RememberDriveFolder() {
  char folder[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length < 2 || length >= sizeof folder || folder[1] != ':') return;
  const char name[] = {'=', folder[0], ':', '\0'};
  SetEnvironmentVariableA(name, folder);
}

std::string FullPath(const std::string& path) {
  DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return "";
  std::string full(needed, '\0');
  DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  full.resize(length < needed ? length : 0);
  return full;
}

// The path with every part in its long form, as the final path has it; the
// path itself when that cannot be had.
std::string LongPath(const std::string& path) {
  DWORD needed = GetLongPathNameA(path.c_str(), nullptr, 0);
  if (needed == 0) return path;
  std::string longPath(needed, '\0');
  DWORD length = GetLongPathNameA(path.c_str(), longPath.data(), needed);
  if (length == 0 || length >= needed) return path;
  longPath.resize(length);
  return longPath;
}

// Whether opening `path` ends somewhere else than `path`: a link lies on the
// way. Letter case and the "\\?\" prefix of the final path do not count.
Status EndsElsewhere(const std::string& path, bool& elsewhere) {
  using FinalPathName = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
  static const auto finalPathName =
      LateBound<FinalPathName>("kernel32.dll", "GetFinalPathNameByHandleA");
  elsewhere = false;
  if (finalPathName == nullptr) return status::kOk;
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  KernelHandle handle(CreateFileA(path.c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) {
    Status error = LastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? status::kOk : error;
  }
  std::string final(MAX_PATH, '\0');
  DWORD length = finalPathName(handle.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);  // the size asked for, which counts the zero
    length = finalPathName(handle.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
  }
  Status error = length == 0 ? LastError() : status::kOk;
  if (length >= final.size()) error = ERROR_INSUFFICIENT_BUFFER;
  if (error != status::kOk) return error;
  final.resize(length);
  if (final.rfind("\\\\?\\", 0) == 0) final.erase(0, 4);
  // The long form costs a folder listing a part under Wine (two, as it is
  // asked for its size first), and a path made by the program is in its
  // long form already: it is needed only when the two differ.
  elsewhere = lstrcmpiA(final.c_str(), path.c_str()) != 0 &&
              lstrcmpiA(final.c_str(), LongPath(path).c_str()) != 0;
  return status::kOk;
}

}  // namespace

Win32FileSystem::Win32FileSystem() {
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

std::string Win32FileSystem::CurrentFolder() {
  DWORD needed = GetCurrentDirectoryA(0, nullptr);
  std::string folder(needed, '\0');
  DWORD length = GetCurrentDirectoryA(needed, folder.data());
  folder.resize(length < needed ? length : 0);
  return folder;
}

Status Win32FileSystem::SetCurrentFolder(const std::string& path) {
  if (!SetCurrentDirectoryA(path.c_str())) return LastError();
  RememberDriveFolder();
  return status::kOk;
}

Status Win32FileSystem::SetCurrentDrive(const std::string& drive) {
  return Result(SetCurrentDirectoryA(drive.substr(0, 2).c_str()));
}

Status Win32FileSystem::GetAttributes(const std::string& path, std::uint32_t& attributes) {
  DWORD found = GetFileAttributesA(path.c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return LastError();
  attributes = found;
  return status::kOk;
}

Status Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  return Result(SetFileAttributesA(path.c_str(), attributes));
}

Status Win32FileSystem::FindEntries(const std::string& pattern, std::vector<DirEntry>& entries) {
  entries.clear();
  WIN32_FIND_DATAA data;
  FindHandle search(FindFirstFileA(pattern.c_str(), &data));
  if (!search) return LastError();
  Status result = status::kOk;
  do {
    if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0) {
      entries.push_back(DirEntry{data.cFileName, data.dwFileAttributes,
                                 (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow});
    }
  } while (FindNextFileA(search.Get(), &data));
  if (GetLastError() != ERROR_NO_MORE_FILES) result = LastError();
  if (result == status::kOk && entries.empty()) result = status::kFileNotFound;
  if (result != status::kOk) entries.clear();
  return result;
}

Status Win32FileSystem::CreateFolder(const std::string& path) {
  return Result(CreateDirectoryA(path.c_str(), nullptr));
}

Status Win32FileSystem::RemoveFolder(const std::string& path) {
  return Result(RemoveDirectoryA(path.c_str()));
}

Status Win32FileSystem::DeleteFile(const std::string& path) {
  return Result(DeleteFileA(path.c_str()));
}

Status Win32FileSystem::CopyFile(const std::string& from, const std::string& to) {
  return Result(CopyFileA(from.c_str(), to.c_str(), FALSE));
}

Status Win32FileSystem::CopyFileNew(const std::string& from, const std::string& to) {
  return Result(CopyFileA(from.c_str(), to.c_str(), TRUE));
}

Status Win32FileSystem::ReplaceFile(const std::string& from, const std::string& to) {
  return Result(
      MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

Status Win32FileSystem::MoveFile(const std::string& from, const std::string& to) {
  return Result(MoveFileExA(from.c_str(), to.c_str(), 0));
}

// Others may read a file we have open, nobody may write it.
Status Win32FileSystem::Open(const std::string& path, OpenMode mode,
                             std::unique_ptr<BinaryFile>& file) {
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (mode != OpenMode::kRead) access |= GENERIC_WRITE;
  if (mode == OpenMode::kCreateAlways) disposition = CREATE_ALWAYS;
  if (mode == OpenMode::kCreateNew) disposition = CREATE_NEW;
  KernelHandle handle(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return LastError();
  file = std::make_unique<Win32BinaryFile>(std::move(handle));
  return status::kOk;
}

Status Win32FileSystem::FindLink(const std::string& path, std::string& link) {
  link.clear();
  std::string full = FullPath(path);
  if (full.empty()) return LastError();
  bool drivePath = full.size() >= 3 && full[1] == ':' && full[2] == '\\';
  if (!drivePath) return status::kPathNotFound;
  while (full.size() > 3 && full.back() == '\\') full.pop_back();

  std::string deepest;
  for (std::size_t end = 3; end <= full.size();) {
    std::string part = full.substr(0, end);
    DWORD attributes = GetFileAttributesA(part.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      Status error = LastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) break;
      return error;
    }
    // A drive root is where the drive itself leads, never a link on the way;
    // Wine marks one whose host folder is a mount point.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && end > 3) {
      link = part;
      return status::kOk;
    }
    deepest = part;
    if (end == full.size()) break;
    std::size_t next = full.find('\\', end + 1);
    end = next == std::string::npos ? full.size() : next;
  }
  // Every part above the deepest one is a folder, and Wine marks links to
  // folders; only the deepest can be an unmarked link to a file. On Windows
  // the attribute is complete, and a substituted drive would end elsewhere.
  if (deepest.empty() || !RunningUnderWine()) return status::kOk;
  bool elsewhere = false;
  if (Status s = EndsElsewhere(deepest, elsewhere); s != status::kOk) return s;
  if (elsewhere) link = deepest;
  return status::kOk;
}

std::vector<std::string> Win32FileSystem::Drives() {
  char buffer[512] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof buffer - 1, buffer);
  std::vector<std::string> roots;
  for (const char* root = buffer; root < buffer + length && *root != '\0';
       root += std::strlen(root) + 1) {
    roots.emplace_back(root);
  }
  return roots;
}

Status Win32FileSystem::GetDiskFreeSpace(const std::string& root, DiskFreeSpace& space) {
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD totalClusters = 0;
  if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &totalClusters)) {
    return LastError();
  }
  space = DiskFreeSpace{sectorsPerCluster, bytesPerSector, freeClusters, totalClusters};
  return status::kOk;
}

}  // namespace tolmarin::platform::win32
