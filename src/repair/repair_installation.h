// Putting the installation right from its package: the check's
// differences, read as a plan, put back through the installation's log as
// any other work, after one question.
#pragma once

#include <string>

#include "copy/copy_file_list.h"
#include "repair/repair_outcome.h"
#include "repair/repair_plan.h"
#include "verify/verify_installation.h"

namespace tolmarin::repair {

// The one question before anything changes.
class RepairQuestion {
 public:
  enum class Answer {
    kNo,           // change nothing
    kKeepChanged,  // put back what is missing, keep the files someone changed
    kAll,          // put back the changed files too
  };
  virtual ~RepairQuestion() = default;
  virtual Answer Ask(const RepairPlan& plan, const std::string& package) = 0;
};

// Where the repair finds the package: the record's when empty, or one the
// user named.
struct RepairSource {
  std::string package;
};

// Checks the installation (verify::VerifyInstallation with `written`),
// plans, asks, and puts back what the user agreed to: made files copied
// again from the package, the scenery list's entry written as the install
// writes it, the simulator's file patched again from its original bytes,
// the record's and the entry's values. Whatever stops it on the way puts
// back everything it changed.
RepairOutcome RepairInstallation(copy::CommandRun& run, RepairQuestion& question,
                                 const verify::WrittenValues& written, const RepairSource& source);

}  // namespace tolmarin::repair
