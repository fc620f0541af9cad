/*
 * Reads a work log's entries into InstalledParts. It takes what the first completed install made,
 * put aside, patched and registered, and adds what later completed season changes, repairs and any
 * uninstall made. The log is split into pieces, each starting at a kBegin entry.
 * ReadInstalledParts finds each piece's end and hands it to TakeMade and TakeReplaced. Sets of
 * seen paths are shared across pieces, so each file and folder is listed once. Paths are compared
 * in upper case.
 */
#include "uninstall/installed_parts.h"

#include <cstdlib>
#include <map>
#include <set>

#include "log/undo.h"
#include "uninstall/path_checks.h"

namespace tolmarin::uninstall {

namespace {

using log::LogEntry;
using log::LogKind;

std::uint32_t Number(const std::string& text) {
  // Text that is not a number gives 0.
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// The made files and folders of one completed piece of work.
void TakeMade(const std::vector<LogEntry>& entries, std::size_t begin, std::size_t end,
              InstalledParts& parts, std::set<std::string>& seenFiles,
              std::set<std::string>& seenFolders) {
  std::vector<std::string> files;
  std::multiset<std::string> unmade;
  // Walks the piece backwards, so a kUnmade entry logged after its file is seen first. Each
  // kUnmade cancels one kFile entry: file A, file A, unmade A keeps one A.
  for (std::size_t i = end; i-- > begin + 1;) {
    const LogEntry& entry = entries[i];
    if (entry.kind == LogKind::kUnmade) unmade.insert(Upper(entry.fields[0]));
    if (entry.kind == LogKind::kFile) {
      auto found = unmade.find(Upper(entry.fields[0]));
      if (found != unmade.end()) {
        unmade.erase(found);
      } else {
        files.push_back(entry.fields[0]);
      }
    }
  }
  // Files were gathered newest first, so this restores log order. The first piece to list a path
  // wins.
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (seenFiles.insert(Upper(*it)).second) parts.files.push_back(*it);
  }
  // A file made again by a later work has that work's stamp, or none.
  for (std::size_t i = begin + 1; i < end; ++i) {
    const LogEntry& entry = entries[i];
    platform::FileStamp stamp;
    if (entry.kind == LogKind::kFile) {
      parts.stamps.erase(Upper(entry.fields[0]));
    } else if (entry.kind == LogKind::kStamp && log::StampOf(entry.fields, stamp)) {
      parts.stamps[Upper(entry.fields[0])] = stamp;
    }
  }
  for (std::size_t i = begin + 1; i < end; ++i) {
    const LogEntry& entry = entries[i];
    // Folders are listed in log order, each once across all pieces.
    if (entry.kind == LogKind::kFolder && seenFolders.insert(Upper(entry.fields[0])).second) {
      parts.folders.push_back(entry.fields[0]);
    }
  }
}

// What the install between `begin` and `end` put aside and patched, the
// scenery list's attributes before it and the registry keys it made.
void TakeReplaced(const std::vector<LogEntry>& entries, std::size_t begin, std::size_t end,
                  InstalledParts& parts) {
  // Two files get their own handling: munich.bgl, which may be patched, and world.vis, the scenery
  // list.
  const std::string munich = Upper(parts.simFolder + "\\scenery\\munich.bgl");
  const std::string list = Upper(parts.simFolder + "\\scenery\\world.vis");
  std::map<std::string, std::uint32_t> copyAttributes;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const LogEntry& entry = entries[i];
    const auto& e = entry.fields;
    // A copy's attributes are remembered by its backup path, e[1], for a later kCopied of the same
    // backup. A backup with no kCopy before it gets 0 from operator[].
    if (entry.kind == LogKind::kCopy) copyAttributes[Upper(e[1])] = log::AttributesOf(e[2]);
    if (entry.kind == LogKind::kKey) parts.keys.push_back(e[0]);
    // Only the first copy of the list sets its attributes, and only the first kCopied sets
    // listBefore.
    if (entry.kind == LogKind::kCopy && Upper(e[0]) == list && !parts.listAttributes) {
      parts.listAttributes = log::AttributesOf(e[2]);
    }
    if (entry.kind == LogKind::kMove) {
      parts.replaced.push_back(
          {e[0], e[1], log::AttributesOf(e[2]), true, e.size() > 3 ? e[3] : ""});
    } else if (entry.kind == LogKind::kCopied && Upper(e[0]) == munich) {
      // The offset and length start at 0 and the digest empty. A later kPatched entry fills them
      // in.
      parts.patched = InstalledParts::Patched{e[0], e[1], copyAttributes[Upper(e[1])], 0,
                                              0,    {},   e.size() > 2 ? e[2] : ""};
    } else if (entry.kind == LogKind::kCopied && Upper(e[0]) == list) {
      if (!parts.listBefore) parts.listBefore = {e[1], e.size() > 2 ? e[2] : ""};
    } else if (entry.kind == LogKind::kCopied) {
      parts.replaced.push_back(
          {e[0], e[1], copyAttributes[Upper(e[1])], false, e.size() > 2 ? e[2] : ""});
    } else if (entry.kind == LogKind::kPatched && parts.patched && Upper(e[0]) == munich) {
      parts.patched->offset = Number(e[1]);
      parts.patched->length = Number(e[2]);
      parts.patched->digest = e[3];
    }
  }
  // A move that did not happen (to another drive) left no backup: the
  // copy that followed it names the same file.
  std::vector<InstalledParts::Replaced> kept;
  std::set<std::string> paths;
  // Walking from the last entry keeps the last record per path. For example, a move of X followed
  // by a copied X keeps only the copied one, and reversing `kept` restores log order.
  for (auto it = parts.replaced.rbegin(); it != parts.replaced.rend(); ++it) {
    if (paths.insert(Upper(it->path)).second) kept.push_back(*it);
  }
  parts.replaced.assign(kept.rbegin(), kept.rend());
  // A patch that never got a kPatched digest is dropped.
  if (parts.patched && parts.patched->digest.empty()) parts.patched.reset();
}

// Every backup any work in the log kept, each once.
std::vector<std::string> BackupsOf(const std::vector<LogEntry>& entries) {
  std::vector<std::string> backups;
  std::set<std::string> seen;
  for (const LogEntry& entry : entries) {
    // Backups come from every piece, completed or not.
    if ((entry.kind == LogKind::kCopy || entry.kind == LogKind::kMove) &&
        seen.insert(Upper(entry.fields[1])).second) {
      backups.push_back(entry.fields[1]);
    }
  }
  return backups;
}

}  // namespace

