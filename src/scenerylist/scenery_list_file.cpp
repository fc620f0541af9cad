#include "scenerylist/scenery_list_file.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "install/file_helpers.h"
#include "install/file_step.h"
#include "lang/program_texts.h"
#include "scenerylist/scenery_list_format.h"

namespace tolmarin::scenerylist {

namespace {

using platform::Status;
namespace st = platform::status;

using install::RunFileStep;
using install::Skipping;
using install::StepEnd;

// Reads the whole file into `bytes`, unless it is longer than a list can be;
// `length` is the file's length either way.
Status ReadListBytes(platform::FileSystem& files, const std::string& path,
                     std::vector<std::uint8_t>& bytes, std::uint32_t& length) {
  std::string contents;
  const Status status = install::ReadWholeFile(files, path, contents, length, kMaxFileLength);
  bytes.assign(contents.begin(), contents.end());
  return status;
}

// Writes and flushes the complete file; a retry starts it again from scratch.
Status WriteListBytes(platform::FileSystem& files, const std::string& path,
                      const std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<platform::BinaryFile> file;
  if (Status status = files.Open(path, platform::OpenMode::kCreateAlways, file);
      status != st::kOk) {
    return status;
  }
  const auto size = static_cast<std::uint32_t>(bytes.size());
  std::uint32_t done = 0;
  if (Status status = file->Write(bytes.data(), size, done); status != st::kOk) return status;
  if (done != size) return st::kHandleDiskFull;
  if (Status status = file->Flush(); status != st::kOk) return status;
  return file->Close();
}

}  // namespace

std::string NewSceneryListPath(const std::string& path) { return path + ".tolmarin.new"; }

std::string BackupSceneryListPath(const std::string& path) { return path + ".tolmarin.bak"; }

bool SceneryListExists(platform::FileSystem& files, const std::string& path) {
  std::uint32_t attributes = 0;
  const Status status = files.GetAttributes(path, attributes);
  if (status == st::kFileNotFound || status == st::kPathNotFound) return false;
  return status != st::kOk || (attributes & platform::attr::kDirectory) == 0;
}

ListOutcome RefuseSceneryList(platform::MessageBoxes& boxes, int language, const std::string& path,
                              const std::string& reason) {
  boxes.Show(lang::ProgramText(lang::Text::kListCannotBeHandled, language, {path, reason}),
             platform::mb::kStopOk, lang::ProgramText(lang::Text::kListTitle, language));
  return ListOutcome::kRefused;
}

ListOutcome ReadSceneryList(platform::Platform& platform, int language, const std::string& path,
                            SceneryList& list) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t length = 0;
  if (RunFileStep(platform.messageBoxes, [&] {
        return ReadListBytes(platform.files, path, bytes, length);
      }).end != StepEnd::kDone) {
    return ListOutcome::kAbandoned;
  }
  if (FormatResult result = CheckListFileLength(length); !result.ok) {
    return RefuseSceneryList(platform.messageBoxes, language, path, result.reason);
  }
  if (FormatResult result = ParseSceneryList(bytes, list); !result.ok) {
    return RefuseSceneryList(platform.messageBoxes, language, path, result.reason);
  }
  return ListOutcome::kDone;
}

ListOutcome WriteSceneryList(platform::Platform& platform, int language, const std::string& path,
                             SceneryList& list) {
  std::vector<std::uint8_t> bytes;
  ListLayout layout;
  if (FormatResult result = FormatSceneryList(list, bytes, layout); !result.ok) {
    return RefuseSceneryList(platform.messageBoxes, language, path, result.reason);
  }

  platform::FileSystem& files = platform.files;
  const std::string newPath = NewSceneryListPath(path);
  const std::string backupPath = BackupSceneryListPath(path);
  bool backupMade = false;
  bool replacing = false;
  // Giving up leaves the old list as it was. Once the replace has been tried
  // the backup stays, in case a failed replace did not leave the old file whole.
  const auto cleanUp = [&] {
    files.DeleteFile(newPath);
    if (backupMade && !replacing) files.DeleteFile(backupPath);
  };

  const auto giveUp = [&] {
    cleanUp();
    return ListOutcome::kAbandoned;
  };
  platform::MessageBoxes& boxes = platform.messageBoxes;
  if (RunFileStep(boxes, [&] { return WriteListBytes(files, newPath, bytes); }).end !=
      StepEnd::kDone) {
    return giveUp();
  }
  if (SceneryListExists(files, path)) {
    backupMade = true;
    // The backup is a spare: the user may go on without it.
    if (RunFileStep(boxes, [&] { return files.CopyFile(path, backupPath); }, Skipping::kAllowed)
            .end == StepEnd::kAbandoned) {
      return giveUp();
    }
  }
  replacing = true;
  if (RunFileStep(boxes, [&] { return files.ReplaceFile(newPath, path); }).end != StepEnd::kDone) {
    return giveUp();
  }
  // The new list is complete and in place; a backup that cannot be removed
  // is only a spare copy of the old list.
  if (backupMade) files.DeleteFile(backupPath);

  list.fileLength = layout.fileLength;
  list.sectionOffsets = layout.sectionOffsets;
  return ListOutcome::kDone;
}

}  // namespace tolmarin::scenerylist
