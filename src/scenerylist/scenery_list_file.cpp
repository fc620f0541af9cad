#include "scenerylist/scenery_list_file.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "scenerylist/scenery_list_format.h"
#include "work/file_step.h"

namespace tolmarin::scenerylist {

namespace {

using platform::IgnoreResult;
using platform::Status;
namespace st = platform::status;

using work::RunFileStep;
using work::Skipping;
using work::StepEnd;
using work::StepResult;

// Reads the whole file into `bytes`, unless it is longer than a list can be;
// `length` is the file's length either way.
Status ReadListBytes(platform::FileSystem& files, const std::string& path,
                     std::vector<std::uint8_t>& bytes, std::uint32_t& length) {
  std::string contents;
  const Status status = files::ReadWholeFile(files, path, contents, length, kMaxFileLength);
  bytes.assign(contents.begin(), contents.end());
  return status;
}

// The folder the list is in.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// A name beside the list that nobody can have prepared.
std::string Beside(platform::System& platform, const std::string& path, const char* suffix) {
  return FolderOf(path) + "\\" + files::UnguessableName(platform.random, "tolmarin-", suffix);
}

ListOutcome Refuse(ListRefusal& refusal, const std::string& path, const FormatResult& result) {
  refusal = ListRefusal{path, result};
  return ListOutcome::kRefused;
}

}  // namespace

bool SceneryListExists(platform::FileSystem& files, const std::string& path) {
  std::uint32_t attributes = 0;
  const Status status = files.GetAttributes(path, attributes);
  if (status == st::kFileNotFound || status == st::kPathNotFound) return false;
  return status != st::kOk || (attributes & platform::attr::kDirectory) == 0;
}

ListOutcome ReadSceneryList(platform::System& platform, work::FailureQuestion& question,
                            const std::string& path, SceneryList& list, ListRefusal& refusal,
                            Status* failure) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t length = 0;
  if (const StepResult read =
          RunFileStep(question, [&] { return ReadListBytes(platform.files, path, bytes, length); });
      read.end != StepEnd::kDone) {
    if (failure != nullptr) *failure = read.status;
    return ListOutcome::kAbandoned;
  }
  if (FormatResult result = CheckListFileLength(length); !result.ok) {
    return Refuse(refusal, path, result);
  }
  if (FormatResult result = ParseSceneryList(bytes, list); !result.ok) {
    return Refuse(refusal, path, result);
  }
  return ListOutcome::kDone;
}

ListOutcome WriteSceneryList(platform::System& platform, work::FailureQuestion& question,
                             const std::string& path, SceneryList& list, ListRefusal& refusal,
                             Status* failure) {
  std::vector<std::uint8_t> bytes;
  ListLayout layout;
  if (FormatResult result = FormatSceneryList(list, bytes, layout); !result.ok) {
    return Refuse(refusal, path, result);
  }

  platform::FileSystem& files = platform.files;
  const std::string contents(bytes.begin(), bytes.end());
  std::unique_ptr<platform::BinaryFile> fresh;  // the complete new list beside the old one
  const std::string freshName = Beside(platform, path, ".new");
  std::string backup;            // a spare copy of the old list while the new one takes its place
  bool there = false;            // whether there is an old list
  std::uint32_t attributes = 0;  // the old list's
  bool attributesCleared = false;
  bool replacing = false;
  // Giving up leaves the old list as it was. Once the replace has been tried
  // the backup stays, in case a failed replace did not leave the old file whole.
  // What it tidies up is the user's to see: the failure that made them give
  // up has been shown, and nothing more can be asked.
  const auto giveUp = [&](Status status) {
    if (failure != nullptr) *failure = status;
    // A spare beside the list; once it has taken the list's place, the list.
    if (fresh != nullptr) IgnoreResult(files::DeleteIfStillAt(files, *fresh, freshName));
    if (attributesCleared) {
      IgnoreResult(files::SetAttributesAt(files, path, attributes));  // best effort
    }
    if (!backup.empty() && !replacing) {
      IgnoreResult(files::DeleteFileAt(files, backup));  // a spare copy of the list as it still is
    }
    return ListOutcome::kAbandoned;
  };

  // Every file made beside the list is new: nothing prepared there, a link
  // included, is written through.
  if (const StepResult step = RunFileStep(
          question, [&] { return files::WriteNewFile(files, freshName, contents, &fresh); });
      step.end != StepEnd::kDone) {
    return giveUp(step.status);
  }
  if (const StepResult step = RunFileStep(question,
                                          [&] {
                                            if (Status status =
                                                    files::LookUp(files, path, there, attributes);
                                                status != st::kOk || !there) {
                                              return status;
                                            }
                                            std::unique_ptr<platform::FileEntry> old;
                                            return files::OpenWhereNamed(files, path, old);
                                          });
      step.end != StepEnd::kDone) {
    return giveUp(step.status);
  }
  if (there) {
    // The backup is a spare: the user may go on without it.
    if (const StepResult step = RunFileStep(
            question,
            [&] {
              const std::string name = Beside(platform, path, ".bak");
              const Status status = files::CopyToNewFile(files, path, name, attributes, false);
              if (status == st::kOk) backup = name;
              return status;
            },
            Skipping::kAllowed);
        step.end == StepEnd::kAbandoned) {
      return giveUp(step.status);
    }
  }
  replacing = true;
  // A read-only list cannot be replaced; the new one gets the old one's
  // attributes once it is in place.
  if (const StepResult step = RunFileStep(
          question,
          [&] {
            if (there && (attributes & platform::attr::kReadOnly) != 0 && !attributesCleared) {
              if (Status status = files::SetAttributesAt(files, path, platform::attr::kNormal);
                  status != st::kOk) {
                return status;
              }
              attributesCleared = true;
            }
            return files::MoveEntryTo(files, *fresh, path, true);
          });
      step.end != StepEnd::kDone) {
    return giveUp(step.status);
  }
  // The new list is in place whatever happens to its attributes.
  if (there) {
    RunFileStep(
        question, [&] { return fresh->SetAttributes(attributes); }, Skipping::kAllowed);
  }
  fresh.reset();
  // The new list is complete and in place; a backup that cannot be removed
  // is only a spare copy of the old list.
  if (!backup.empty()) {
    IgnoreResult(files::DeleteFileAt(files, backup));  // a spare copy of the old list
  }

  list.fileLength = layout.fileLength;
  list.sectionOffsets = layout.sectionOffsets;
  return ListOutcome::kDone;
}

}  // namespace tolmarin::scenerylist
