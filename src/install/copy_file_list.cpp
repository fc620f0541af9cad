/*
 * Copies a package's file list into a target folder one name at a time, with the progress shown in
 * the window title. Each copy runs through RunCopyStep, so a failing copy reaches the user's
 * dialog. The target folder is listed once before the loop, and each name is looked up in that set
 * instead of on the disk.
 */
#include "install/copy_file_list.h"

#include <set>

#include "install/progress.h"
#include "lang/program_texts.h"
#include "platform/letter_case.h"

namespace tolmarin::install {

namespace {

// The names of the files in `folder` (ending in a backslash), upper case.
std::set<std::string> NamesIn(platform::FileSystem& files, const std::string& folder) {
  std::vector<platform::DirEntry> entries;
  files.FindEntries(folder + "*.*", entries);
  std::set<std::string> names;
  // Names are upper-cased so the lookup ignores letter case: "Readme.txt" matches "README.TXT".
  for (const platform::DirEntry& entry : entries) names.insert(platform::AsciiUpper(entry.name));
  return names;
}

}  // namespace

CopyOutcome CopyFileList(CopyRun& run, const std::vector<std::string>& list,
                         const std::string& from, const std::string& to) {
  // A list of size 0 or 1 holds no names to copy, so it returns the default outcome at once.
  if (list.size() <= 1) return {};
  const std::set<std::string> existing = NamesIn(run.platform.files, to);
  for (std::size_t i = 1; i < list.size(); ++i) {
    // A stop request is checked only between files, never during one copy.
    if (run.stopAsked()) return CopyOutcome{false, {}, platform::status::kOk, true};
    const std::string& name = list[i];
    const std::string percent = Update_files_copied(run.package);
    run.window.SetTitle(run.wording.Message(31) + " " + name + percent);

    const std::string source = from + name;
    const std::string target = to + name;
    const bool there = existing.count(platform::AsciiUpper(name)) != 0;
    CopyOutcome outcome =
        RunCopyStep(run.platform.messageBoxes, run.wording.Say(lang::Text::kStepCopy, {source, target}),
                    [&] { return run.work.CopyIn(source, target, there); });
    if (!outcome.completed) return outcome;
  }
  return {};
}

}  // namespace tolmarin::install
