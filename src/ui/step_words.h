// A copy run's stop in the user's words: the step that stopped it and why.
#pragma once

#include <string>

#include "work/file_step.h"

namespace tolmarin::ui {

// "copying A to B" for the step, in `language`.
std::string DescribeStep(const work::CopyStep& step, int language);

// "copying A to B: the disk is full" for a stopped run, in `language`.
std::string DescribeStop(const work::CopyOutcome& outcome, int language);

}  // namespace tolmarin::ui
