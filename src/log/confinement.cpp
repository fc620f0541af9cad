#include "log/confinement.h"

#include <set>

#include "files/checked_files.h"
#include "platform/letter_case.h"
#include "registry/product.h"

namespace tolmarin::log {

namespace {

using platform::AsciiUpper;
using platform::EqualIgnoringCase;

bool IsHexName(const std::string& name, const std::string& prefix, const std::string& suffix) {
  if (name.size() != prefix.size() + 16 + suffix.size()) return false;
  if (!EqualIgnoringCase(name.substr(0, prefix.size()), prefix) ||
      !EqualIgnoringCase(name.substr(name.size() - suffix.size()), suffix)) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < prefix.size() + 16; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsNumber(const std::string& name) {
  if (name.empty() || name.size() > 9) return false;
  for (char c : name) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The registry keys an installation writes values in: the record and the
// entry in the system's list; and, for keys it makes, the levels above them
// that it may have had to make (the undo takes a made key away only when it
// is empty).
bool IsOurKey(const std::string& key, bool valuesToo) {
  for (const char* ours : {product::kRecordKey, product::kUninstallKey}) {
    if (EqualIgnoringCase(key, ours)) return true;
    if (valuesToo) continue;
    const std::string upper = AsciiUpper(ours);
    const std::string candidate = AsciiUpper(key) + "\\";
    if (upper.compare(0, candidate.size(), candidate) == 0) return true;
  }
  return false;
}

class Places {
 public:
  Places(const WorkPlaces& places, const std::vector<LogEntry>& entries) : places_(places) {
    for (const char* folder : {"\\PILOTS", "\\VIDEOS", "\\ADV", "\\ADV\\WAV"}) {
      simFolders_.insert(AsciiUpper(places.simFolder + folder));
    }
    scenery_ = AsciiUpper(places.simFolder + "\\scenery");
    for (const LogEntry& entry : entries) {
      if (entry.kind == LogKind::kFolder && IsBackupFolder(entry.fields[0])) {
        backupFolders_.insert(AsciiUpper(entry.fields[0]));
      }
    }
  }

  bool InScenery(const std::string& path) const { return IsInside(path, places_.installFolder); }
  // A file directly in one of the simulator's folders the package fills.
  bool InSimulatorFolder(const std::string& path) const {
    return simFolders_.count(AsciiUpper(files::FolderOf(path))) != 0;
  }
  bool IsSimulatorFile(const std::string& path) const {
    const std::string upper = AsciiUpper(path);
    return upper == scenery_ + "\\WORLD.VIS" || upper == scenery_ + "\\MUNICH.BGL";
  }
  // A new file written beside the simulator's own, to take its place.
  bool BesideSimulatorFile(const std::string& path) const {
    return AsciiUpper(files::FolderOf(path)) == scenery_ &&
           IsHexName(files::NameOf(path), "tolmarin-", ".new");
  }
  bool IsBackup(const std::string& path) const {
    return backupFolders_.count(AsciiUpper(files::FolderOf(path))) != 0 &&
           IsNumber(files::NameOf(path));
  }

 private:
  bool IsBackupFolder(const std::string& path) const {
    return EqualIgnoringCase(files::FolderOf(path), places_.installFolder) &&
           IsHexName(files::NameOf(path), "tolmarin-", ".bak");
  }

  const WorkPlaces& places_;
  std::set<std::string> simFolders_;
  std::string scenery_;
  std::set<std::string> backupFolders_;
};

// Whether the entry names only places the work can have acted on.
bool Confined(const LogEntry& entry, const Places& places, const WorkPlaces& work,
              std::string& named) {
  const auto& f = entry.fields;
  const auto plain = [&](const std::string& path) {
    named = path;
    return IsPlainFullPath(path);
  };
  switch (entry.kind) {
    case LogKind::kBegin:
      if (f[0] != "install" || f.size() < 4) return true;
      named = f[2];
      return EqualIgnoringCase(f[2], work.installFolder) && EqualIgnoringCase(f[3], work.simFolder);
    case LogKind::kFolder:
      // The scenery folder itself too: the work makes it when it is missing.
      return plain(f[0]) && (places.InScenery(f[0]) || EqualIgnoringCase(f[0], work.installFolder));
    case LogKind::kFile:
    case LogKind::kUnmade:
    case LogKind::kStamp:
      return plain(f[0]) && (places.InScenery(f[0]) || places.InSimulatorFolder(f[0]) ||
                             places.BesideSimulatorFile(f[0]));
    case LogKind::kMove:
      if (!plain(f[0]) || !(places.InScenery(f[0]) || places.InSimulatorFolder(f[0]))) return false;
      return plain(f[1]) && places.IsBackup(f[1]);
    case LogKind::kCopy:
    case LogKind::kCopied:
      if (!plain(f[0]) || !(places.InScenery(f[0]) || places.InSimulatorFolder(f[0]) ||
                            places.IsSimulatorFile(f[0]))) {
        return false;
      }
      return plain(f[1]) && places.IsBackup(f[1]);
    case LogKind::kPatched:
      return plain(f[0]) && places.IsSimulatorFile(f[0]) &&
             EqualIgnoringCase(files::NameOf(f[0]), "munich.bgl");
    case LogKind::kKey:
      named = f[0];
      return IsOurKey(f[0], false);
    case LogKind::kValue:
      named = f[0];
      return IsOurKey(f[0], true);
    case LogKind::kCommit:
    case LogKind::kUndone:
      return true;
  }
  return false;
}

}  // namespace

bool IsPlainFullPath(const std::string& path) {
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && path[2] == '\\';
  if (!drive) return false;
  std::size_t start = 3;
  while (start < path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    // No empty part, no "." or "..", nothing Windows would read otherwise
    // (a stream after ":", a name it cuts at a final dot or blank).
    if (part.empty() || part == "." || part == ".." || part.back() == '.' || part.back() == ' ' ||
        part.find_first_of("/:*?\"<>|") != std::string::npos) {
      return false;
    }
    for (unsigned char c : part) {
      if (c < 32) return false;
    }
    start = end + 1;
  }
  return path.back() != '\\' || path.size() == 3;
}

bool IsInside(const std::string& path, const std::string& folder) {
  const std::string p = AsciiUpper(path);
  std::string f = AsciiUpper(folder);
  if (f.empty()) return false;
  if (f.back() != '\\') f += '\\';
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0;
}

std::optional<OutsideLine> FindOutside(const std::vector<LogEntry>& entries,
                                       const WorkPlaces& work) {
  // The places themselves must be plain, and the scenery folder not a
  // drive's root: everything on the drive would be inside it.
  if (!IsPlainFullPath(work.installFolder) || work.installFolder.size() <= 3) {
    return OutsideLine{entries.empty() ? 1 : entries.front().line, work.installFolder};
  }
  const Places places(work, entries);
  for (const LogEntry& entry : entries) {
    std::string named;
    if (!Confined(entry, places, work, named)) return OutsideLine{entry.line, named};
  }
  return std::nullopt;
}

}  // namespace tolmarin::log
