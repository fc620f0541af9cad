#include "install/install_command.h"

#include <cstdint>
#include <string>

#include "install/file_helpers.h"
#include "install/free_space.h"
#include "install/install_files.h"
#include "install/installation_record.h"
#include "install/scenery_list_check.h"
#include "registry/product.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "seasons/season_date.h"

namespace tolmarin::install {

namespace {

namespace sl = scenerylist;
using lang::Text;
using platform::mb::kStopOk;

void ReportIncomplete(CopyRun& run, const std::string& what, const std::string& title) {
  run.platform.messageBoxes.Show(run.wording.Say(Text::kInstallIncomplete, {what}), kStopOk, title);
}

// Adds this scenery's entry to the list read again from the file, and
// writes it back. What went wrong, if anything, is in `what`.
sl::ListOutcome RegisterWithSimulator(CopyRun& run, TargetFields& target, std::string& what) {
  const int language = run.wording.Language();
  sl::ListOutcome outcome = sl::RegisterSceneryArea(run.platform, language, target.SceneryListPath,
                                                    target.SceneryList, target.SceneryEntry);
  switch (outcome) {
    case sl::ListOutcome::kDone:
      break;
    case sl::ListOutcome::kNoFile:
      what = run.wording.Say(Text::kListGone, {target.SceneryListPath});
      return outcome;
    case sl::ListOutcome::kRefused:
    case sl::ListOutcome::kAbandoned:
      what = run.wording.Say(Text::kListNotTaken, {target.SceneryListPath});
      return outcome;
  }
  outcome = sl::WriteSceneryList(run.platform, language, target.SceneryListPath, target.SceneryList);
  if (outcome != sl::ListOutcome::kDone) {
    what = run.wording.Say(Text::kListNotWritten, {target.SceneryListPath});
  }
  return outcome;
}

std::string ConfirmationText(const lang::Wording& words, const std::string& installFolder) {
  return words.Message(14) + "  " + words.Message(15) + "\r" + installFolder + "\r" + "( " +
         std::to_string(kRequiredMegabytes) + words.Message(16) + " )?";
}

}  // namespace

void PrepareSceneryEntry(TargetFields& target) {
  target.SceneryListPath = target.SimFolder + "\\scenery\\world.vis";
  target.SceneryEntry.value1 = 30;
  target.SceneryEntry.value2 = 1;
  target.SceneryEntry.path = target.InstallFolder + "\\*.bgl";
  target.SceneryEntry.title = std::string(product::kProductName) + " " + product::kVersion;
}

InstallEnd InstallScenery(CopyRun& run, TargetFields& target, const seasons::SeasonFields& seasons) {
  platform::MessageBoxes& boxes = run.platform.messageBoxes;
  const lang::Wording& words = run.wording;
  const std::string title = words.Message(14);

  if (target.SimFolder.empty()) {
    boxes.Show(words.Message(19), kStopOk, title);
    return InstallEnd::kEndProgram;
  }
  if (!PlainFileExists(run.platform.files, target.SceneryListPath)) {
    boxes.Show(words.Message(5) + " " + target.SimFolder, kStopOk, title);
    return InstallEnd::kNotStarted;
  }
  if (run.window.NoSpaceShown()) {
    boxes.Show(words.Message(12) + " " + target.InstallFolder + "\r" + words.Message(13), kStopOk,
               title);
    return InstallEnd::kNotStarted;
  }
  if (boxes.Show(ConfirmationText(words, target.InstallFolder), platform::mb::kYesNo, title) !=
      platform::mb::kAnswerYes) {
    target.InstallFolder = target.SimFolder;
    return InstallEnd::kDeclined;
  }

  // A list that cannot take the entry stops the installation before
  // anything is copied.
  PrepareSceneryEntry(target);
  switch (CheckSceneryListTakesEntry(run.platform, words.Language(), target.SceneryListPath,
                                     target.SceneryList, target.SceneryEntry)) {
    case sl::ListOutcome::kDone:
      break;
    case sl::ListOutcome::kNoFile:
      boxes.Show(words.Message(5) + " " + target.SimFolder, kStopOk, title);
      return InstallEnd::kNotStarted;
    case sl::ListOutcome::kRefused:
      return InstallEnd::kNotStarted;
    case sl::ListOutcome::kAbandoned:
      return InstallEnd::kEndProgram;
  }

  if (CopyOutcome copied = InstallFiles(run, target.SimFolder, target.InstallFolder);
      !copied.completed) {
    ReportIncomplete(run, DescribeStop(copied, words.Language()), title);
    return InstallEnd::kStopped;
  }
  PrepareSceneryEntry(target);
  if (std::string what; RegisterWithSimulator(run, target, what) != sl::ListOutcome::kDone) {
    ReportIncomplete(run, what, title);
    return InstallEnd::kStopped;
  }

  std::int16_t season = 0;
  seasons::GetSystemSeason(run.platform.clock, season);
  const InstallationRecord record{target.InstallFolder, target.SimFolder,
                                  run.package.SourceFolder, season,
                                  static_cast<std::int16_t>(words.Language())};
  if (RecordOutcome written = WriteInstallationRecord(run.platform.registry, run.platform.clock, record);
      !written.written) {
    RemoveInstallationRecord(run.platform.registry);
    boxes.Show(words.Say(Text::kRecordNotWritten, {written.value, written.key}), kStopOk, title);
    return InstallEnd::kStopped;
  }

  seasons::GetSystemSeason(run.platform.clock, season);
  boxes.Show(words.Message(17) + " " + target.InstallFolder + "\r" + words.Message(18) + " : " +
                 seasons.SeasonNames[static_cast<std::size_t>(season)],
             platform::mb::kOk, title);
  return InstallEnd::kInstalled;
}

void ChooseInstallFolder(ui::FolderDialog& dialog, platform::FileSystem& files,
                         ui::MainWindowView& window, const lang::Wording& wording,
                         std::string& installFolder) {
  dialog.form.SetCaption(wording.Message(20));
  dialog.ShowModal();
  installFolder = dialog.directory + "\\Orvanne";
  if (FreeMegabytes(files, installFolder.substr(0, 2) + "\\") > kRequiredMegabytes) {
    window.HideNoSpace();
  }
}

}  // namespace tolmarin::install
