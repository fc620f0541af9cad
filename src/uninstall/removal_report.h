// What an uninstall meant to remove and could not, gathered while it runs
// so that the user gets one message naming all of it at the end.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"

namespace tolmarin::uninstall {

class RemovalReport {
 public:
  // Lines are worded in `language`.
  explicit RemovalReport(int language) : language_(language) {}

  void FileNotDeleted(const std::string& path, platform::Status status);
  void FolderNotSearched(const std::string& pattern, platform::Status status);
  void FolderNotRemoved(const std::string& path, platform::Status status);
  // The folder still holds ordinary files: the ones reported as not deleted.
  void FolderStillHoldsFiles(const std::string& path);
  // Anything else left in place, as a whole sentence.
  void LeftInPlace(const std::string& sentence);
  // Something the user should know that is not a failure (a file left as
  // it is because it was changed since), as a whole sentence.
  void Note(const std::string& sentence) { notes_.push_back(sentence); }

  // Nothing failed (notes aside).
  bool Empty() const { return lines_.empty(); }
  const std::vector<std::string>& Notes() const { return notes_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  int Language() const { return language_; }
  // The message for the user: every line, or the first ones and a count of
  // the rest, so that the box stays on the screen; it ends saying that the
  // record was kept for a second uninstall, or that what stays is the
  // user's to remove. With notes only, the uninstall is complete but for
  // what they name.
  std::string Text(bool recordKept = false) const;

 private:
  int language_;
  std::vector<std::string> lines_;
  std::vector<std::string> notes_;
};

// The closing words of an uninstall that deleted no file: what stays, and
// where: the scenery's folder when it is there, and the simulator's folder
// the installation copied into, each when known.
std::string NoFileDeleted(platform::FileSystem& files, int language,
                          const std::string& sceneryFolder, const std::string& simFolder);

}  // namespace tolmarin::uninstall
