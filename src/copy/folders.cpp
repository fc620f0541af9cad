#include "copy/folders.h"

#include "files/file_helpers.h"

namespace tolmarin::copy {

void ChangeToFolder(platform::FileSystem& files, const std::string& path) {
  if (!files::FolderExists(files, path)) {
    return;
  }
  // Every path the program acts on is a full one; the current folder only
  // serves the names looked up in the package folder, and a change that
  // fails leaves the folder that was current.
  platform::IgnoreResult(files.SetCurrentFolder(path));
  platform::IgnoreResult(files.SetCurrentDrive(path.substr(0, 2)));
}

}  // namespace tolmarin::copy
