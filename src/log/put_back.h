// Putting back a file of the user's that a piece of work replaced, from the
// backup the work kept of it: the undo and the uninstall both do it. The
// backup is taken only from a folder that only administrators may change,
// and every step goes through a handle checked to be where its name says.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace tolmarin::log {

// The folder of `backup` may be trusted with the user's files.
platform::Status CheckBackupFolder(platform::FileSystem& files, const std::string& backup);

// `digest` is the SHA-256 the backup's line names: a backup that no longer
// has it stays where it is (files::kBackupChanged), and nothing is changed.
// Empty for the line of an earlier build, which names none: such a backup
// comes back as it always did, trusted for its private folder.

// kOk while the backup holds the bytes `digest` names (or the line named
// none), else files::kBackupChanged.
platform::Status CheckBackupDigest(platform::FileSystem& files, const std::string& backup,
                                   const std::string& digest);

// The file moved aside into `backup` comes back to `path`, with `attributes`.
platform::Status MoveBack(platform::FileSystem& files, const std::string& path,
                          const std::string& backup, std::uint32_t attributes,
                          const std::string& digest);

// `path` gets the bytes of its copy kept in `backup`, with `attributes`: a
// copy of the backup is made beside it, on the disk, and takes its place in
// one step, so that the file is whole at every moment. The backup stays.
// The digest is of the bytes the copy got.
platform::Status CopyBack(platform::System& platform, const std::string& path,
                          const std::string& backup, std::uint32_t attributes,
                          const std::string& digest);

}  // namespace tolmarin::log
