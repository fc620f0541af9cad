// The contract against the real calls, run under Wine by wine-run: the test
// key lives in the prefix's registry, the scratch folders on drive T:.
#include <stdexcept>
#include <string>
#include <vector>

#include "contract_environment.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_random.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::contract {

using platform::IgnoreResult;

namespace {

using platform::RegKey;
using platform::status::kOk;
using platform::win32::LateBound;

// The test key sits under this parent, one subkey per process id; the destructor also deletes the
// parent, and that succeeds only when no subkey is left under it.
constexpr const char* kKeyParent = "SOFTWARE\\TolmarinContract";
// Every scratch folder name begins with this prefix, and DeleteFolderTree refuses any folder that
// does not, so a tree delete is held to folders made by the environment on drive T:.
constexpr const char* kScratchPrefix = "T:\\contract-";

// Removes a key and its subkeys; RegDeleteKeyA refuses keys with subkeys.
void DeleteKeyTree(platform::Registry& registry, RegKey root, const std::string& path) {
  RegKey key = 0;
  if (registry.OpenKeyEx(root, path, 0, platform::kKeyAllAccess, key) == kOk) {
    char name[1024];
    // Index 0 is asked for on every pass because each pass deletes that subkey, so the next one
    // moves down to index 0; the loop ends when enumeration stops returning kOk.
    while (registry.EnumKey(key, 0, name, sizeof name) == kOk) {
      DeleteKeyTree(registry, key, name);
    }
    // The handle is closed before DeleteKey, so this function no longer holds open the key being
    // removed.
    IgnoreResult(registry.CloseKey(key));
  }
  IgnoreResult(registry.DeleteKey(root, path));
}

// Removes a scratch folder and everything in it, read-only files included.
// Tidying after a test: whatever stays goes with the test's prefix.
// Links must be gone first: a delete through one reaches its target.
void DeleteFolderTree(platform::FileSystem& files, const std::string& folder) {
  // rfind from position 0 tests only whether the path begins with the prefix; nested folders pass
  // because their paths extend their parent's.
  if (folder.rfind(kScratchPrefix, 0) != 0) throw std::logic_error("not a scratch folder");
  std::vector<platform::DirEntry> entries;
  IgnoreResult(files.FindEntries(folder + "\\*", entries));
  for (const platform::DirEntry& entry : entries) {
    std::string path = folder + "\\" + entry.name;
    if ((entry.attributes & platform::attr::kDirectory) != 0) {
      // The attributes are cleared first so that a read-only folder can be removed once it is
      // empty.
      IgnoreResult(files.SetAttributes(path, platform::attr::kNormal));
      DeleteFolderTree(files, path);
    } else {
      // A read-only file cannot be deleted until its attribute is cleared.
      IgnoreResult(files.SetAttributes(path, platform::attr::kNormal));
      IgnoreResult(files.DeleteFile(path));
    }
  }
  IgnoreResult(files.RemoveFolder(folder));
}

// Resolves a UTF-8 path against the current folder with GetFullPathNameW, converting to wide and
// back; a failure at any of the three steps throws with the path named.
std::string FullPath(const std::string& path) {
  std::wstring wide;
  std::wstring full;
  std::string utf8;
  if (!platform::win32::ToWide(path, wide) ||
      !platform::win32::FillWide(
          [&](wchar_t* buffer, DWORD size) {
            return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
          },
          full) ||
      !platform::win32::ToUtf8(full, utf8)) {
    throw std::runtime_error("no full path for " + path);
  }
  return utf8;
}

std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  if (!platform::win32::ToWide(utf8, wide)) throw std::runtime_error("not UTF-8: " + utf8);
  return wide;
}

