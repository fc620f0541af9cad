#include "install/install_files.h"

#include <cstdint>

#include "install/file_helpers.h"
#include "install/folders.h"
#include "install/patch_file.h"
#include "seasons/season_date.h"
#include "seasons/season_files.h"

namespace tolmarin::install {

namespace {

struct ListTarget {
  int list;
  bool inSimulator;    // below SimFolder, else below the destination
  const char* folder;  // appended, with its separators
};

// In the order they are copied.
constexpr ListTarget kListTargets[] = {
    {5, false, "\\SCENERY\\"}, {6, false, "\\TEXTURE\\"}, {7, true, "\\PILOTS\\"},
    {8, true, "\\VIDEOS\\"},   {9, true, "\\ADV\\"},      {10, true, "\\ADV\\WAV\\"},
    {11, false, "\\"}};

CopyOutcome CopyPackageLists(CopyRun& run, const std::string& simFolder,
                             const std::string& destination) {
  const PackageFields& package = run.package;
  for (const ListTarget& target : kListTargets) {
    const auto index = static_cast<std::size_t>(target.list);
    const std::string to = (target.inSimulator ? simFolder : destination) + target.folder;
    CopyOutcome outcome = CopyFileList(run, package.FileLists[index],
                                       package.SourceFolder + kFileListFolders[index] + "\\", to);
    if (!outcome.completed) return outcome;
  }
  return {};
}

// The simulator's own file is patched on a copy beside it, which then takes
// its place in one step: a failure half-way leaves the file as it was.
platform::Status PatchBesideTarget(platform::FileSystem& files, const std::string& patch,
                                   const std::string& target) {
  namespace st = platform::status;
  if (!PlainFileExists(files, target) || !PlainFileExists(files, patch)) {
    return st::kOk;
  }
  const std::string copy = target + ".tolmarin.new";
  platform::Status status = files.CopyFile(target, copy);
  // A copy of a read-only file is read-only too, and could neither be
  // patched nor removed.
  if (status == st::kOk) status = files.SetAttributes(copy, platform::attr::kNormal);
  if (status == st::kOk) status = PatchFile(files, patch, copy, 0);
  if (status == st::kOk) status = files.ReplaceFile(copy, target);
  if (status != st::kOk) files.DeleteFile(copy);
  return status;
}

// The patch target is named relative to the simulator's folder, which is
// current only for this step.
CopyOutcome PatchSimulatorScenery(CopyRun& run, const std::string& simFolder) {
  const std::string& sourceFolder = run.package.SourceFolder;
  platform::FileSystem& files = run.platform.files;
  ChangeToFolder(files, simFolder);
  const std::string patch = sourceFolder + "mun_ptc.bin";
  CopyOutcome outcome = RunCopyStep(
      run.platform.messageBoxes,
      run.wording.Say(lang::Text::kStepPatch, {simFolder + "\\scenery\\munich.bgl", patch}),
      [&] { return PatchBesideTarget(files, patch, "scenery\\munich.bgl"); });
  ChangeToFolder(files, sourceFolder);
  return outcome;
}

}  // namespace

CopyOutcome InstallFiles(CopyRun& run, const std::string& simFolder, const std::string& destination) {
  {
    ui::HourglassPointer hourglass(run.window);
    for (const std::string& folder :
         {destination, destination + "\\SCENERY", destination + "\\TEXTURE"}) {
      CopyOutcome outcome =
          RunCopyStep(run.platform.messageBoxes, run.wording.Say(lang::Text::kStepCreateFolder, {folder}),
                      [&] { return MakeFolder(run.platform.files, folder); });
      if (!outcome.completed) return outcome;
    }
    run.package.CopiedFiles = 0;
    if (CopyOutcome outcome = CopyPackageLists(run, simFolder, destination); !outcome.completed) {
      return outcome;
    }
    std::int16_t season = 0;
    seasons::GetSystemSeason(run.platform.clock, season);
    if (CopyOutcome outcome = seasons::InstallSeasonFiles(run, destination, season);
        !outcome.completed) {
      return outcome;
    }
  }
  return PatchSimulatorScenery(run, simFolder);
}

}  // namespace tolmarin::install
