#include "copy/folders.h"

#include "files/file_helpers.h"

namespace tolmarin::copy {

void ChangeToFolder(platform::FileSystem& files, const std::string& path) {
  if (!files::FolderExists(files, path)) {
    return;
  }
  files.SetCurrentFolder(path);
  files.SetCurrentDrive(path.substr(0, 2));
}

platform::Status MakeFolder(platform::FileSystem& files, const std::string& path) {
  if (files::EntryExists(files, path)) {
    return platform::status::kOk;
  }
  return files.CreateFolder(path);
}

}  // namespace tolmarin::copy
