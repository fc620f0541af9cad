#include "copy/file_lists.h"

#include <limits>
#include <vector>

#include "copy/install_fields.h"

namespace tolmarin::copy {

namespace {

constexpr std::uint32_t kNotPlain =
    platform::attr::kDirectory | platform::attr::kHidden | platform::attr::kSystem;

// The order in which the folders are listed.
constexpr int kListOrder[] = {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11};

}  // namespace

void RebuildFileLists(platform::FileSystem& files, PackageFields& package) {
  for (auto& list : package.FileLists) {
    list.assign(1, std::string());
  }
  package.Unreadable = {};
  package.TotalFiles = 0;
  for (int list : kListOrder) {
    CollectFiles(files, package.SourceFolder + kFileListFolders[static_cast<std::size_t>(list)],
                 list, package);
  }
}

const UnreadableFolder* FirstUnreadable(const PackageFields& package,
                                        std::initializer_list<int> lists) {
  for (int list : lists) {
    const auto& unreadable = package.Unreadable[static_cast<std::size_t>(list)];
    if (unreadable) return &*unreadable;
  }
  return nullptr;
}

void CollectFiles(platform::FileSystem& files, const std::string& folder, int list,
                  PackageFields& package) {
  std::vector<platform::DirEntry> entries;
  // A missing or empty folder holds nothing to copy. One that cannot be
  // read is not an empty list: it is noted, and a command that would copy
  // from it refuses to start rather than leave its files out.
  const platform::Status listed = files.FindEntries(folder + "\\*.*", entries);
  if (listed != platform::status::kOk && listed != platform::status::kFileNotFound &&
      listed != platform::status::kPathNotFound &&
      !package.Unreadable[static_cast<std::size_t>(list)]) {
    package.Unreadable[static_cast<std::size_t>(list)] = UnreadableFolder{folder, listed};
  }
  auto& names = package.FileLists[static_cast<std::size_t>(list)];
  if (names.empty()) {
    names.emplace_back();
  }
  for (const platform::DirEntry& entry : entries) {
    if ((entry.attributes & kNotPlain) != 0) {
      continue;
    }
    names.push_back(entry.name);
    // Saturates rather than wrapping to a negative count.
    if (list != 2 && list != 3 && list != 4 &&
        package.TotalFiles < std::numeric_limits<std::int16_t>::max()) {
      ++package.TotalFiles;
    }
  }
}

}  // namespace tolmarin::copy
