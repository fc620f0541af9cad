#include "uninstall/removal_report.h"

#include <cstddef>

#include "files/file_helpers.h"
#include "registry/product.h"
#include "texts/program_texts.h"
#include "ui/failure_words.h"

namespace tolmarin::uninstall {

namespace {

constexpr std::size_t kMaxLinesShown = 12;

using texts::ProgramText;
using texts::Text;

}  // namespace

void RemovalReport::FileNotDeleted(const std::string& path, platform::Status status) {
  lines_.push_back(
      ProgramText(Text::kFileNotDeleted, language_, {path, ui::FailureReason(status, language_)}));
}

void RemovalReport::FolderNotSearched(const std::string& pattern, platform::Status status) {
  lines_.push_back(ProgramText(Text::kFilesNotLookedUp, language_,
                               {pattern, ui::FailureReason(status, language_)}));
}

void RemovalReport::FolderNotRemoved(const std::string& path, platform::Status status) {
  lines_.push_back(ProgramText(Text::kFolderNotRemoved, language_,
                               {path, ui::FailureReason(status, language_)}));
}

void RemovalReport::FolderStillHoldsFiles(const std::string& path) {
  lines_.push_back(ProgramText(Text::kFolderStillHoldsFiles, language_, {path}));
}

void RemovalReport::LeftInPlace(const std::string& sentence) { lines_.push_back(sentence); }

std::string RemovalReport::Text(bool recordKept) const {
  if (lines_.empty()) {
    std::string text = ProgramText(Text::kRemovedExceptFor, language_, {product::kProductName});
    for (const std::string& note : notes_) text += "\r" + note;
    return text;
  }
  std::string text =
      ProgramText(Text::kRemovalIncomplete, language_, {product::kProductName}) + "\r";
  for (const std::string& note : notes_) text += "\r" + note;
  for (std::size_t i = 0; i < lines_.size() && i < kMaxLinesShown; ++i) {
    text += "\r" + lines_[i];
  }
  if (lines_.size() > kMaxLinesShown) {
    text += "\r" + ProgramText(Text::kRemovalMore, language_,
                               {std::to_string(lines_.size() - kMaxLinesShown)});
  }
  // Kept, the record lets a second uninstall finish; else what stays is the
  // user's to remove.
  text += "\r\r" +
          ProgramText(recordKept ? Text::kRecordKept : Text::kRemovalEverythingElse, language_);
  return text;
}

std::string NoFileDeleted(platform::FileSystem& files, int language,
                          const std::string& sceneryFolder, const std::string& simFolder) {
  const bool folderThere = !sceneryFolder.empty() && files::EntryExists(files, sceneryFolder);
  if (simFolder.empty()) {
    return folderThere ? ProgramText(Text::kNoFileDeleted, language, {sceneryFolder})
                       : ProgramText(Text::kNoFileDeletedNoFolder, language);
  }
  return folderThere
             ? ProgramText(Text::kNoFileDeletedInSimulator, language, {sceneryFolder, simFolder})
             : ProgramText(Text::kNoFileDeletedNoFolderInSimulator, language, {simFolder});
}

}  // namespace tolmarin::uninstall
