/*
 * Season numbers 1..4 map to their file-list folder; other numbers give empty.
 */
#include "seasons/seasons.h"

#include "copy/file_lists.h"

namespace tolmarin::seasons {

const char* SeasonFolder(std::int16_t season) {
  return IsSeason(season) ? copy::kFileListFolders[static_cast<std::size_t>(season)] : "";
}

}  // namespace tolmarin::seasons
