// Putting back a file of the user's that a piece of work replaced, from the
// backup the work kept of it: the undo and the uninstall both do it. The
// backup is taken only from a folder that only administrators may change,
// and every step goes through a handle checked to be where its name says.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tolmarin::log {

// The folder of `backup` may be trusted with the user's files.
platform::Status CheckBackupFolder(platform::FileSystem& files, const std::string& backup);

// The file moved aside into `backup` comes back to `path`, with `attributes`.
platform::Status MoveBack(platform::FileSystem& files, const std::string& path,
                          const std::string& backup, std::uint32_t attributes);

// `path` gets the bytes of its copy kept in `backup`, with `attributes`: a
// copy of the backup is made beside it, on the disk, and takes its place in
// one step, so that the file is whole at every moment. The backup stays.
platform::Status CopyBack(platform::Platform& platform, const std::string& path,
                          const std::string& backup, std::uint32_t attributes);

}  // namespace tolmarin::log
