/*
 * Changes the current folder and drive only when the folder exists, and makes a folder only when
 * nothing is at its path yet.
 */
#include "install/folders.h"

#include "install/file_helpers.h"

namespace tolmarin::install {

void ChangeToFolder(platform::FileSystem& files, const std::string& path) {
  if (!FolderExists(files, path)) {
    return;
  }
  files.SetCurrentFolder(path);
  files.SetCurrentDrive(path.substr(0, 2));
}

platform::Status MakeFolder(platform::FileSystem& files, const std::string& path) {
  // Anything already at the path, even a plain file, returns kOk.
  if (EntryExists(files, path)) {
    return platform::status::kOk;
  }
  return files.CreateFolder(path);
}

}  // namespace tolmarin::install
