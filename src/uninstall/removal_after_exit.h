// Removing the uninstaller's own copy once the program has ended: a running
// program cannot delete its own file. The uninstall writes down exactly
// what goes (that copy, and the folders it leaves empty) under a registry
// key only administrators may change, with a ticket drawn from the system's
// generator; the copy of the program started for it gets nothing but the
// ticket, waits for the program's end (Process::RemoveAfterExit) and
// removes what the record names, once: the record goes before anything is
// removed. With any other ticket, or without a record, it removes nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace tolmarin::uninstall {

struct RemovalRecord {
  std::vector<std::string> files;    // full paths, deleted first
  std::vector<std::string> folders;  // then removed in this order, each only when empty

  bool operator==(const RemovalRecord&) const = default;
};

// Writes the record, on the disk, and starts the copy that carries it out.
// Nothing is started when the record cannot be written: kNoSecretNumbers
// (files) without the system's generator. A record left by an earlier
// uninstall whose copy never ran is replaced, its ticket with it.
platform::Status ArrangeRemovalAfterExit(platform::System& platform, const RemovalRecord& record);

// The copy's part, once the program it waited for has ended: true when
// `ticket` is the record's, which is then gone, and what it names was
// removed as far as it could be (each file through a handle checked to be
// where its name says, each folder only when empty); false, with nothing
// removed, otherwise. `pause` waits a moment, for a file that the ended
// program's process may still hold.
bool CarryOutRemoval(platform::Registry& registry, platform::FileSystem& files,
                     const std::string& ticket, const std::function<void()>& pause);

// The record as it stands, and its ticket; false when there is none.
bool ReadRemovalRecord(platform::Registry& registry, std::string& ticket, RemovalRecord& record);

}  // namespace tolmarin::uninstall
