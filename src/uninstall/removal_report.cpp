/*
 * Works out which folders an uninstall that deleted no file names as kept: the scenery's folder
 * only if it still exists.
 */
#include "uninstall/removal_report.h"

#include "files/file_helpers.h"

namespace tolmarin::uninstall {

FilesKept KeptFiles(platform::FileSystem& files, const std::string& sceneryFolder,
                    const std::string& simFolder) {
  // An empty scenery path is never looked up; the simulator folder is passed on as given, even
  // when empty.
  const bool folderThere = !sceneryFolder.empty() && files::EntryExists(files, sceneryFolder);
  return FilesKept{folderThere ? sceneryFolder : std::string(), simFolder};
}

}  // namespace tolmarin::uninstall
