// A repair's question and its outcome, in the user's words.
#pragma once

#include <string>

#include "lang/wording.h"
#include "repair/repair_outcome.h"
#include "repair/repair_plan.h"

namespace tolmarin::app {

// The question: what will be put back, what stays and, when files were
// changed since, the choice between putting them back too and keeping
// them. `folder` is the scenery's, `package` where the files come from.
std::string RepairQuestionText(const repair::RepairPlan& plan, const std::string& folder,
                               const std::string& package, int language);

// The closing message; none for a repair the user declined.
std::string RepairOutcomeText(const repair::RepairOutcome& outcome, const std::string& package,
                              const lang::Wording& words);

}  // namespace tolmarin::app
