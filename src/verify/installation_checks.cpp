#include "verify/installation_checks.h"

#include <algorithm>
#include <memory>
#include <set>
#include <span>
#include <string_view>

#include "copy/install_fields.h"
#include "files/checked_files.h"
#include "files/digest.h"
#include "files/file_helpers.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "uninstall/path_checks.h"

namespace tolmarin::verify {

namespace {

namespace st = platform::status;
using Kind = Difference::Kind;
using platform::Status;
using uninstall::Upper;

// What a failure to open `path` tells of it; false when it opened.
bool OpenFailed(Status status, const std::string& path, std::vector<Difference>& found,
                bool texture = false) {
  if (status == st::kOk) return false;
  if (files::IsMissing(status)) {
    found.push_back({Kind::kMissing, path, {}, st::kOk, {}, 0, 0, texture});
  } else if (status == files::kThroughLink) {
    found.push_back({Kind::kLink, path, {}, st::kOk, {}, 0, 0, texture});
  } else {
    found.push_back({Kind::kNotLookedAt, path, {}, status, {}, 0, 0, texture});
  }
  return true;
}

// The whole file at `path`, read through a handle checked to be where its
// name says; up to `limit` bytes, `length` its true size.
Status ReadChecked(platform::FileSystem& files, const std::string& path, std::string& bytes,
                   std::uint32_t& length, std::uint32_t limit = 0xFFFFFFFFu) {
  std::unique_ptr<platform::BinaryFile> file;
  if (Status status = files::OpenToRead(files, path, file); status != st::kOk) return status;
  if (Status status = file->Length(length); status != st::kOk) return status;
  if (length > limit) return st::kOk;
  return files::ReadAll(*file, bytes);
}

// Up to `count` bytes from the file's position, into `hash` or `bytes`.
Status ReadBlocks(platform::BinaryFile& file, std::uint32_t count, files::Sha256Stream* hash,
                  std::string* bytes) {
  constexpr std::uint32_t kBlock = 64 * 1024;
  std::string block(kBlock, '\0');
  while (count > 0) {
    std::uint32_t read = 0;
    if (Status status = file.Read(block.data(), std::min(count, kBlock), read); status != st::kOk) {
      return status;
    }
    if (read == 0) break;
    const std::string_view got(block.data(), read);
    if (hash != nullptr) hash->Add(got);
    if (bytes != nullptr) bytes->append(got);
    count -= read;
  }
  return st::kOk;
}

// The list as its bytes give it; false for bytes that are no list.
bool ListOf(const std::string& bytes, scenerylist::SceneryList& list,
            scenerylist::FormatResult& result) {
  result = scenerylist::ParseSceneryList(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), list);
  return result.ok;
}

// Where the install put the entry: in place of one of the same title in the
// list as it was, or first. 0 when that list is not there as it was kept.
int PlaceAtInstall(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                   const scenerylist::SceneryArea& entry) {
  if (!parts.listBefore || parts.listBefore->digest.empty()) return 0;
  std::string bytes;
  std::uint32_t length = 0;
  if (ReadChecked(files, parts.listBefore->backup, bytes, length, scenerylist::kMaxFileLength) !=
          st::kOk ||
      !files::SameMark(files::Sha256Hex(bytes), parts.listBefore->digest)) {
    return 0;
  }
  scenerylist::SceneryList before;
  scenerylist::FormatResult result;
  if (!ListOf(bytes, before, result)) return 0;
  const int place = scenerylist::FindSceneryArea(before, entry);
  return place == 0 ? 1 : place;
}

// Whether the value read as `type` and `bytes` is `value`; a text is
// compared as the registry gives it back, without its end.
bool Holds(platform::Registry& registry, const WrittenValue& value, std::uint32_t type,
           const std::string& bytes) {
  if (type != value.type) return false;
  if (type != platform::kRegSz) return bytes == value.bytes;
  std::string text;
  return registry::RegReadString(registry, platform::kHkeyLocalMachine, value.key, value.name,
                                 text) &&
         text == value.bytes;
}

}  // namespace

