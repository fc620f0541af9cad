/*
 * Turns an uninstall's outcome into the text of its closing box. Each report line becomes one
 * whole sentence through RemovalLineText. RemovalReportText, WithoutLogText and StaleEntryText
 * join such sentences with carriage returns under a headline and end with a closing paragraph.
 * TellRemovalOutcome picks one of these by the outcome's closing kind and shows it, mostly under
 * the uninstall area's title, message 27. Nothing here touches the disk or the registry: it only
 * builds strings and shows at most one box.
 */
#include "app/removal_words.h"

#include <cstddef>

#include "registry/product.h"
#include "texts/program_texts.h"
#include "ui/failure_words.h"
#include "ui/log_words.h"

namespace tolmarin::app {

namespace {

// Caps the report lines listed in one box. The rest are counted in a single "more" line, so the
// box stays on the screen.
constexpr std::size_t kMaxLinesShown = 12;

using LineKind = uninstall::RemovalLine::Kind;
using texts::ProgramText;
using texts::Text;

}  // namespace

std::string RemovalLineText(const uninstall::RemovalLine& line, int language) {
  const std::string& path = line.path;
  const std::string& other = line.other;
  // The reason is a lambda so that it is only worded for the kinds whose sentence has a place for
  // it.
  const auto reason = [&] { return ui::FailureReason(line.status, language); };
  switch (line.kind) {
    case LineKind::kFileNotDeleted:
      return ProgramText(Text::kFileNotDeleted, language, {path, reason()});
    case LineKind::kFolderNotSearched:
      return ProgramText(Text::kFilesNotLookedUp, language, {path, reason()});
    case LineKind::kFolderNotRemoved:
      return ProgramText(Text::kFolderNotRemoved, language, {path, reason()});
    case LineKind::kFolderStillHoldsFiles:
      return ProgramText(Text::kFolderStillHoldsFiles, language, {path});
    case LineKind::kNotMadeByInstall:
      return ProgramText(Text::kNotMadeByInstall, language, {path});
    case LineKind::kLinkLeft:
      return ProgramText(Text::kLinkLeft, language, {path});
    case LineKind::kNotPutBack:
      return ProgramText(Text::kUndoNotPutBack, language, {path, reason(), other});
    case LineKind::kBackupChangedNotPutBack:
      return ProgramText(Text::kBackupChangedNotPutBack, language, {path, other});
    case LineKind::kListStillNames:
      return ProgramText(Text::kListStillNames, language, {path, other});
    case LineKind::kListStillNamesBecause:
      return ProgramText(Text::kListStillNamesBecause, language, {path, other, reason()});
    case LineKind::kRegistryKeyNotDeleted:
      return ProgramText(Text::kRegistryKeyNotDeleted, language, {path});
    case LineKind::kNotOnDisk:
      return ProgramText(Text::kUndoNotOnDisk, language, {path, reason()});
    case LineKind::kLogNotWritten:
      // A log that could not be written is told as a stopped step, and that step is the log at
      // path.
      return ProgramText(Text::kStepStopped, language,
                         {ProgramText(Text::kStepLog, language, {path}), reason()});
    case LineKind::kChangedLeft:
      return ProgramText(Text::kChangedLeft, language, {path});
    case LineKind::kChangedLeftBackupKept:
      return ProgramText(Text::kChangedLeftBackupKept, language, {path, other});
    case LineKind::kPatchChanged:
      return ProgramText(Text::kPatchChanged, language, {path, other});
    case LineKind::kStaleListNotLookedAt:
      // The root's name is put in front so that the line names the whole registry key.
      return ProgramText(Text::kStaleListNotLookedAt, language,
                         {"HKEY_LOCAL_MACHINE\\" + path, other});
  }
  // A kind value that is not listed in the switch gives an empty line.
  return {};
}

std::string RemovalReportText(const uninstall::RemovalReport& report, bool recordKept,
                              int language) {
  const auto& lines = report.Lines();
  // With no lines the uninstall counts as complete. Any notes follow the headline one to a line,
  // with no empty line between them.
  if (lines.empty()) {
    std::string text = ProgramText(Text::kRemovedExceptFor, language, {product::kProductName});
    for (const auto& note : report.Notes()) text += "\r" + RemovalLineText(note, language);
    return text;
  }
  std::string text =
      ProgramText(Text::kRemovalIncomplete, language, {product::kProductName}) + "\r";
  for (const auto& note : report.Notes()) text += "\r" + RemovalLineText(note, language);
  // Notes come first and are never cut; only lines count against kMaxLinesShown. For example, 15
  // lines show 12 and then a "more" line with 3.
  for (std::size_t i = 0; i < lines.size() && i < kMaxLinesShown; ++i) {
    text += "\r" + RemovalLineText(lines[i], language);
  }
  if (lines.size() > kMaxLinesShown) {
    text += "\r" + ProgramText(Text::kRemovalMore, language,
                               {std::to_string(lines.size() - kMaxLinesShown)});
  }
  // Kept, the record lets a second uninstall finish; else what stays is the
  // user's to remove.
  text +=
      "\r\r" + ProgramText(recordKept ? Text::kRecordKept : Text::kRemovalEverythingElse, language);
  return text;
}

std::string NoFileDeletedText(const uninstall::FilesKept& kept, int language) {
  // One of four texts, chosen by whether the scenery folder and the simulator folder are known,
  // that is, non-empty.
  const bool folderThere = !kept.sceneryFolder.empty();
  if (kept.simFolder.empty()) {
    return folderThere ? ProgramText(Text::kNoFileDeleted, language, {kept.sceneryFolder})
                       : ProgramText(Text::kNoFileDeletedNoFolder, language);
  }
  return folderThere
             ? ProgramText(Text::kNoFileDeletedInSimulator, language,
                           {kept.sceneryFolder, kept.simFolder})
             : ProgramText(Text::kNoFileDeletedNoFolderInSimulator, language, {kept.simFolder});
}

namespace {

// The record and the entries removed without a log, what could not be,
// and that no file went.
std::string WithoutLogText(const uninstall::RemovalOutcome& outcome, int language) {
  std::string text;
  if (outcome.keysDeleted) {
    text = ProgramText(Text::kRemovedRecordAndEntry, language, {product::kProductName});
  }
  // The list entry's sentence joins the record's on the same line after a space. It opens the text
  // when no keys were deleted.
  if (outcome.listDropped) {
    text +=
        (text.empty() ? "" : " ") + ProgramText(Text::kRemovedListEntry, language, {outcome.list});
  }
  // Each failure line starts a new line, except when it is the first text of all.
  for (const auto& line : outcome.report.Lines()) {
    text += (text.empty() ? "" : "\r") + RemovalLineText(line, language);
  }
  // The text always closes with the no-file-deleted words, after an empty line.
  return text + "\r\r" + NoFileDeletedText(outcome.kept, language);
}

std::string StaleEntryText(const uninstall::RemovalOutcome& outcome, int language) {
  std::string text;
  // The removed-stale-entry headline is given only when the report is empty; otherwise the text
  // opens with the report's lines and notes.
  if (outcome.report.Empty()) {
    text = ProgramText(Text::kRemovedStaleEntry, language, {product::kProductName});
    if (outcome.listDropped) {
      text += " " + ProgramText(Text::kRemovedListEntry, language, {outcome.list});
    }
  }
  for (const auto& line : outcome.report.Lines()) {
    text += (text.empty() ? "" : "\r") + RemovalLineText(line, language);
  }
  for (const auto& note : outcome.report.Notes()) {
    text += (text.empty() ? "" : "\r") + RemovalLineText(note, language);
  }
  // While the list still names the scenery, the entry stays to run again.
  if (!outcome.listDone) text += "\r\r" + ProgramText(Text::kStaleEntryKept, language);
  return text + "\r\r" + NoFileDeletedText(outcome.kept, language);
}

}  // namespace

// Each reason names what it concerns: the value's name and type, the record key, or the log's
// path, with a line number for lines not written.
std::string NoTrustedLogText(const uninstall::NoTrustedLog& why, int language) {
  using Why = uninstall::NoTrustedLog::Why;
  switch (why.why) {
    case Why::kValueNotText:
      return ProgramText(Text::kRecordValueNotText, language,
                         {why.name, product::kRecordKey, why.type});
    case Why::kNoFolder:
      return ProgramText(Text::kRecordNamesNoFolder, language,
                         {"InstalledTo", product::kRecordKey});
    case Why::kNoLog:
      return ProgramText(Text::kUninstallNoLog, language, {why.path});
    case Why::kLogChanged:
      return ProgramText(Text::kUninstallLogChanged, language, {why.path});
    case Why::kLogRefused:
      return ui::LogRefusedText(why.path, ui::LogRefusalWhy(why.refusal, language), language);
    case Why::kLinesNotWritten:
      return ui::LogRefusedText(
          why.path, ProgramText(Text::kLogWhyNotWritten, language, {std::to_string(why.line)}),
          language);
  }
  return {};
}

void TellRemovalOutcome(platform::MessageBoxes& boxes, const lang::Wording& words,
                        const uninstall::RemovalOutcome& outcome) {
  using Closing = uninstall::RemovalOutcome::Closing;
  const int language = words.Language();
  // Every box except the lost-log one carries the uninstall area's title, message 27.
  const std::string& title = words.Message(27);
  switch (outcome.closing) {
    case Closing::kNone:
      return;
    case Closing::kRemoved:
      // A complete removal shows message 32 from the language file, in a plain box with no
      // exclamation icon.
      boxes.Show(words.Message(32), platform::mb::kOk, title);
      return;
    case Closing::kReport:
      boxes.Show(RemovalReportText(outcome.report, outcome.recordKept, language),
                 platform::mb::kExclamationOk, title);
      return;
    case Closing::kWithoutLog:
      boxes.Show(WithoutLogText(outcome, language), platform::mb::kExclamationOk, title);
      return;
    case Closing::kStaleEntry:
      boxes.Show(StaleEntryText(outcome, language), platform::mb::kExclamationOk, title);
      return;
    case Closing::kLogRefused:
      boxes.Show(
          ui::LogRefusedText(outcome.log, ui::LogRefusalWhy(outcome.refusal, language), language),
          platform::mb::kExclamationOk, title);
      return;
    case Closing::kLogGone: {
      std::string stays = ui::FolderHoldsText(outcome.holds, language);
      // What the folder holds, if anything, goes on its own line, and the record-stays sentence
      // follows it. Together they fill the third blank of the lost-log text.
      if (!stays.empty()) stays.insert(0, "\r");
      if (outcome.recordStays) stays += "\r" + ProgramText(Text::kRecordStays, language);
      boxes.Show(ProgramText(Text::kRecoveredUninstallLogGone, language,
                             {product::kProductName, outcome.log, stays}),
                 platform::mb::kExclamationOk, product::kProductName);
      return;
    }
  }
}

}  // namespace tolmarin::app
