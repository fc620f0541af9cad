/*
 * Removes an uninstall entry that outlived the installation record, either here or through a copy
 * of the program started by HandOverChange. From the window, RemoveStaleEntry first runs the
 * removal only to ask, then hands the change over. The copy calls RemoveStaleEntryConfirmed, which
 * checks the entry again and removes it without a question. Each removal made here is framed in
 * the log by RemoveHere's begin and end lines.
 */
#include "app/stale_entry_command.h"

#include "app/asked_questions.h"
#include "app/handover.h"
#include "app/removal_words.h"
#include "app/window_progress.h"
#include "ui/disk_error_question.h"
#include "uninstall/stale_entry.h"

namespace tolmarin::app {

namespace {

namespace ec = platform::exit_code;
using uninstall::UninstallEnd;

UninstallEnd Remove(App& app, copy::Asking asking) {
  const lang::Wording words = app.Words();
  WindowProgress view(app.frmMain(), words);
  ui::DiskErrorQuestion failures(app.platform.messageBoxes);
  copy::CommandRun run{app.platform, view, failures, words.Language()};
  AskedQuestions questions(app.platform.messageBoxes, words, words.Message(27));
  const uninstall::RemovalOutcome outcome =
      uninstall::RemoveStaleEntry(run, questions, app.state, asking);
  TellRemovalOutcome(app.platform.messageBoxes, words, outcome);
  return outcome.end;
}

// Only kRemoved maps to done and only kDeclined to declined; every other end, kConfirmed included,
// maps to a failure.
std::uint32_t ExitCodeOf(UninstallEnd end) {
  switch (end) {
    case UninstallEnd::kRemoved:
      return ec::kDone;
    case UninstallEnd::kDeclined:
      return ec::kDeclined;
    default:
      return ec::kFailed;
  }
}

// Here, written into the run's log as every change is.
std::uint32_t RemoveHere(App& app, copy::Asking asking) {
  app.Log().Write(app.Words().Say(texts::Text::kLogBegins, {ChangeName(app, Change::kUninstall)}));
  const std::uint32_t code = ExitCodeOf(Remove(app, asking));
  LogChangeEnd(app, Change::kUninstall, code);
  return code;
}

}  // namespace

bool StaleEntryThere(App& app) { return uninstall::StaleEntryThere(app.platform.registry); }

std::uint32_t RemoveStaleEntry(App& app) {
  if (app.ChangesHere()) return RemoveHere(app, copy::Asking::kAsk);
  // With kOnlyAsk the removal only asks. Any end but kConfirmed counts as declined, and nothing is
  // handed over.
  if (Remove(app, copy::Asking::kOnlyAsk) != UninstallEnd::kConfirmed) return ec::kDeclined;
  const HandOver handed = HandOverChange(app, Change::kUninstall);
  if (handed.status == platform::status::kOk) return handed.exitCode;
  // A cancelled hand-over counts as a decline rather than a failure, so no message is shown for
  // it.
  if (handed.status == platform::status::kCancelled) return ec::kDeclined;
  TellNotHandedOver(app, handed.status);
  return ec::kFailed;
}

std::uint32_t RemoveStaleEntryConfirmed(App& app) {
  // The copy acts only on what it finds.
  if (!StaleEntryThere(app)) return ec::kFailed;
  return RemoveHere(app, copy::Asking::kConfirmed);
}

}  // namespace tolmarin::app
