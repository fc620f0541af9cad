#include "seasons/seasons.h"

#include "install/file_lists.h"

namespace tolmarin::seasons {

const char* SeasonFolder(std::int16_t season) {
  return IsSeason(season) ? install::kFileListFolders[static_cast<std::size_t>(season)] : "";
}

}  // namespace tolmarin::seasons
