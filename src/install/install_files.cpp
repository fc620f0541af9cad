#include "install/install_files.h"

#include <cstdint>

#include "copy/folders.h"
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
constexpr ListTarget kListTargets[] = {{5, false, "\\SCENERY\\"}, {6, false, "\\TEXTURE\\"},
                                       {7, true, "\\PILOTS\\"},   {8, true, "\\VIDEOS\\"},
                                       {9, true, "\\ADV\\"},      {10, true, "\\ADV\\WAV\\"},
                                       {11, false, "\\"}};

work::CopyOutcome CopyPackageLists(copy::CopyRun& run, const std::string& simFolder,
                                   const std::string& destination) {
  const copy::PackageFields& package = run.package;
  for (const ListTarget& target : kListTargets) {
    const auto index = static_cast<std::size_t>(target.list);
    const std::string to = (target.inSimulator ? simFolder : destination) + target.folder;
    work::CopyOutcome outcome =
        CopyFileList(run, package.FileLists[index],
                     package.SourceFolder + copy::kFileListFolders[index] + "\\", to);
    if (!outcome.completed) return outcome;
    // A power cut loses at most the list in progress.
    if (platform::Status flushed = run.work.Flush(); flushed != platform::status::kOk) {
      return work::CopyOutcome{false, {work::StepKind::kLog, {run.work.LogPath()}}, flushed};
    }
  }
  return {};
}

}  // namespace

// The patch is written over a copy of the simulator's file, which then
// takes its place in one step; the file itself is kept aside first. The
// simulator's folder is current only for this step, as it always was.
work::CopyOutcome PatchSimulatorScenery(copy::CopyRun& run, const std::string& simFolder) {
  const std::string& sourceFolder = run.package.SourceFolder;
  platform::FileSystem& files = run.platform.files;
  copy::ChangeToFolder(files, simFolder);
  const std::string patch = sourceFolder + "mun_ptc.bin";
  const std::string target = simFolder + "\\scenery\\munich.bgl";
  work::CopyOutcome outcome = work::RunCopyStepAt(
      files, run.failures, {work::StepKind::kPatch, {target, patch}}, {target, run.work.LogPath()},
      [&] { return run.work.PatchInPlace(target, patch, 0); });
  copy::ChangeToFolder(files, sourceFolder);
  return outcome;
}

work::CopyOutcome InstallFiles(copy::CopyRun& run, const std::string& simFolder,
                               const std::string& destination, std::int16_t season) {
  {
    work::HourglassPointer hourglass(run.window);
    for (const std::string& folder :
         {destination, destination + "\\SCENERY", destination + "\\TEXTURE"}) {
      work::CopyOutcome outcome = work::RunCopyStepAt(
          run.platform.files, run.failures, {work::StepKind::kCreateFolder, {folder}},
          {folder, run.work.LogPath()}, [&] { return run.work.MakeFolder(folder); });
      if (!outcome.completed) return outcome;
    }
    run.package.CopiedFiles = 0;
    if (work::CopyOutcome outcome = CopyPackageLists(run, simFolder, destination);
        !outcome.completed) {
      return outcome;
    }
    if (work::CopyOutcome outcome = seasons::InstallSeasonFiles(run, destination, season);
        !outcome.completed) {
      return outcome;
    }
  }
  return PatchSimulatorScenery(run, simFolder);
}

}  // namespace tolmarin::install
