/*
 * Turns undo reports, log refusals and folder contents into sentences in the user's language, each
 * by choosing a program text and filling its placeholders in order. UndoReportText joins one
 * UndoLineText per line, and LogGoneText joins one UndoNoteText per note, each after a "\r". A log
 * refusal becomes its reason through LogRefusalWhy, then the full sentence through LogRefusedText.
 * Failed calls are worded by FailureReason.
 */
#include "ui/log_words.h"

#include "registry/product.h"
#include "texts/program_texts.h"
#include "ui/failure_words.h"

namespace tolmarin::ui {

std::string UndoLineText(const log::UndoLine& line, int language) {
  using log::UndoTrouble;
  using texts::Text;
  const auto say = [&](Text text, std::initializer_list<std::string_view> args) {
    return texts::ProgramText(text, language, args);
  };
  // Worked out once for every trouble, though kBackupChanged and kValueNotPutBack name line.other
  // instead.
  const std::string reason = FailureReason(line.status, language);
  switch (line.trouble) {
    case UndoTrouble::kNotDeleted:
      return say(Text::kUndoNotDeleted, {line.path, reason});
    case UndoTrouble::kNotPutBack:
      return say(Text::kUndoNotPutBack, {line.path, reason, line.other});
    case UndoTrouble::kBackupChanged:
      return say(Text::kBackupChangedNotPutBack, {line.path, line.other});
    case UndoTrouble::kValueNotPutBack:
      return say(Text::kUndoValueNotPutBack, {line.path, line.other});
    case UndoTrouble::kFolderNotRemoved:
      return say(Text::kUndoFolderNotRemoved, {line.path, reason});
    case UndoTrouble::kNotOnDisk:
      return say(Text::kUndoNotOnDisk, {line.path, reason});
    case UndoTrouble::kKeyNotRead:
      return say(Text::kKeyNotRead, {line.path, reason});
    case UndoTrouble::kLogRefused:
      // The refusal's own reason, wrapped in the same whole sentence LogRefusedText gives a
      // refused log anywhere else.
      return LogRefusedText(line.path, LogRefusalWhy(line.refusal, language), language);
  }
  // A trouble value the switch does not name gives an empty sentence.
  return {};
}

std::string LogRefusalWhy(const log::LogRefusal& refusal, int language) {
  using log::Distrust;
  using texts::Text;
  switch (refusal.distrust) {
    // Nothing made the log untrusted, so the reason is the failed read's status, worded by
    // FailureReason below.
    case Distrust::kNone:
      break;
    case Distrust::kNotWritten:
      return texts::ProgramText(Text::kLogWhyNotWritten, language, {std::to_string(refusal.line)});
    case Distrust::kOtherInstallation:
      return texts::ProgramText(Text::kLogWhyOtherInstallation, language);
    case Distrust::kNoKey:
      return texts::ProgramText(Text::kLogWhyNoKey, language);
    case Distrust::kOutside:
      return texts::ProgramText(Text::kLogWhyOutside, language,
                                {std::to_string(refusal.line), refusal.named});
  }
  return FailureReason(refusal.status, language);
}

std::string LogRefusedText(const std::string& path, const std::string& why, int language) {
  return texts::ProgramText(texts::Text::kLogRefused, language, {path, why});
}

std::string FolderHoldsText(const log::FolderContents& contents, int language) {
  constexpr std::size_t kNameShown = 60;
  // A zero count gives no sentence at all, whatever names are listed.
  if (contents.count == 0) return {};
  std::string names;
  for (std::size_t i = 0; i < contents.names.size(); ++i) {
    // Each name is shortened in the middle with a limit of kNameShown, and names are joined by ",
    // ".
    names += (i == 0 ? "" : ", ") + texts::ShortenedInMiddle(contents.names[i], kNameShown);
  }
  // The count can exceed the names carried: a count of 8 with three names gives "A, B, C, "
  // followed by kNamesMore filled with "5".
  if (contents.count > contents.names.size()) {
    names += ", " + texts::ProgramText(texts::Text::kNamesMore, language,
                                       {std::to_string(contents.count - contents.names.size())});
  }
  return texts::ProgramText(texts::Text::kFolderHolds, language, {contents.folder, names});
}

std::string UndoNoteText(const log::UndoNote& note, int language) {
  switch (note.kind) {
    case log::UndoNoteKind::kTailNotTrusted:
      return texts::ProgramText(texts::Text::kLogTailNotWritten, language,
                                {note.path, std::to_string(note.line)});
    case log::UndoNoteKind::kFolderHolds:
      return FolderHoldsText(note.holds, language);
  }
  return {};
}

std::string LogGoneText(const log::UnfinishedWork& work, const log::UndoReport& report) {
  // Season and repair messages name only the log. Any other work is treated as an install, whose
  // message also lists the report's notes.
  if (work.work == log::WorkKind::kSeason) {
    return texts::ProgramText(texts::Text::kRecoveredSeasonLogGone, work.language, {work.log});
  }
  if (work.work == log::WorkKind::kRepair) {
    return texts::ProgramText(texts::Text::kRecoveredRepairLogGone, work.language, {work.log});
  }
  std::string holds;
  // Notes are worded in the language of the one who started the work, like the rest of the
  // message.
  for (const log::UndoNote& note : report.notes) holds += "\r" + UndoNoteText(note, work.language);
  return texts::ProgramText(texts::Text::kRecoveredInstallLogGone, work.language,
                            {product::kProductName, work.log, holds});
}

std::string UndoReportText(const log::UndoReport& report, int language) {
  // At most 12 lines are worded. With 15 lines, 12 sentences follow, then kRemovalMore filled with
  // "3". Each piece starts with "\r", so a non-empty result starts with a break, and an empty
  // report gives "".
  constexpr std::size_t kLinesShown = 12;
  const std::vector<log::UndoLine>& lines = report.lines;
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < kLinesShown; ++i) {
    text += "\r" + UndoLineText(lines[i], language);
  }
  if (lines.size() > kLinesShown) {
    text += "\r" + texts::ProgramText(texts::Text::kRemovalMore, language,
                                      {std::to_string(lines.size() - kLinesShown)});
  }
  return text;
}

}  // namespace tolmarin::ui
