/*
 * Copies one season's texture list from the package's season folder into the scenery's TEXTURE
 * folder, then shows the progress view at 100%.
 */
#include "seasons/season_files.h"

#include "seasons/seasons.h"

namespace tolmarin::seasons {

work::CopyOutcome InstallSeasonFiles(copy::CopyRun& run, const std::string& folder,
                                     std::int16_t season) {
  std::string lastName;
  if (IsSeason(season)) {
    const auto& list = run.package.FileLists[static_cast<std::size_t>(season)];
    work::HourglassPointer hourglass(run.window);
    work::CopyOutcome outcome = copy::CopyFileList(
        run, list, run.package.SourceFolder + SeasonFolder(season) + "\\", folder + "\\TEXTURE\\");
    // A stopped copy returns its outcome as it is and skips the final 100% display.
    if (!outcome.completed) return outcome;
    lastName = list.size() > 1 ? list.back() : std::string();
  }
  run.window.ShowCopying(lastName, 100);
  return {};
}

}  // namespace tolmarin::seasons
