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

namespace {

// The new list written whole beside the old one, a spare copy of the old
// one kept, and the new one put in its place. Giving up leaves the old list
// as it was; once the replace has been tried the spare stays, in case a
// failed replace did not leave the old file whole. What it tidies up is the
// user's to see: the failure that made them give up has been shown, and
// nothing more can be asked.
class ListReplacement {
 public:
  ListReplacement(platform::System& platform, work::FailureQuestion& question,
                  const std::string& path)
      : platform_(platform),
        files_(platform.files),
        question_(question),
        path_(path),
        freshName_(Beside(platform, path, ".new")) {}

  // Every file made beside the list is new: nothing prepared there, a link
  // included, is written through.
  StepResult WriteBeside(const std::string& contents) {
    return RunFileStep(question_,
                       [&] { return files::WriteNewFile(files_, freshName_, contents, &fresh_); });
  }

  StepResult LookAtOld() {
    return RunFileStep(question_, [&] {
      if (Status status = files::LookUp(files_, path_, there_, attributes_);
          status != st::kOk || !there_) {
        return status;
      }
      std::unique_ptr<platform::FileEntry> old;
      return files::OpenWhereNamed(files_, path_, old);
    });
  }

  // The spare copy: the user may go on without it.
  StepResult KeepSpare() {
    if (!there_) return {};
    return RunFileStep(
        question_,
        [&] {
          const std::string name = Beside(platform_, path_, ".bak");
          const Status status = files::CopyToNewFile(files_, path_, name, attributes_, false);
          if (status == st::kOk) backup_ = name;
          return status;
        },
        Skipping::kAllowed);
  }

  // A read-only list cannot be replaced; the new one gets the old one's
  // attributes once it is in place.
  StepResult TakePlace() {
    replacing_ = true;
    return RunFileStep(question_, [&] {
      if (there_ && (attributes_ & platform::attr::kReadOnly) != 0 && !attributesCleared_) {
        if (Status status = files::SetAttributesAt(files_, path_, platform::attr::kNormal);
            status != st::kOk) {
          return status;
        }
        attributesCleared_ = true;
      }
      return files::MoveEntryTo(files_, *fresh_, path_, true);
    });
  }

  // The new list is in place whatever happens to its attributes; a spare
  // that cannot be removed is only a copy of the old list.
  void Finish() {
    if (there_) {
      RunFileStep(
          question_, [&] { return fresh_->SetAttributes(attributes_); }, Skipping::kAllowed);
    }
    fresh_.reset();
    if (!backup_.empty()) IgnoreResult(files::DeleteFileAt(files_, backup_));
  }

  ListOutcome GiveUp(Status status, Status* failure) {
    if (failure != nullptr) *failure = status;
    // A spare beside the list; once it has taken the list's place, the list.
    if (fresh_ != nullptr) IgnoreResult(files::DeleteIfStillAt(files_, *fresh_, freshName_));
    if (attributesCleared_) {
      IgnoreResult(files::SetAttributesAt(files_, path_, attributes_));  // best effort
    }
    if (!backup_.empty() && !replacing_) {
      IgnoreResult(
          files::DeleteFileAt(files_, backup_));  // a spare copy of the list as it still is
    }
    return ListOutcome::kAbandoned;
  }

 private:
  platform::System& platform_;
  platform::FileSystem& files_;
  work::FailureQuestion& question_;
  const std::string& path_;
  std::string freshName_;
  std::unique_ptr<platform::BinaryFile> fresh_;  // the complete new list beside the old one
  std::string backup_;  // the spare copy of the old list while the new one takes its place
  bool there_ = false;  // whether there is an old list
  std::uint32_t attributes_ = 0;  // the old list's
  bool attributesCleared_ = false;
  bool replacing_ = false;
};

}  // namespace

ListOutcome WriteSceneryList(platform::System& platform, work::FailureQuestion& question,
                             const std::string& path, SceneryList& list, ListRefusal& refusal,
                             Status* failure) {
  std::vector<std::uint8_t> bytes;
  ListLayout layout;
  if (FormatResult result = FormatSceneryList(list, bytes, layout); !result.ok) {
    return Refuse(refusal, path, result);
  }
  ListReplacement replacement(platform, question, path);
  if (StepResult step = replacement.WriteBeside(std::string(bytes.begin(), bytes.end()));
      step.end != StepEnd::kDone) {
    return replacement.GiveUp(step.status, failure);
  }
  if (StepResult step = replacement.LookAtOld(); step.end != StepEnd::kDone) {
    return replacement.GiveUp(step.status, failure);
  }
  if (StepResult step = replacement.KeepSpare(); step.end == StepEnd::kAbandoned) {
    return replacement.GiveUp(step.status, failure);
  }
  if (StepResult step = replacement.TakePlace(); step.end != StepEnd::kDone) {
    return replacement.GiveUp(step.status, failure);
  }
  replacement.Finish();
  list.fileLength = layout.fileLength;
  list.sectionOffsets = layout.sectionOffsets;
  return ListOutcome::kDone;
}

}  // namespace tolmarin::scenerylist
