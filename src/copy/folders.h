// The current folder, as the copy and start-up set it.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace tolmarin::copy {

// Makes the folder current, and its drive the current drive, if a folder of
// that name exists; otherwise changes nothing.
void ChangeToFolder(platform::FileSystem& files, const std::string& path);

}  // namespace tolmarin::copy
