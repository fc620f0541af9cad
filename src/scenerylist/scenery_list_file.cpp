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
#include "texts/program_texts.h"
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
std::string Beside(platform::Platform& platform, const std::string& path, const char* suffix) {
  return FolderOf(path) + "\\" + files::UnguessableName(platform.random, "tolmarin-", suffix);
}

// What a section holds, after a count.
texts::Text EntriesOf(int section) {
  switch (section) {
    case 3:
      return texts::Text::kListValues;
    case 4:
      return texts::Text::kListAreas;
    case 5:
      return texts::Text::kListRecords;
    default:
      return texts::Text::kListTexts;
  }
}

texts::Text PartOf(Field field) {
  using texts::Text;
  switch (field) {
    case Field::kNone:
    case Field::kHeaderValue2:
      return Text::kListPartHeaderValue2;
    case Field::kSectionText:
      return Text::kListPartSectionText;
    case Field::kValue:
      return Text::kListPartValue;
    case Field::kText:
      return Text::kListPartText;
    case Field::kAreaNumber1:
      return Text::kListPartAreaNumber1;
    case Field::kAreaNumber2:
      return Text::kListPartAreaNumber2;
    case Field::kAreaPath:
      return Text::kListPartAreaPath;
    case Field::kAreaTitle:
      return Text::kListPartAreaTitle;
    case Field::kRecordNumber1:
      return Text::kListPartRecordNumber1;
    case Field::kRecordNumber2:
      return Text::kListPartRecordNumber2;
    case Field::kRecordNumber3:
      return Text::kListPartRecordNumber3;
    case Field::kRecordNumber4:
      return Text::kListPartRecordNumber4;
    case Field::kRecordText1:
      return Text::kListPartRecordText1;
    case Field::kRecordText2:
      return Text::kListPartRecordText2;
  }
  return Text::kListPartHeaderValue2;
}

}  // namespace

std::string RefusalReason(const FormatResult& result, int language) {
  using texts::Text;
  const auto say = [language](Text text, std::initializer_list<std::string_view> args = {}) {
    return texts::ProgramText(text, language, args);
  };
  const auto number = [](auto value) { return std::to_string(value); };
  const auto bytes = [&](const SectionExtent& extent) {
    if (extent.end - extent.begin == 1) return say(Text::kListByte, {number(extent.begin)});
    return say(Text::kListBytes, {number(extent.begin), number(extent.end - 1)});
  };
  // The part of the list a number or text is in: a section's own text is
  // named by the section, every other part by its index.
  const auto part = [&] {
    return say(PartOf(result.field),
               {number(result.field == Field::kSectionText ? result.section : result.index)});
  };
  const std::string section = number(result.section);
  const std::string found = number(result.number);
  const std::string limit = number(result.limit);
  switch (result.fault) {
    case Fault::kNone:
      return {};
    case Fault::kFileTooLong:
      return say(Text::kListFileTooLong, {found, limit});
    case Fault::kFileTooShort:
      return say(Text::kListFileTooShort, {found});
    case Fault::kOffsetOutsideFile:
      return say(Text::kListOffsetOutsideFile, {section, found, limit});
    case Fault::kOffsetInHeader:
      return say(Text::kListOffsetInHeader, {section, found, limit});
    case Fault::kRunsPastEnd:
      return say(Text::kListRunsPastEnd, {section});
    case Fault::kTooManyEntries:
      return say(Text::kListTooManyEntries, {section, limit, say(EntriesOf(result.section))});
    case Fault::kValueTooHigh:
      return say(Text::kListValueTooHigh, {section, found, limit});
    case Fault::kSectionsOverlap:
      return say(Text::kListSectionsOverlap,
                 {number(std::min(result.section, result.otherSection)),
                  number(std::max(result.section, result.otherSection)), section,
                  bytes(result.extent), number(result.otherSection), bytes(result.otherExtent)});
    case Fault::kStrayByte:
      return say(Text::kListStrayByte, {found});
    case Fault::kCountOutOfRange:
      return say(Text::kListCountOutOfRange,
                 {section, found, say(EntriesOf(result.section)), limit});
    case Fault::kNotAByte:
      return say(Text::kListNotAByte, {part(), found});
    case Fault::kNotAWord:
      return say(Text::kListNotAWord, {part(), found});
    case Fault::kValueOutOfRange:
      return say(Text::kListValueOutOfRange, {part(), found, limit});
    case Fault::kZeroInText:
      return say(Text::kListZeroInText, {part()});
    case Fault::kNewListTooLong:
      return say(Text::kListNewTooLong, {found, limit});
  }
  return {};
}

bool SceneryListExists(platform::FileSystem& files, const std::string& path) {
  std::uint32_t attributes = 0;
  const Status status = files.GetAttributes(path, attributes);
  if (status == st::kFileNotFound || status == st::kPathNotFound) return false;
  return status != st::kOk || (attributes & platform::attr::kDirectory) == 0;
}

ListOutcome RefuseSceneryList(platform::MessageBoxes& boxes, int language, const std::string& path,
                              const std::string& reason) {
  boxes.Show(texts::ProgramText(texts::Text::kListCannotBeHandled, language, {path, reason}),
             platform::mb::kStopOk, texts::ProgramText(texts::Text::kListTitle, language));
  return ListOutcome::kRefused;
}

ListOutcome RefuseSceneryList(platform::MessageBoxes& boxes, int language, const std::string& path,
                              const FormatResult& result) {
  return RefuseSceneryList(boxes, language, path, RefusalReason(result, language));
}

ListOutcome ReadSceneryList(platform::Platform& platform, work::FailureQuestion& question,
                            int language, const std::string& path, SceneryList& list,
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
    return RefuseSceneryList(platform.messageBoxes, language, path, result);
  }
  if (FormatResult result = ParseSceneryList(bytes, list); !result.ok) {
    return RefuseSceneryList(platform.messageBoxes, language, path, result);
  }
  return ListOutcome::kDone;
}

ListOutcome WriteSceneryList(platform::Platform& platform, work::FailureQuestion& question,
                             int language, const std::string& path, SceneryList& list,
                             Status* failure) {
  std::vector<std::uint8_t> bytes;
  ListLayout layout;
  if (FormatResult result = FormatSceneryList(list, bytes, layout); !result.ok) {
    return RefuseSceneryList(platform.messageBoxes, language, path, result);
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
