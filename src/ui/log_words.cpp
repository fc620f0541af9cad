#include "ui/log_words.h"

#include "texts/program_texts.h"
#include "ui/failure_words.h"

namespace tolmarin::ui {

std::string UndoLineText(const log::UndoLine& line, int language) {
  using log::UndoTrouble;
  using texts::Text;
  const auto say = [&](Text text, std::initializer_list<std::string_view> args) {
    return texts::ProgramText(text, language, args);
  };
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
      return say(Text::kLogRefused,
                 {line.path, LogRefusalWhy(log::LogRefusal{line.status, line.other}, language)});
  }
  return {};
}

std::string LogRefusalWhy(const log::LogRefusal& refusal, int language) {
  return refusal.why.empty() ? FailureReason(refusal.status, language) : refusal.why;
}

std::string UndoReportText(const log::UndoReport& report, int language) {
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
