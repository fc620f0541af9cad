// What an installation made and replaced, as its log tells: the uninstall
// removes exactly that and puts back what it replaced.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "log/installation_log.h"
#include "platform/file_system.h"

namespace tolmarin::uninstall {

struct InstalledParts {
  int language = 0;
  std::string installFolder;
  std::string simFolder;
  std::string sourceFolder;
  bool folderMade = false;  // the install made the scenery folder

  // Files and folders made by the install and by every season change that
  // completed, in the order they were made.
  std::vector<std::string> files;
  std::vector<std::string> folders;
  // The size and last-write time each made file had when its work made it,
  // by its path in upper case; a file the log gives none for (a log of an
  // earlier version's) has none.
  std::map<std::string, platform::FileStamp> stamps;

  // Files of the user's that the install replaced, kept in its backup folder.
  struct Replaced {
    std::string path;
    std::string backup;
    std::uint32_t attributes = 0;
    bool moved = false;        // moved aside (else a copy was kept and the file changed)
    std::string backupDigest;  // SHA-256 of what the backup holds; empty in earlier logs
  };
  std::vector<Replaced> replaced;

  // The simulator's scenery file the install patched: its own bytes are kept
  // in `backup`; the patch lies at `offset` and has `length` bytes with the
  // SHA-256 `digest`.
  struct Patched {
    std::string path;
    std::string backup;
    std::uint32_t attributes = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::string digest;
    std::string backupDigest;  // as for Replaced
  };
  std::optional<Patched> patched;

  // The simulator's scenery list's attributes before the install.
  std::optional<std::uint32_t> listAttributes;
  // The install's copy of the list as it was before, and its SHA-256 (empty
  // in earlier logs): where the install put the scenery's entry follows
  // from it.
  struct ListBefore {
    std::string backup;
    std::string digest;
  };
  std::optional<ListBefore> listBefore;

  // Registry keys the install made, in the order it made them.
  std::vector<std::string> keys;

  // Every backup any work in the log kept aside, whatever became of it: the
  // ones still there go once what they hold is back or no longer needed.
  std::vector<std::string> backups;
};

// The stamp `parts` holds for the made file `path`; null when none.
const platform::FileStamp* StampOfMade(const InstalledParts& parts, const std::string& path);

// Reads the parts from the log's entries. False when the log holds no
// completed install: an installation this program did not log.
bool ReadInstalledParts(const std::vector<log::LogEntry>& entries, InstalledParts& parts);

}  // namespace tolmarin::uninstall