// Splits at backslashes and drops empty pieces; the backslash appended to the path flushes the
// last piece. For example, "T:\a\\b" gives {"T:", "a", "b"}.
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path + "\\") {
    if (c != '\\') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

// Wine 8's CreateSymbolicLinkA makes nothing and reports success, and its
// FSCTL_SET_REPARSE_POINT fails with ERROR_NOT_SUPPORTED; what it shows as
// links are the host's symbolic links. So under Wine on 32-bit Linux the
// environment makes them with the symlink system call, with a relative
// target inside the scratch folder, and unlinks them when it goes.
class WineLinks {
 public:
  // Returns "" when links can be made and a reason otherwise. On i386, a missing
  // wine_get_host_version means plain Windows, and a non-Linux host or a drive T: with no host
  // name gives a reason; other builds always give one.
  static std::string Unavailable() {
#if defined(__i386__)
    using HostVersion = void(CDECL*)(const char**, const char**);
    auto hostVersion = LateBound<HostVersion>(L"ntdll.dll", "wine_get_host_version");
    if (hostVersion == nullptr) return "";  // Windows: CreateSymbolicLinkA
    const char* system = "";
    const char* release = "";
    hostVersion(&system, &release);
    if (std::string(system) != "Linux") {
      return std::string("links are made on Linux only, not on ") + system;
    }
    // MakeLink needs T: to map to a host folder, since the link's folder is turned into a host
    // path there.
    if (UnixName("T:\\").empty()) return "Wine's wine_get_unix_file_name is missing";
    return "";
#else
    return "links are made by the 32-bit test build only";
#endif
  }

  // The host's name of a path on a Wine drive; "" when there is none.
  static std::string UnixName(const std::string& path) {
    using GetUnixName = char*(CDECL*)(const wchar_t*);
    // The lookup is done once, on the first call, and reused after that.
    static const auto getUnixName =
        LateBound<GetUnixName>(L"kernel32.dll", "wine_get_unix_file_name");
    if (getUnixName == nullptr) return "";
    std::wstring wide;
    if (!platform::win32::ToWide(path, wide)) return "";
    char* name = getUnixName(wide.c_str());
    if (name == nullptr) return "";
    std::string result = name;
    // The name is copied into result before the block is released with HeapFree on the process
    // heap.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
  }

  // Makes the 32-bit Linux system call directly through int 0x80, with target and link in ebx and
  // ecx; eax brings back 0 on success. Builds other than i386 return -1 without trying, so
  // MakeLink throws.
  static long Symlink(const std::string& target, const std::string& link) {
    long result = -1;
#if defined(__i386__)
    __asm__ volatile("int $0x80"
                     : "=a"(result)
                     : "a"(83L), "b"(target.c_str()), "c"(link.c_str())  // symlink
                     : "memory");
#endif
    return result;
  }

  static void Unlink(const std::string& link) {
#if defined(__i386__)
    long result = 0;
    __asm__ volatile("int $0x80"
                     : "=a"(result)
                     : "a"(10L), "b"(link.c_str())  // unlink
                     : "memory");
    (void)result;
#endif
  }
};

class Win32Environment : public ContractEnvironment {
 public:
  Win32Environment() {
    // The serial is shared by all instances in the process and makes each scratch folder distinct,
    // e.g. T:\contract-412-2 for process 412's second environment; the key uses the process id
    // alone.
    static int serial = 0;
    std::string unique = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    key_ = std::string(kKeyParent) + "\\" + std::to_string(GetCurrentProcessId());
    scratch_ = kScratchPrefix + unique;
    startFolder_ = files_.CurrentFolder();
    DeleteKeyTree(registry_, platform::kHkeyLocalMachine, key_);
    // Left by an earlier run whose process had the same number.
    DeleteFolderTree(files_, scratch_);
    // Creation fails when drive T: is absent, which is what the hint in the message points to.
    if (files_.CreateFolder(scratch_) != kOk) {
      throw std::runtime_error("cannot create " + scratch_ + " (run through wine-run)");
    }
  }

  ~Win32Environment() override {
    // The current folder is set back first: a current folder inside the scratch tree would block
    // its removal.
    IgnoreResult(files_.SetCurrentFolder(startFolder_));
    // Links go before DeleteFolderTree, as that function's comment requires.
    for (const std::string& link : unixLinks_) WineLinks::Unlink(link);
    for (const std::string& link : windowsLinks_) {
      // RemoveDirectoryW is tried first for a folder link; DeleteFileW is used only if that fails.
      if (!RemoveDirectoryW(Wide(link).c_str())) DeleteFileW(Wide(link).c_str());
    }
    DeleteFolderTree(files_, scratch_);
    DeleteKeyTree(registry_, platform::kHkeyLocalMachine, key_);
    IgnoreResult(
        registry_.DeleteKey(platform::kHkeyLocalMachine, kKeyParent));  // only once it is empty
  }

  platform::Registry& Registry() override { return registry_; }
  platform::FileSystem& Files() override { return files_; }
  platform::Random& Random() override { return random_; }
  std::string TestKey() override { return key_; }
  std::string Scratch() override { return scratch_; }
  std::string OtherDriveRoot() override { return "C:\\"; }
  std::string CannotMakeLinks() override { return WineLinks::Unavailable(); }

  void MakeLink(const std::string& path, const std::string& target) override {
    // Both ends are made absolute so that Inside compares full paths and the relative target below
    // is built from them.
    std::string link = FullPath(path);
    std::string to = FullPath(target);
    if (!Inside(link) || !Inside(to)) {
      throw std::logic_error("links stay inside the scratch folder: " + path + " -> " + target);
    }
    if (!platform::win32::RunningUnderWine()) {
      using CreateLink = BOOLEAN(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
      static const auto createLink = LateBound<CreateLink>(L"kernel32.dll", "CreateSymbolicLinkW");
      DWORD flags = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
      DWORD found = GetFileAttributesW(platform::win32::SystemPathForm(Wide(to)).c_str());
      // The extra flag is set only when the target already exists as a folder; a missing target is
      // linked as a file.
      if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) != 0) flags |= 0x1;
      if (createLink == nullptr ||
          !createLink(platform::win32::SystemPathForm(Wide(link)).c_str(),
                      platform::win32::SystemPathForm(Wide(to)).c_str(), flags)) {
        throw std::runtime_error("CreateSymbolicLinkW failed for " + link);
      }
      windowsLinks_.push_back(link);
      return;
    }
    // Under Wine the target becomes relative. For link T:\contract-7-1\a\l and target
    // T:\contract-7-1\b\f, from is {T:,contract-7-1,a} and into is {T:,contract-7-1,b,f}. The
    // common count is 2, which gives "../b/f".
    std::vector<std::string> from = Parts(link);
    std::vector<std::string> into = Parts(to);
    std::string name = from.back();
    from.pop_back();
    std::size_t common = 0;
    while (common < from.size() && common < into.size() &&
           lstrcmpiW(Wide(from[common]).c_str(), Wide(into[common]).c_str()) == 0) {
      ++common;
    }
    std::string relative;
    for (std::size_t i = common; i < from.size(); ++i) relative += "../";
    for (std::size_t i = common; i < into.size(); ++i) {
      relative += into[i] + (i + 1 < into.size() ? "/" : "");
    }
    // The system call takes host paths, so the link's folder is translated, while the relative
    // target stays valid on the host.
    std::string folder = UnixFolderOf(link);
    std::string unixLink = folder + "/" + name;
    if (WineLinks::Symlink(relative, unixLink) != 0) {
      throw std::runtime_error("symlink failed for " + unixLink);
    }
    // Recorded so that the destructor unlinks it.
    unixLinks_.push_back(unixLink);
  }

 private:
  // True only for paths strictly below the scratch folder, compared case-insensitively. The
  // prefix's trailing backslash makes T:\contract-7-10 fail when scratch is T:\contract-7-1.
  bool Inside(const std::string& full) const {
    std::string prefix = scratch_ + "\\";
    return full.size() > prefix.size() &&
           lstrcmpiW(Wide(full.substr(0, prefix.size())).c_str(), Wide(prefix).c_str()) == 0;
  }

  static std::string UnixFolderOf(const std::string& link) {
    // A link path always has a backslash here because FullPath and Inside have already accepted
    // it.
    std::string folder = link.substr(0, link.find_last_of('\\'));
    std::string hostName = WineLinks::UnixName(folder);
    if (hostName.empty()) throw std::runtime_error("no host name for " + folder);
    return hostName;
  }

  platform::win32::Win32Registry registry_;
  platform::win32::Win32FileSystem files_;
  platform::win32::Win32Random random_;
  std::string key_;
  std::string scratch_;
  std::string startFolder_;
  std::vector<std::string> unixLinks_;
  std::vector<std::string> windowsLinks_;
};

}  // namespace

// Each call builds a new environment with its own scratch folder, which is cleaned up when the
// environment is destroyed.
std::unique_ptr<ContractEnvironment> MakeContractEnvironment() {
  return std::make_unique<Win32Environment>();
}

}  // namespace tolmarin::contract