void CheckMadeFiles(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                    std::vector<Difference>& found) {
  // Files made beside the simulator's own only took their place: the list
  // and the patched file are checked for themselves.
  const std::string scenery = Upper(parts.simFolder + "\\scenery");
  const std::string textures = parts.installFolder + "\\TEXTURE";
  for (const std::string& path : parts.files) {
    if (Upper(uninstall::FolderOf(path)) == scenery) continue;
    const bool texture = uninstall::Within(path, textures);
    std::unique_ptr<platform::FileEntry> entry;
    if (OpenFailed(files::OpenWhereNamed(files, path, entry), path, found, texture)) continue;
    const platform::FileStamp* made = uninstall::StampOfMade(parts, path);
    if (made == nullptr) continue;
    platform::FileStamp now;
    if (const Status status = entry->Stamp(now); status != st::kOk) {
      found.push_back({Kind::kNotLookedAt, path, {}, status, {}, 0, 0, texture});
    } else if (now != *made) {
      found.push_back({Kind::kChanged, path, {}, st::kOk, {}, 0, 0, texture});
    }
  }
}

void CheckListEntry(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                    std::vector<Difference>& found) {
  copy::TargetFields target;
  target.SimFolder = parts.simFolder;
  target.InstallFolder = parts.installFolder;
  copy::PrepareSceneryEntry(target);
  const std::string& path = target.SceneryListPath;
  const scenerylist::SceneryArea& entry = target.SceneryEntry;
  std::string bytes;
  std::uint32_t length = 0;
  if (OpenFailed(ReadChecked(files, path, bytes, length, scenerylist::kMaxFileLength), path,
                 found)) {
    return;
  }
  scenerylist::SceneryList list;
  scenerylist::FormatResult result = scenerylist::CheckListFileLength(length);
  if (!result.ok || !ListOf(bytes, list, result)) {
    found.push_back({Kind::kListRefused, path, {}, st::kOk, {path, result}});
    return;
  }
  const int now = scenerylist::FindSceneryArea(list, entry);
  if (now == 0) {
    found.push_back({Kind::kEntryMissing, path, entry.title});
    return;
  }
  if (!(list.areas[static_cast<std::size_t>(now)] == entry)) {
    found.push_back({Kind::kEntryChanged, path, entry.title});
  }
  if (const int then = PlaceAtInstall(files, parts, entry); then != 0 && then != now) {
    found.push_back({Kind::kEntryMoved, path, entry.title, st::kOk, {}, then, now});
  }
}

void CheckPatched(platform::FileSystem& files, const uninstall::InstalledParts& parts,
                  std::vector<Difference>& found) {
  if (!parts.patched) return;
  const uninstall::InstalledParts::Patched& patched = *parts.patched;
  std::unique_ptr<platform::BinaryFile> file;
  if (OpenFailed(files::OpenToRead(files, patched.path, file), patched.path, found)) return;
  // Read in blocks through the one handle: the file is the simulator's, and
  // anyone may have made it as large as they like.
  std::string patch;
  std::uint32_t length = 0;
  Status status = file->Length(length);
  if (status == st::kOk && length >= std::uint64_t{patched.offset} + patched.length) {
    status = file->Seek(patched.offset);
    if (status == st::kOk) status = ReadBlocks(*file, patched.length, nullptr, &patch);
  }
  if (status == st::kOk && files::SameMark(files::Sha256Hex(patch), patched.digest) &&
      patch.size() == patched.length) {
    return;
  }
  files::Sha256Stream whole;
  if (status == st::kOk) status = file->Seek(0);
  if (status == st::kOk) status = ReadBlocks(*file, length, &whole, nullptr);
  if (status != st::kOk) {
    found.push_back({Kind::kNotLookedAt, patched.path, {}, status});
    return;
  }
  const bool original = !patched.backupDigest.empty() &&
                        files::SameMark(files::Hex(whole.Digest()), patched.backupDigest);
  found.push_back({original ? Kind::kPatchGone : Kind::kPatchUnknown, patched.path});
}

void CheckValues(platform::Registry& registry, const std::vector<WrittenValue>& written,
                 std::vector<Difference>& found) {
  std::set<std::string> goneKeys;
  for (const WrittenValue& value : written) {
    if (goneKeys.count(Upper(value.key)) != 0) continue;
    if (!registry::RegKeyExists(registry, platform::kHkeyLocalMachine, value.key)) {
      goneKeys.insert(Upper(value.key));
      found.push_back({Kind::kEntryGone, value.key});
      continue;
    }
    std::uint32_t type = 0;
    std::string bytes;
    if (!registry::RegReadValue(registry, platform::kHkeyLocalMachine, value.key, value.name, type,
                                bytes)) {
      if (!value.mayBeAbsent) found.push_back({Kind::kValueMissing, value.key, value.name});
    } else if (value.exact && !Holds(registry, value, type, bytes)) {
      found.push_back({Kind::kValueChanged, value.key, value.name});
    }
  }
}

}  // namespace tolmarin::verify
