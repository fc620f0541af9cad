// What a check of the installation found, in the user's words.
#pragma once

#include <string>

#include "verify/verify_report.h"

namespace tolmarin::app {

// The sentence for one difference, in `language`.
std::string DifferenceText(const verify::Difference& difference, int language);

// The whole message: how the check ended and, for differences, one a line,
// as many as a box has room for, then how many more there are.
std::string VerifyReportText(const verify::VerifyReport& report, int language);

}  // namespace tolmarin::app
