// Before an install changes anything: none of the folders it writes into,
// and none of the files it would replace, may be or lie below a link,
// junction or mount point.
#pragma once

#include <string>

#include "copy/install_fields.h"
#include "platform/file_system.h"

namespace tolmarin::install {

// The first link found on the way to where the install writes, or "".
std::string FindLinkOnTheWay(platform::FileSystem& files, const copy::PackageFields& package,
                             const copy::TargetFields& target);

}  // namespace tolmarin::install
