#include "uninstall/uninstall.h"

#include "install/file_helpers.h"
#include "lang/program_texts.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_file.h"
#include "uninstall/file_removal.h"
#include "uninstall/folder_safety.h"
#include "uninstall/removal_report.h"

namespace tolmarin::uninstall {

namespace {

using platform::kHkeyLocalMachine;

// The package lists whose files went into the simulator's own folders.
constexpr int kModList = 7;  // into PILOTS
constexpr int kVidList = 8;  // into VIDEOS
constexpr int kAdvList = 9;  // into ADV

using lang::ProgramText;
using lang::Text;

// The scenery folder itself and its SCENERY and TEXTURE folders: their
// files first, then the folders, the inner ones before the outer. Only a
// folder below a drive root that is not the simulator's own (nor one above
// it) is touched; anything else would take files the program never put there.
void RemoveSceneryFolder(platform::FileSystem& files, const install::TargetFields& target,
                         RemovalReport& report) {
  const int language = report.Language();
  const std::string folder = WithoutTrailingSeparators(target.InstallFolder);
  if (!IsDriveFolder(folder, false)) {
    report.LeftInPlace(ProgramText(Text::kSceneryFolderNotBelowRoot, language, {target.InstallFolder}));
    return;
  }
  if (IsDriveFolder(target.SimFolder, true) && IsSameOrAbove(folder, target.SimFolder)) {
    report.LeftInPlace(ProgramText(Text::kSceneryFolderIsSimulators, language, {target.InstallFolder}));
    return;
  }
  DeleteMatchingFiles(files, folder + "\\SCENERY\\*.*", report);
  DeleteMatchingFiles(files, folder + "\\TEXTURE\\*.*", report);
  // What the package's SC_BGL folder put into the scenery folder itself.
  DeleteMatchingFiles(files, folder + "\\*.*", report);
  RemoveFolderIfEmpty(files, folder + "\\SCENERY", report);
  RemoveFolderIfEmpty(files, folder + "\\TEXTURE", report);
  RemoveFolderIfEmpty(files, folder, report);
}

// An empty or relative simulator folder would make "\PILOTS\" and the list
// path point at the current drive's root or folder, so the simulator's files
// and its list are left alone then.
bool SimulatorFolderUsable(const install::TargetFields& target, RemovalReport& report) {
  if (IsDriveFolder(target.SimFolder, true)) return true;
  const int language = report.Language();
  const std::string which = target.SimFolder.empty()
                                ? ProgramText(Text::kSimulatorFolderUnknown, language)
                                : ProgramText(Text::kSimulatorFolderNotFull, language, {target.SimFolder});
  report.LeftInPlace(ProgramText(Text::kSimulatorFilesKept, language, {which}));
  return false;
}

// The files in PILOTS, VIDEOS and ADV are known only by the names in the
// package's folders. Without the package (its "WINTER" entry marks it, as at
// start-up) the lists are empty or come from some other folder, so nothing
// is deleted and the user is told that these files are still there.
void RemoveSimulatorFiles(platform::FileSystem& files, const install::PackageFields& package,
                          const install::TargetFields& target, RemovalReport& report) {
  if (!install::EntryExists(files, package.SourceFolder + "WINTER")) {
    report.LeftInPlace(ProgramText(Text::kPackageFolderMissing, report.Language(), {package.SourceFolder}));
    return;
  }
  const std::string sim = WithoutTrailingSeparators(target.SimFolder);
  DeleteListedFiles(files, sim + "\\PILOTS\\", package.FileLists[kModList], report);
  DeleteListedFiles(files, sim + "\\VIDEOS\\", package.FileLists[kVidList], report);
  DeleteListedFiles(files, sim + "\\ADV\\", package.FileLists[kAdvList], report);
}

bool KeyExists(platform::Registry& registry, const char* keyPath) {
  platform::RegKey key = 0;
  if (registry.OpenKey(kHkeyLocalMachine, keyPath, key) != platform::status::kOk) return false;
  registry.CloseKey(key);
  return true;
}

// A failed tree delete also means "it was not there", so only a key that is
// still there afterwards counts as left.
void RemoveRegistryKey(platform::Registry& registry, const char* keyPath, RemovalReport& report) {
  if (!registry::RegDeleteTree(registry, kHkeyLocalMachine, keyPath) &&
      KeyExists(registry, keyPath)) {
    report.LeftInPlace(ProgramText(Text::kRegistryKeyNotDeleted, report.Language(), {keyPath}));
  }
}

// Drops this scenery's entry and writes the list back. A list that cannot be
// handled stays as it is (the user was told why). Without a list file there
// is no entry to drop, and no file is made: a list written from memory
// would be one never read from that place, or an empty one the simulator
// never had.
scenerylist::ListOutcome DropSceneryListEntry(platform::Platform& platform,
                                              install::TargetFields& target, RemovalReport& report) {
  const int language = report.Language();
  scenerylist::ListOutcome outcome = scenerylist::UnregisterSceneryArea(
      platform, language, target.SceneryListPath, target.SceneryList, target.SceneryEntry);
  if (outcome == scenerylist::ListOutcome::kNoFile) return outcome;
  if (outcome == scenerylist::ListOutcome::kDone) {
    outcome = scenerylist::WriteSceneryList(platform, language, target.SceneryListPath,
                                            target.SceneryList);
  }
  if (outcome != scenerylist::ListOutcome::kDone) {
    report.LeftInPlace(ProgramText(Text::kListStillNames, language,
                                   {target.SceneryListPath, target.SceneryEntry.title}));
  }
  return outcome;
}

}  // namespace

UninstallEnd UninstallScenery(platform::Platform& platform, ui::MainWindowView& window,
                              const lang::Wording& wording, const install::PackageFields& package,
                              install::TargetFields& target) {
  platform::MessageBoxes& boxes = platform.messageBoxes;
  const std::string title = wording.Message(27);
  if (boxes.Show(wording.Message(27) + " ?", platform::mb::kYesNo, title) !=
      platform::mb::kAnswerYes) {
    return UninstallEnd::kDeclined;
  }

  ui::HourglassPointer hourglass(window);
  RemovalReport report(wording.Language());
  RemoveSceneryFolder(platform.files, target, report);
  const bool simulatorUsable = SimulatorFolderUsable(target, report);
  if (simulatorUsable) RemoveSimulatorFiles(platform.files, package, target, report);
  RemoveRegistryKey(platform.registry, product::kRecordKey, report);
  RemoveRegistryKey(platform.registry, product::kUninstallKey, report);
  if (simulatorUsable &&
      DropSceneryListEntry(platform, target, report) == scenerylist::ListOutcome::kAbandoned) {
    return UninstallEnd::kEndNow;
  }

  if (report.Empty()) {
    boxes.Show(wording.Message(32), platform::mb::kOk, title);
  } else {
    boxes.Show(report.Text(), platform::mb::kExclamationOk, title);
  }
  return UninstallEnd::kRemoved;
}

}  // namespace tolmarin::uninstall
