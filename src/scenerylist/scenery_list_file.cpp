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

// The folder the list is in.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// A name beside the list that nobody can have prepared.
std::string Beside(platform::Platform& platform, const std::string& path, const char* suffix) {
  return FolderOf(path) + "\\" + install::UnguessableName(platform.random, "tolmarin-", suffix);
}

}  // namespace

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
  platform::MessageBoxes& boxes = platform.messageBoxes;
  const std::string contents(bytes.begin(), bytes.end());
  std::string fresh;   // the complete new list beside the old one
  std::string backup;  // a spare copy of the old list while the new one takes its place
  bool there = false;  // whether there is an old list
  std::uint32_t attributes = 0;  // the old list's
  bool attributesCleared = false;
  bool replacing = false;
  // Giving up leaves the old list as it was. Once the replace has been tried
  // the backup stays, in case a failed replace did not leave the old file whole.
  const auto giveUp = [&] {
    if (!fresh.empty()) files.DeleteFile(fresh);
    if (attributesCleared) files.SetAttributes(path, attributes);
    if (!backup.empty() && !replacing) {
      files.SetAttributes(backup, platform::attr::kNormal);
      files.DeleteFile(backup);
    }
    return ListOutcome::kAbandoned;
  };

  // Every file made beside the list is new: nothing prepared there, a link
  // included, is written through.
  if (RunFileStep(boxes, [&] {
        const std::string name = Beside(platform, path, ".new");
        const Status status = install::WriteNewFile(files, name, contents);
        if (status == st::kOk) fresh = name;
        return status;
      }).end != StepEnd::kDone) {
    return giveUp();
  }
  if (RunFileStep(boxes, [&] {
        if (Status status = install::LookUp(files, path, there, attributes); status != st::kOk || !there) {
          return status;
        }
        std::string link;
        if (Status status = files.FindLink(path, link); status != st::kOk) return status;
        return link.empty() ? Status{st::kOk} : install::kThroughLink;
      }).end != StepEnd::kDone) {
    return giveUp();
  }
  if (there) {
    // The backup is a spare: the user may go on without it.
    if (RunFileStep(boxes, [&] {
          const std::string name = Beside(platform, path, ".bak");
          const Status status = files.CopyFileNew(path, name);
          if (status == st::kOk) backup = name;
          return status;
        }, Skipping::kAllowed).end == StepEnd::kAbandoned) {
      return giveUp();
    }
  }
  replacing = true;
  // A read-only list cannot be replaced; the new one gets the old one's
  // attributes once it is in place.
  if (RunFileStep(boxes, [&] {
        if (there && (attributes & platform::attr::kReadOnly) != 0 && !attributesCleared) {
          if (Status status = files.SetAttributes(path, platform::attr::kNormal); status != st::kOk) {
            return status;
          }
          attributesCleared = true;
        }
        return files.ReplaceFile(fresh, path);
      }).end != StepEnd::kDone) {
    return giveUp();
  }
  fresh.clear();
  // The new list is in place whatever happens to its attributes.
  if (there) {
    RunFileStep(boxes, [&] { return files.SetAttributes(path, attributes); }, Skipping::kAllowed);
  }
  // The new list is complete and in place; a backup that cannot be removed
  // is only a spare copy of the old list.
  if (!backup.empty()) {
    files.SetAttributes(backup, platform::attr::kNormal);
    files.DeleteFile(backup);
  }

  list.fileLength = layout.fileLength;
  list.sectionOffsets = layout.sectionOffsets;
  return ListOutcome::kDone;
}

}  // namespace tolmarin::scenerylist
