/*
 * Puts a season change's outcome into the user's words. SeasonStopText names what stopped the
 * change, and TellSeasonOutcome picks the closing box from the outcome's end. That stop text is
 * used only when the change was undone. Both take their language from the Wording they are given.
 */
#include "app/season_words.h"

#include "registry/product.h"
#include "ui/failure_words.h"
#include "ui/log_words.h"
#include "ui/step_words.h"

namespace tolmarin::app {

using texts::Text;
using StopKind = seasons::SeasonStop::Kind;

std::string SeasonStopText(const seasons::SeasonStop& stop, const lang::Wording& words) {
  switch (stop.kind) {
    case StopKind::kNone:
      return {};
    case StopKind::kByUser:
      return words.Say(Text::kStoppedByUser);
    case StopKind::kCopy:
      return ui::DescribeStop(stop.copy, words.Language());
    case StopKind::kValueNotWritten:
      return words.Say(Text::kValueNotWritten, {stop.value, product::kRecordKey});
    case StopKind::kPointerNotWritten:
      return words.Say(Text::kKeyNotWritten, {product::kUnfinishedKey});
    case StopKind::kLog:
      // A failed log step is worded as the step, followed by the failure reason, both in the same
      // language.
      return words.Say(Text::kStepStopped, {words.Say(Text::kStepLog, {stop.log}),
                                            ui::FailureReason(stop.status, words.Language())});
  }
  // Reached only for a kind outside the cases above; it gives the empty text.
  return {};
}

void TellSeasonOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                       const seasons::SeasonOutcome& outcome, const std::string& seasonName) {
  const std::string& title = words.Message(24);
  const auto show = [&](const std::string& text, int kind) { boxes.Show(text, kind, title); };
  switch (outcome.end) {
    case seasons::SeasonEnd::kDeclined:
    // A confirmed change leaves its closing box to the copy that makes it, so none is shown here.
    case seasons::SeasonEnd::kConfirmed:
      return;
    case seasons::SeasonEnd::kNotStarted:
      show(words.Say(Text::kPackageFolderUnreadable,
                     {outcome.unreadable.folder,
                      ui::FailureReason(outcome.unreadable.status, words.Language())}),
           platform::mb::kStopOk);
      return;
    case seasons::SeasonEnd::kChanged:
      show(words.Message(26), platform::mb::kOk);
      return;
    case seasons::SeasonEnd::kUndone:
      // Only an undone change goes on to the undo report below.
      break;
  }
  const log::UndoReport& undo = outcome.undo;
  const std::string stopped = SeasonStopText(outcome.stop, words);
  // A log that was gone, with no lines read back, gets its own text. Otherwise the report's
  // completeness chooses between the undone box and the not-undone box, and only the not-undone
  // box lists the report's lines.
  if (undo.logGone && undo.lines.empty()) {
    show(ui::LogGoneText(outcome.unfinished, undo), platform::mb::kStopOk);
  } else if (undo.Complete()) {
    show(words.Say(Text::kSeasonUndone, {seasonName, stopped}), platform::mb::kStopOk);
  } else {
    show(words.Say(Text::kSeasonNotUndone,
                   {seasonName, stopped, ui::UndoReportText(undo, words.Language())}),
         platform::mb::kStopOk);
  }
}

}  // namespace tolmarin::app
