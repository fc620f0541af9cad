/*
 * Writes down, and later carries out, the removal of files and folders after the program has
 * ended. ArrangeRemovalAfterExit draws random bytes and stores the files, the folders and the hex
 * of those bytes under a private registry key. It flushes the key and then asks the process layer
 * to run the removal with that ticket; any failure drops the record. CarryOutRemoval reads the
 * record only through a key whose protection checks out and compares the ticket. It drops and
 * flushes the record before deleting anything, then deletes files and then folders, retrying while
 * they are busy. Paths are stored as one text joined by '|'.
 */
#include "uninstall/removal_after_exit.h"

#include <cctype>

#include "files/checked_files.h"
#include "files/digest.h"
#include "registry/product.h"
#include "registry/registry_access.h"

namespace tolmarin::uninstall {

namespace {

namespace st = platform::status;
using platform::kHkeyLocalMachine;
using platform::Status;

// Written as hex, the 32 bytes give 64 characters, which CarryOutRemoval checks as 2 *
// kTicketBytes.
constexpr std::size_t kTicketBytes = 32;
constexpr char kTicketValue[] = "Ticket";
constexpr char kFilesValue[] = "Files";
constexpr char kFoldersValue[] = "Folders";
// No Windows path holds it.
constexpr char kSeparator = '|';
// The ended program's file can stay busy for a moment after its end.
constexpr int kBusyRetries = 50;

// For example, {"C:\a", "C:\b"} gives "C:\a|C:\b", and an empty list gives "".
std::string Joined(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) {
    if (!text.empty()) text += kSeparator;
    text += path;
  }
  return text;
}

// "C:\a|C:\b" splits into two paths. "" gives an empty vector, so an empty list comes back as it
// went in. "a||b" yields an empty middle path, which OnADrive later skips.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(kSeparator, start);
    if (end == std::string::npos) end = text.size();
    paths.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

// A path on a drive ("C:\..."): nothing else is ever written down, and
// "\\?\" and "\\.\" forms, which skip the checks of ordinary paths, never.
bool OnADrive(const std::string& path) {
  // "C:\x" passes. "\\?\C:\x" fails at path[1], and any '/' rejects the path.
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
         path[1] == ':' && path[2] == '\\' && path.find('/') == std::string::npos;
}

// The key, open, while only administrators may change it.
Status OpenProtected(platform::Registry& registry, platform::RegKey& key) {
  // On a failed check the key is closed here, so the caller never gets a handle to an unprotected
  // key.
  if (Status status = registry.OpenKey(kHkeyLocalMachine, product::kRemovalKey, key);
      status != st::kOk) {
    return status;
  }
  platform::Protection protection;
  Status status = registry.ReadKeyProtection(key, protection);
  if (status == st::kOk) status = files::CheckProtected(protection);
  if (status != st::kOk) platform::IgnoreResult(registry.CloseKey(key));  // not to be used
  return status;
}

Status ReadText(platform::Registry& registry, platform::RegKey key, const std::string& name,
                std::string& text) {
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  // The first query passes a null buffer to learn the type and size. A value that is not a string
  // is treated as missing.
  if (Status status = registry.QueryValueEx(key, name, &type, nullptr, &size); status != st::kOk) {
    return status;
  }
  if (type != platform::kRegSz) return st::kFileNotFound;
  std::string read(size, '\0');
  if (Status status = registry.QueryValueEx(key, name, &type, read.data(), &size);
      status != st::kOk) {
    return status;
  }
  // The size the second query returns may include a terminating zero, which StripAtZero cuts off.
  read.resize(size);
  text = registry::StripAtZero(read);
  return st::kOk;
}

// Results are ignored here; CarryOutRemoval checks on its own that the key is gone.
void DropRecord(platform::Registry& registry) {
  registry::RegDeleteTree(registry, kHkeyLocalMachine, product::kRemovalKey);
  registry::RegDeleteEmptyKey(registry, kHkeyLocalMachine, product::kVendorKey);
}

// Runs `step` again while what it works on is busy.
Status WhileBusy(const std::function<Status()>& step, const std::function<void()>& pause) {
  // With kBusyRetries at 50, the step runs at most 51 times with 50 pauses. Only access-denied and
  // sharing-violation statuses are retried.
  for (int attempt = 0;; ++attempt) {
    const Status status = step();
    if ((status != st::kAccessDenied && status != st::kSharingViolation) ||
        attempt == kBusyRetries) {
      return status;
    }
    pause();
  }
}

}  // namespace

