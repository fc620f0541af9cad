#include "install/copy_file_list.h"

#include "install/progress.h"
#include "lang/program_texts.h"

namespace tolmarin::install {

CopyOutcome CopyFileList(CopyRun& run, const std::vector<std::string>& list,
                         const std::string& from, const std::string& to) {
  platform::FileSystem& files = run.platform.files;
  platform::MessageBoxes& boxes = run.platform.messageBoxes;
  for (std::size_t i = 1; i < list.size(); ++i) {
    const std::string& name = list[i];
    const std::string percent = Update_files_copied(run.package);
    run.window.SetTitle(run.wording.Message(31) + " " + name + percent);

    const std::string source = from + name;
    const std::string target = to + name;
    CopyOutcome outcome = RunCopyStep(boxes, run.wording.Say(lang::Text::kStepCopy, {source, target}),
                                      [&] { return files.CopyFile(source, target); });
    if (!outcome.completed) return outcome;
    outcome = RunCopyStep(boxes, run.wording.Say(lang::Text::kStepClearAttributes, {target}),
                          [&] { return files.SetAttributes(target, platform::attr::kNormal); });
    if (!outcome.completed) return outcome;
  }
  return {};
}

}  // namespace tolmarin::install