const platform::FileStamp* StampOfMade(const InstalledParts& parts, const std::string& path) {
  const auto found = parts.stamps.find(Upper(path));
  return found == parts.stamps.end() ? nullptr : &found->second;
}

bool ReadInstalledParts(const std::vector<LogEntry>& entries, InstalledParts& parts) {
  InstalledParts read;
  std::set<std::string> seenFiles;
  std::set<std::string> seenFolders;
  bool installed = false;
  read.backups = BackupsOf(entries);
  // Each kBegin starts a piece that runs up to the next kBegin or the end of the log.
  for (std::size_t begin = 0; begin < entries.size(); ++begin) {
    if (entries[begin].kind != LogKind::kBegin) continue;
    std::size_t end = begin + 1;
    while (end < entries.size() && entries[end].kind != LogKind::kBegin) ++end;
    const std::vector<std::string>& f = entries[begin].fields;
    const bool completed = log::WorkCommitted(entries, begin);
    // Only the first completed install with at least six fields counts. Pieces before it are
    // skipped, and any later install piece matches neither branch.
    if (f[0] == "install" && f.size() >= 6 && completed && !installed) {
      installed = true;
      read.language = static_cast<int>(Number(f[1]));
      read.installFolder = f[2];
      read.simFolder = f[3];
      read.sourceFolder = f[4];
      read.folderMade = f[5] == "made";
      TakeMade(entries, begin, end, read, seenFiles, seenFolders);
      TakeReplaced(entries, begin, end, read);
    } else if (installed &&
               (((f[0] == "season" || f[0] == "repair") && completed) || f[0] == "uninstall")) {
      // So did every season change and repair that completed; and an
      // uninstall cut short made files and folders of its own, beside the
      // scenery list and for its backups.
      TakeMade(entries, begin, end, read, seenFiles, seenFolders);
    }
  }
  // Without a completed install, `parts` is left as it was.
  if (!installed) return false;
  parts = std::move(read);
  return true;
}

}  // namespace tolmarin::uninstall
