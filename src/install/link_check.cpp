/*
 * Walks the places an install writes into and returns the first link the file system reports. The
 * destination's folders come first, then the simulator's. Each place's folder is checked itself,
 * and where a place receives a package list, so is each file of that list already present there.
 * The simulator's scenery list and its munich.bgl come last. A lookup that fails or gives an empty
 * path counts as no link, so "" means none was found.
 */
#include "install/link_check.h"

#include <set>
#include <vector>

#include "platform/letter_case.h"

namespace tolmarin::install {

namespace {

// A folder, and the index into package.FileLists whose files are copied into it.
struct Place {
  int list;            // the package list whose files go there; 0 for none
  std::string folder;  // without a trailing backslash
};

}  // namespace

std::string FindLinkOnTheWay(platform::FileSystem& files, const copy::PackageFields& package,
                             const copy::TargetFields& target) {
  const std::string& sim = target.SimFolder;
  const std::string& dest = target.InstallFolder;
  // A folder can appear more than once, because each entry checks the files of a different list.
  // Entries with list 0 check only the folder: the destination itself and the simulator's scenery
  // folder.
  const std::vector<Place> places = {{0, dest},
                                     {5, dest + "\\SCENERY"},
                                     {6, dest + "\\TEXTURE"},
                                     {11, dest},
                                     {1, dest + "\\TEXTURE"},
                                     {2, dest + "\\TEXTURE"},
                                     {3, dest + "\\TEXTURE"},
                                     {4, dest + "\\TEXTURE"},
                                     {7, sim + "\\PILOTS"},
                                     {8, sim + "\\VIDEOS"},
                                     {9, sim + "\\ADV"},
                                     {10, sim + "\\ADV\\WAV"},
                                     {0, sim + "\\scenery"}};
  std::string link;
  for (const Place& place : places) {
    if (files.FindLink(place.folder, link) == platform::status::kOk && !link.empty()) return link;
    if (place.list == 0) continue;
    // A file already there is replaced: it must not be a link either.
    std::vector<platform::DirEntry> entries;
    // A folder that cannot be listed has each file checked as it is copied.
    platform::IgnoreResult(files.FindEntries(place.folder + "\\*.*", entries));
    // Names are compared in ASCII upper case, so "Munich.BGL" on disk matches "MUNICH.BGL" in a
    // list. A folder that lists nothing leaves the set empty, so no file in it is checked.
    std::set<std::string> there;
    for (const platform::DirEntry& entry : entries) there.insert(platform::AsciiUpper(entry.name));
    const auto& names = package.FileLists[static_cast<std::size_t>(place.list)];
    // The count starts at 1, so the first element of each list is never checked.
    for (std::size_t i = 1; i < names.size(); ++i) {
      if (there.count(platform::AsciiUpper(names[i])) == 0) continue;
      if (files.FindLink(place.folder + "\\" + names[i], link) == platform::status::kOk &&
          !link.empty()) {
        return link;
      }
    }
  }
  // Both files are changed where they lie rather than copied from a list, so each is checked by
  // its own path.
  for (const std::string& file : {target.SceneryListPath, sim + "\\scenery\\munich.bgl"}) {
    if (files.FindLink(file, link) == platform::status::kOk && !link.empty()) return link;
  }
  return {};
}

}  // namespace tolmarin::install
