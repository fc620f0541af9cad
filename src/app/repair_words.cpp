/*
 * Words a repair: the question asked before it and the box shown after it. RepairQuestionText
 * splits the plan's differences into files to put back and files someone changed. LeftText groups
 * what stays under headings by why. Both list their lines through DifferenceLines, capped at
 * twelve. RepairOutcomeText picks its text by how the repair ended; for an undone repair it adds
 * why it stopped and what the undo could not restore.
 */
#include "app/repair_words.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/verify_words.h"
#include "registry/product.h"
#include "texts/program_texts.h"
#include "ui/failure_words.h"
#include "ui/log_words.h"
#include "ui/step_words.h"

namespace tolmarin::app {

namespace {

constexpr std::size_t kMostRepairLinesShown = 12;

using texts::ProgramText;
using texts::Text;
using LeftWhy = repair::LeftAlone::Why;

// Up to `shown` of the differences, one a line, then how many more.
std::string DifferenceLines(const std::vector<verify::Difference>& lines, int language,
                            std::size_t shown = kMostRepairLinesShown) {
  std::string text;
  // For example, 14 differences give 12 lines and then a "more" line with 2; 12 or fewer give no
  // count.
  for (std::size_t i = 0; i < lines.size() && i < shown; ++i) {
    text += "\r" + DifferenceText(lines[i], language);
  }
  if (lines.size() > shown) {
    text +=
        "\r" + ProgramText(Text::kRemovalMore, language, {std::to_string(lines.size() - shown)});
  }
  return text;
}

// What stays, grouped by why, each group under its own heading: what the
// package lacks, what is not the installation's own (a version the patch
// does not know with it), and what the user kept.
std::string LeftText(const std::vector<repair::LeftAlone>& left, const std::string& package,
                     int language) {
  struct Group {
    std::vector<LeftWhy> whys;
    std::string heading;
  };
  // Groups are written in this order. A left item whose why is in no group is not listed.
  const Group groups[] = {
      {{LeftWhy::kNoPackageBytes}, ProgramText(Text::kRepairLeftNoPackage, language, {package})},
      {{LeftWhy::kNotOurs, LeftWhy::kUnknownVersion},
       ProgramText(Text::kRepairLeftNotOurs, language)},
      {{LeftWhy::kKeptChanged}, ProgramText(Text::kRepairLeftKept, language)},
  };
  std::string text;
  for (const Group& group : groups) {
    std::vector<verify::Difference> lines;
    for (const repair::LeftAlone& one : left) {
      if (std::find(group.whys.begin(), group.whys.end(), one.why) != group.whys.end()) {
        lines.push_back(one.difference);
      }
    }
    // An empty group adds no heading.
    if (!lines.empty()) text += "\r\r" + group.heading + DifferenceLines(lines, language);
  }
  return text;
}

std::string RepairStopText(const repair::RepairStop& stop, const lang::Wording& words) {
  using Kind = repair::RepairStop::Kind;
  switch (stop.kind) {
    case Kind::kNone:
      return {};
    case Kind::kByUser:
      return words.Say(Text::kStoppedByUser);
    case Kind::kStep:
      return ui::DescribeStop(stop.step, words.Language());
    case Kind::kListNotTaken:
      return words.Say(Text::kRepairListNotTaken, {stop.path});
    case Kind::kValueNotWritten:
      return words.Say(Text::kValueNotWritten, {stop.value, stop.key});
    case Kind::kPointerNotWritten:
      // The key named is always the product's unfinished key; no path is taken from the stop.
      return words.Say(Text::kKeyNotWritten, {product::kUnfinishedKey});
    case Kind::kLog:
      return words.Say(Text::kStepStopped, {words.Say(Text::kStepLog, {stop.path}),
                                            ui::FailureReason(stop.status, words.Language())});
  }
  return {};
}

}  // namespace

std::string RepairQuestionText(const repair::RepairPlan& plan, const std::string& folder,
                               const std::string& package, int language) {
  std::vector<verify::Difference> putBack;
  std::vector<verify::Difference> changed;
  // Changed files among those to put back get a list of their own, so the question can ask about
  // them apart.
  for (const verify::Difference& d : plan.putBack) {
    (d.kind == verify::Difference::Kind::kChanged ? changed : putBack).push_back(d);
  }
  // An empty line after the headline, as the check's report has.
  std::string text =
      ProgramText(Text::kRepairAsk, language, {product::kProductName, folder, package}) + "\r";
  text += DifferenceLines(putBack, language);
  if (!changed.empty()) {
    text += "\r\r" + ProgramText(Text::kRepairAskChanged, language) +
            DifferenceLines(changed, language);
  }
  text += LeftText(plan.left, package, language);
  // The closing question matches the box. Changed files bring the three-way confirm, which is when
  // AskedRepair offers Yes/No/Cancel.
  text += "\r\r" +
          ProgramText(changed.empty() ? Text::kRepairAskConfirm : Text::kRepairAskChangedConfirm,
                      language);
  return text;
}

std::string RepairOutcomeText(const repair::RepairOutcome& outcome, const std::string& package,
                              const lang::Wording& words) {
  using End = repair::RepairEnd;
  const int language = words.Language();
  const std::string& folder = outcome.report.installFolder;
  switch (outcome.end) {
    case End::kDeclined:
      return {};
    case End::kNotChecked:
    // A check that never ran and an installation found whole are both told by the check's own
    // report.
    case End::kWhole:
      return VerifyReportText(outcome.report, language);
    case End::kNothingToDo:
      // Even with nothing to do, the text lists what stays and why, under LeftText's headings.
      return words.Say(Text::kRepairNothingToDo, {product::kProductName, folder}) +
             LeftText(outcome.plan.left, package, language);
    case End::kRepaired:
      if (outcome.plan.left.empty()) {
        return words.Say(Text::kRepairDone, {product::kProductName, folder});
      }
      return words.Say(Text::kRepairDonePartly, {product::kProductName, folder}) +
             LeftText(outcome.plan.left, package, language);
    case End::kUndone:
      break;
  }
  const log::UndoReport& undo = outcome.undo;
  const std::string stopped = RepairStopText(outcome.stop, words);
  // When the log is gone and the undo listed nothing, the lost-log text replaces the repair's.
  // Otherwise the stop's reason leads the text.
  if (undo.logGone && undo.lines.empty()) return ui::LogGoneText(outcome.unfinished, undo);
  // A complete undo says the repair stopped and was rolled back. Otherwise the undo report lists
  // what was not put back.
  if (undo.Complete()) return words.Say(Text::kRepairUndone, {stopped});
  return words.Say(Text::kRepairNotUndone, {stopped, ui::UndoReportText(undo, language)});
}

}  // namespace tolmarin::app
