#include "app/install_words.h"

#include <cstddef>

#include "ui/failure_words.h"
#include "ui/log_words.h"
#include "ui/step_words.h"

namespace tolmarin::app {

using texts::Text;
using Kind = install::InstallRefusal::Kind;
using InstallStopKind = install::InstallStop::Kind;

std::string InstallRefusalText(const install::InstallRefusal& refusal, const lang::Wording& words) {
  switch (refusal.kind) {
    case Kind::kNone:
      return {};
    case Kind::kNoSimulator:
      return words.Message(19);
    case Kind::kNoSceneryList:
      return words.Message(5) + " " + refusal.path;
    case Kind::kNoSpace:
      return words.Message(12) + " " + refusal.path + "\r" + words.Message(13);
    case Kind::kThroughLink:
      return words.Say(Text::kLinkRefused, {refusal.path});
    case Kind::kDestinationNotUsable:
      return words.Say(Text::kDestinationNotUsable, {refusal.path});
    case Kind::kFolderNotInCodePage:
      return words.Say(Text::kFolderNotInCodePage, {refusal.path});
    case Kind::kPackageFolderUnreadable:
      return words.Say(Text::kPackageFolderUnreadable,
                       {refusal.path, ui::FailureReason(refusal.status, words.Language())});
  }
  return {};
}

std::string InstallStopText(const install::InstallStop& stop, const lang::Wording& words) {
  switch (stop.kind) {
    case InstallStopKind::kNone:
      return {};
    case InstallStopKind::kByUser:
      return words.Say(Text::kStoppedByUser);
    case InstallStopKind::kStep:
      return ui::DescribeStop(stop.step, words.Language());
    case InstallStopKind::kListNotTaken:
      return words.Say(Text::kListNotTaken, {stop.path});
    case InstallStopKind::kListGone:
      return words.Say(Text::kListGone, {stop.path});
    case InstallStopKind::kValueNotWritten:
      return words.Say(Text::kValueNotWritten, {stop.name, stop.key});
    case InstallStopKind::kKeyNotWritten:
      return words.Say(Text::kKeyNotWritten, {stop.key});
  }
  return {};
}

std::string InstallUndoText(const install::InstallStop& stop, const install::InstallUndo& undo,
                            const lang::Wording& words) {
  const std::string what = InstallStopText(stop, words);
  if (!undo.linkAtLog.empty()) {
    return words.Say(Text::kInstallStoppedAtLink, {what, undo.unfinished.log, undo.linkAtLog});
  }
  const log::UndoReport& report = undo.report;
  if (report.logGone && report.lines.empty()) return ui::LogGoneText(undo.unfinished, report);
  if (report.Complete()) {
    return stop.kind == InstallStopKind::kByUser ? words.Say(Text::kInstallStoppedUndone)
                                                 : words.Say(Text::kInstallUndone, {what});
  }
  return words.Say(Text::kInstallNotUndone, {what, ui::UndoReportText(report, words.Language())});
}

void TellInstallOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                        const install::InstallOutcome& outcome,
                        const std::array<std::string, 5>& seasonNames) {
  const std::string& title = words.Message(14);
  if (outcome.refusal.kind != Kind::kNone) {
    boxes.Show(InstallRefusalText(outcome.refusal, words), platform::mb::kStopOk, title);
    return;
  }
  if (outcome.stop.Stopped()) {
    boxes.Show(InstallUndoText(outcome.stop, outcome.undo, words), platform::mb::kStopOk, title);
    return;
  }
  if (outcome.end != install::InstallEnd::kInstalled) return;
  const auto season = static_cast<std::size_t>(outcome.season);
  boxes.Show(words.Message(17) + " " + outcome.installFolder + "\r" + words.Message(18) + " : " +
                 (season < seasonNames.size() ? seasonNames[season] : std::string()),
             platform::mb::kOk, title);
}

}  // namespace tolmarin::app
