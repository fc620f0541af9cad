// What an uninstall meant to remove and could not, gathered while it runs
// so that the user gets one message naming all of it at the end. Each line
// is what happened, with its paths and failure; the program's face words
// it.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace tolmarin::uninstall {

struct RemovalLine {
  enum class Kind {
    // Left in place:
    kFileNotDeleted,           // `path`, `status`
    kFolderNotSearched,        // `path` is the pattern looked for, `status`
    kFolderNotRemoved,         // `path`, `status`
    kFolderStillHoldsFiles,    // `path`
    kNotMadeByInstall,         // `path`, in a folder the install made
    kLinkLeft,                 // `path` is a link met on the way
    kNotPutBack,               // `path`, `status`; its backup `other` stays
    kBackupChangedNotPutBack,  // `path`; its backup `other` changed since
    kListStillNames,           // the list `path` still names the entry titled `other`
    kListStillNamesBecause,    // the same, because of `status`
    kRegistryKeyNotDeleted,    // the key `path`, below HKEY_LOCAL_MACHINE
    kNotOnDisk,                // what went from the folder `path` may come back: `status`
    kLogNotWritten,            // the log `path` could not be written: `status`
    // Notes, which are no failure:
    kChangedLeft,            // `path` was changed since the install and stays
    kChangedLeftBackupKept,  // the same, and the user's own file stays in `other`
    kPatchChanged,           // `path` changed since its patch; its own bytes are in `other`
    kStaleListNotLookedAt,   // no list looked at: the value `other` of the key `path` is not there
  };
  Kind kind = Kind::kFileNotDeleted;
  std::string path = {};
  std::string other = {};
  platform::Status status = platform::status::kOk;
};

class RemovalReport {
 public:
  void FileNotDeleted(const std::string& path, platform::Status status) {
    LeftInPlace({RemovalLine::Kind::kFileNotDeleted, path, {}, status});
  }
  void FolderNotSearched(const std::string& pattern, platform::Status status) {
    LeftInPlace({RemovalLine::Kind::kFolderNotSearched, pattern, {}, status});
  }
  void FolderNotRemoved(const std::string& path, platform::Status status) {
    LeftInPlace({RemovalLine::Kind::kFolderNotRemoved, path, {}, status});
  }
  void LeftInPlace(const RemovalLine& line) { lines_.push_back(line); }
  // Something the user should know that is not a failure (a file left as
  // it is because it was changed since).
  void Note(const RemovalLine& line) { notes_.push_back(line); }

  // Nothing failed (notes aside).
  bool Empty() const { return lines_.empty(); }
  const std::vector<RemovalLine>& Lines() const { return lines_; }
  const std::vector<RemovalLine>& Notes() const { return notes_; }

 private:
  std::vector<RemovalLine> lines_;
  std::vector<RemovalLine> notes_;
};

// What stays of an uninstall that deleted no file, and where: the scenery's
// folder when it is there, and the simulator's folder the installation
// copied into, each when known.
struct FilesKept {
  std::string sceneryFolder;  // empty when it is not there
  std::string simFolder;      // empty when not known
};

FilesKept KeptFiles(platform::FileSystem& files, const std::string& sceneryFolder,
                    const std::string& simFolder);

}  // namespace tolmarin::uninstall
