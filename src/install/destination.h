// Where the scenery may go: the one rule the window applies before it hands
// an install to a copy of the program with administrator rights, and the
// copy applies again to what its command line says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tolmarin::install {

// The longest folder the program takes from its command line or hands on,
// in bytes of UTF-8: deeper than the system's classic path (MAX_PATH), as the
// simulator may be installed, while the folder, named up to three times,
// still fits a command line and the files inside it fit the system's long
// paths.
inline constexpr std::size_t kLongestFolder = 8000;
// The longest name of one folder on the way, in characters, as the file
// systems take it.
inline constexpr std::size_t kLongestName = 255;

// A folder named by its full path: a drive ("C:", the root as the folder
// dialog gives it, or "C:\..."), or with `share` also a network share
// ("\\server\share\..."); at most kLongestFolder bytes, each name on the way
// at most kLongestName characters, none of them
// one that no Windows name may hold, and no "." or ".." part that would
// make it another folder than it reads.
bool IsFullFolderPath(std::string_view path, bool share);

enum class DestinationCheck {
  kUsable,
  kNotFullPath,  // not a full path on a drive, or not one the window could give
  kNotOrvanne,   // it does not end in "\Orvanne"
  kThroughLink,  // a link, junction or mount point is on the way (`link` names it)
  kNoSpace,      // its drive lacks the space the install needs
};

// The form of the scenery folder's name alone: kUsable, kNotFullPath or
// kNotOrvanne.
DestinationCheck CheckDestinationName(std::string_view destination);

// The scenery folder: a full path on a drive of this computer that ends in
// "\Orvanne" (the folder the user picked, or the simulator's, followed by
// it), no link on the way to it, and the space the install needs on its drive.
DestinationCheck CheckDestination(platform::FileSystem& files, const std::string& destination,
                                  std::string& link);

}  // namespace tolmarin::install
