// The package's file lists: the plain files of each of the eleven source
// folders, counted for the copy progress.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tolmarin::copy {

inline constexpr int kFileListCount = 11;

// The package's source folders, by list number (slot 0 unused).
inline constexpr std::array<const char*, kFileListCount + 1> kFileListFolders = {
    "",        "WINTER", "SPRING", "SUMMER", "FALL",    "SCENERY",
    "TEXTURE", "MOD",    "VID",    "ADV",    "WAV_WPP", "SC_BGL"};

// Each list holds the empty placeholder in slot 0 and the bare file names
// from slot 1 on.
using FileListArray = std::array<std::vector<std::string>, kFileListCount + 1>;

struct PackageFields;

// A package folder that is there but could not be listed, and why.
struct UnreadableFolder {
  std::string folder;
  platform::Status status;
};

// Empties and refills all eleven lists from the folders under SourceFolder
// and counts TotalFiles (the spring, summer and fall lists are not counted:
// only one season is ever copied, and the winter list stands for it).
void RebuildFileLists(platform::FileSystem& files, PackageFields& package);

// The first of `lists` whose folder could not be listed, or null.
const UnreadableFolder* FirstUnreadable(const PackageFields& package,
                                        std::initializer_list<int> lists);

// Appends the plain files of `folder` (no folders, no hidden or system
// files) to list `list`. A missing folder adds nothing.
void CollectFiles(platform::FileSystem& files, const std::string& folder, int list,
                  PackageFields& package);

}  // namespace tolmarin::copy