Status ArrangeRemovalAfterExit(platform::System& platform, const RemovalRecord& record) {
  platform::Registry& registry = platform.registry;
  // Without the generator nothing is written and kNoSecretNumbers is returned.
  std::string bytes(kTicketBytes, '\0');
  if (platform.random.Secret(bytes.data(), bytes.size()) != st::kOk) {
    return files::kNoSecretNumbers;
  }
  const std::string ticket = files::Hex(bytes);
  platform::RegKey parent = 0;
  // The vendor key is made first so the record's key has a parent; its handle is not needed.
  if (Status status = registry.CreateKey(kHkeyLocalMachine, product::kVendorKey, parent);
      status != st::kOk) {
    return status;
  }
  platform::IgnoreResult(registry.CloseKey(parent));  // made; the record's key is opened on its own
  platform::RegKey key = 0;
  if (Status status = registry.CreatePrivateKey(kHkeyLocalMachine, product::kRemovalKey, key);
      status != st::kOk) {
    DropRecord(registry);
    return status;
  }
  platform::Protection protection;
  // A failed protection check stops the value writes, because the loop breaks at once, and the
  // record is dropped at 718.
  Status status = registry.ReadKeyProtection(key, protection);
  if (status == st::kOk) status = files::CheckProtected(protection);
  const std::string filesText = Joined(record.files);
  const std::string foldersText = Joined(record.folders);
  for (const auto& [name, text] :
       {std::pair<const char*, const std::string&>{kFilesValue, filesText},
        {kFoldersValue, foldersText},
        {kTicketValue, ticket}}) {
    if (status != st::kOk) break;
    status = registry.SetValueEx(key, name, platform::kRegSz, text.data(),
                                 static_cast<std::uint32_t>(text.size()));
  }
  // On the disk before the copy can look for it.
  if (status == st::kOk) status = registry.FlushKey(key);
  platform::IgnoreResult(registry.CloseKey(key));  // written, or dropped below
  // The copy is started only once the record is on the disk. If it cannot be started, the record
  // goes, so no record stays behind without a copy to use it.
  if (status == st::kOk) status = platform.process.RemoveAfterExit(ticket);
  if (status != st::kOk) DropRecord(registry);
  return status;
}

// All three values must read, or nothing is returned, and ticket and record are left untouched.
bool ReadRemovalRecord(platform::Registry& registry, std::string& ticket, RemovalRecord& record) {
  platform::RegKey key = 0;
  if (OpenProtected(registry, key) != st::kOk) return false;
  std::string filesText;
  std::string foldersText;
  std::string stored;
  const bool read = ReadText(registry, key, kTicketValue, stored) == st::kOk &&
                    ReadText(registry, key, kFilesValue, filesText) == st::kOk &&
                    ReadText(registry, key, kFoldersValue, foldersText) == st::kOk;
  platform::IgnoreResult(registry.CloseKey(key));  // only read
  if (!read) return false;
  ticket = stored;
  record = RemovalRecord{Split(filesText), Split(foldersText)};
  return true;
}

bool CarryOutRemoval(platform::Registry& registry, platform::FileSystem& files,
                     const std::string& ticket, const std::function<void()>& pause) {
  std::string stored;
  RemovalRecord record;
  if (!ReadRemovalRecord(registry, stored, record)) return false;
  // The length is checked before SameMark compares the two texts.
  if (stored.size() != 2 * kTicketBytes || !files::SameMark(stored, ticket)) return false;
  // Used once: gone, on the disk, before anything it names is.
  DropRecord(registry);
  // A record still present, or a flush that fails, stops everything before any file is touched.
  // This keeps the record usable only once.
  if (registry::RegKeyExists(registry, kHkeyLocalMachine, product::kRemovalKey) ||
      registry.FlushKey(kHkeyLocalMachine) != st::kOk) {
    return false;
  }
  // Files go before folders, so folders can be empty when their turn comes. Paths not on a drive
  // are skipped without notice.
  for (const std::string& file : record.files) {
    if (!OnADrive(file)) continue;
    // What cannot go stays; nobody is left to be told.
    platform::IgnoreResult(WhileBusy([&] { return files::DeleteFileAt(files, file); }, pause));
  }
  for (const std::string& folder : record.folders) {
    if (!OnADrive(folder)) continue;
    // Folders are removed in the recorded order, each only when empty, so inner folders must come
    // before outer ones.
    platform::IgnoreResult(WhileBusy([&] { return files::RemoveFolderAt(files, folder); }, pause));
  }
  return true;
}

}  // namespace tolmarin::uninstall
