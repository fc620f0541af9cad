#include "seasons/season_command.h"

#include "registry/product.h"
#include "registry/registry_access.h"
#include "seasons/season_files.h"

namespace tolmarin::seasons {

void InstallASeason(install::CopyRun& run, const std::string& installFolder,
                    const SeasonFields& seasons) {
  platform::MessageBoxes& boxes = run.platform.messageBoxes;
  const lang::Wording& words = run.wording;
  const std::string& title = words.Message(24);
  if (boxes.Show(words.Message(25) + " " + seasons.SelectedSeasonName + " ?", platform::mb::kYesNo,
                 title) != platform::mb::kAnswerYes) {
    return;
  }

  run.package.CopiedFiles = 0;
  const install::CopyOutcome outcome =
      InstallSeasonFiles(run, installFolder, seasons.SelectedSeason);
  if (!outcome.completed) {
    boxes.Show(words.Say(lang::Text::kSeasonIncomplete,
                         {seasons.SelectedSeasonName,
                          install::DescribeStop(outcome, words.Language())}),
               platform::mb::kStopOk, title);
    return;
  }

  if (!registry::RegWriteString(run.platform.registry, platform::kHkeyLocalMachine,
                                product::kRecordKey, "Season",
                                std::to_string(seasons.SelectedSeason))) {
    boxes.Show(words.Say(lang::Text::kSeasonNotStored,
                         {seasons.SelectedSeasonName, product::kRecordKey}),
               platform::mb::kStopOk, title);
    return;
  }
  boxes.Show(words.Message(26), platform::mb::kOk, title);
}

}  // namespace tolmarin::seasons
