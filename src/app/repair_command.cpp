/*
 * Runs the repair command. AskedRepair puts the repair plan to the user in a Yes/No or
 * Yes/No/Cancel box. RepairHere builds the run, the package folder and the question, and passes
 * them to repair::RepairInstallation. It then words the outcome into one box and an exit code.
 * RepairInstallation first takes the installation's language, then runs RepairHere here or in a
 * copy with administrator rights.
 */
#include "app/repair_command.h"

#include <string>

#include "app/failure_boundary.h"
#include "app/handover.h"
#include "app/installation_command.h"
#include "app/repair_words.h"
#include "app/verify_command.h"
#include "copy/install_fields.h"
#include "files/file_helpers.h"
#include "lang/leading_number.h"
#include "platform/letter_case.h"
#include "registry/product.h"
#include "registry/registry_access.h"
#include "repair/repair_installation.h"
#include "ui/disk_error_question.h"

namespace tolmarin::app {

namespace {

namespace ec = platform::exit_code;
using texts::Text;

class AskedRepair : public repair::RepairQuestion {
 public:
  AskedRepair(App& app, const std::string& folder) : app_(app), folder_(folder) {}

  Answer Ask(const repair::RepairPlan& plan, const std::string& package) override {
    // Unattended, what is missing comes back and nobody's changes are lost.
    if (app_.commandLine.silent) return Answer::kKeepChanged;
    const std::string text = RepairQuestionText(plan, folder_, package, app_.state.CurrentLanguage);
    // With no changed files there is nothing to keep, so only Yes (repair everything) or No is
    // offered.
    if (plan.changed.empty()) {
      return app_.platform.messageBoxes.Show(text, platform::mb::kExclamationYesNo,
                                             product::kProductName) == platform::mb::kAnswerYes
                 ? Answer::kAll
                 : Answer::kNo;
    }
    switch (app_.platform.messageBoxes.Show(text, platform::mb::kExclamationYesNoCancel,
                                            product::kProductName)) {
      case platform::mb::kAnswerYes:
        return Answer::kAll;
      case platform::mb::kAnswerNo:
        return Answer::kKeepChanged;
      // Cancel, and any other answer, declines the whole repair.
      default:
        return Answer::kNo;
    }
  }

 private:
  App& app_;
  std::string folder_;
};

std::string RecordValueText(App& app, const char* name) {
  std::string text;
  // The read's result is ignored, so the text is whatever the read left in it, starting from
  // empty.
  platform::IgnoreResult(registry::RegReadOptionalString(
      app.platform.registry, platform::kHkeyLocalMachine, product::kRecordKey, name, text));
  return text;
}

std::uint32_t RepairExitCode(const repair::RepairOutcome& outcome) {
  using End = repair::RepairEnd;
  switch (outcome.end) {
    case End::kWhole:
      return ec::kDone;
    case End::kRepaired:
      // A repair that left something alone reports kNotAsInstalled even though it ran.
      return outcome.plan.left.empty() ? ec::kDone : ec::kNotAsInstalled;
    case End::kNothingToDo:
      return ec::kNotAsInstalled;
    case End::kDeclined:
      return ec::kDeclined;
    case End::kNotChecked:
      // A check that found only a stale entry counts as not as installed. Any other failure to
      // check is kFailed.
      return outcome.report.end == verify::VerifyEnd::kStaleEntry ? ec::kNotAsInstalled
                                                                  : ec::kFailed;
    case End::kUndone:
      return ec::kFailed;
  }
  return ec::kFailed;
}

std::uint32_t RepairHere(App& app) {
  const lang::Wording words = app.Words();
  work::NothingShown view;
  ui::DiskErrorQuestion failures(app.platform.messageBoxes);
  copy::CommandRun run{app.platform, view, failures, words.Language()};
  repair::RepairSource source;
  // The uninstaller's folder, which the system's list names, holds no
  // package: the record's is taken then.
  const std::string folder = RecordValueText(app, "InstalledTo");
  source.package = app.commandLine.installDir.value_or("");
  // Both paths go through AddBackslash and AsciiUpper before they are compared. An install
  // directory that names the uninstaller's folder is cleared, which leaves the package empty.
  if (platform::AsciiUpper(files::AddBackslash(source.package)) ==
      platform::AsciiUpper(files::AddBackslash(copy::UninstallerFolder(folder)))) {
    source.package.clear();
  }
  AskedRepair question(app, folder);
  const repair::RepairOutcome outcome = repair::RepairInstallation(
      run, question,
      [&app](const uninstall::InstalledParts& parts, const std::string& log) {
        return WrittenByInstall(app.platform.clock, parts, log, 0);
      },
      source);
  const std::uint32_t code = RepairExitCode(outcome);
  const std::string text = RepairOutcomeText(outcome, source.package, words);
  if (!text.empty()) {
    // A repair that is done gets a plain box; any other end shows the exclamation icon. A declined
    // repair has empty text and shows nothing.
    app.platform.messageBoxes.Show(
        text, code == ec::kDone ? platform::mb::kOk : platform::mb::kExclamationOk,
        product::kProductName);
  }
  return code;
}

}  // namespace

std::uint32_t RepairInstallation(App& app) {
  TakeInstallationsLanguage(app);
  return RunHereOrHandOver(app, Change::kRepair, [&] { return RepairHere(app); });
}

}  // namespace tolmarin::app
