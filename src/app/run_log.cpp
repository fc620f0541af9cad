#include "app/run_log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/copy_messages.h"
#include "files/checked_files.h"
#include "texts/program_texts.h"

namespace tolmarin::app {

namespace {

namespace st = platform::status;

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string Stamp(const platform::Date& now) {
  return std::to_string(now.year) + "-" + TwoDigits(now.month) + "-" + TwoDigits(now.day) + " " +
         TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

std::string OneLine(const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += " | ";
    } else {
      line += text[i];
    }
  }
  return line;
}

// The default button's answer: the first, or the one a MB_DEFBUTTON flag names.
int DefaultAnswer(int style) {
  constexpr int kAnswers[][3] = {
      {platform::mb::kAnswerOk, 0, 0},                            // MB_OK
      {platform::mb::kAnswerOk, platform::mb::kAnswerCancel, 0},  // MB_OKCANCEL
      {platform::mb::kAnswerAbort, platform::mb::kAnswerRetry, platform::mb::kAnswerIgnore},
      {platform::mb::kAnswerYes, platform::mb::kAnswerNo, platform::mb::kAnswerCancel},
      {platform::mb::kAnswerYes, platform::mb::kAnswerNo, 0},        // MB_YESNO
      {platform::mb::kAnswerRetry, platform::mb::kAnswerCancel, 0},  // MB_RETRYCANCEL
  };
  const int buttons = style & 0xF;
  if (buttons >= static_cast<int>(std::size(kAnswers))) return platform::mb::kAnswerOk;
  const int chosen = (style >> 8) & 0x3;
  const int answer = kAnswers[buttons][chosen < 3 ? chosen : 0];
  return answer != 0 ? answer : kAnswers[buttons][0];
}

std::string AnswerName(int answer, int language) {
  const std::string names = texts::ProgramText(texts::Text::kLogAnswerNames, language);
  std::size_t start = 0;
  for (int n = 1; n < answer; ++n) {
    start = names.find('|', start);
    if (start == std::string::npos) return std::to_string(answer);
    ++start;
  }
  return names.substr(start, names.find('|', start) - start);
}

}  // namespace

platform::Status RunLog::Open(const std::string& path) {
  std::unique_ptr<platform::BinaryFile> file;
  platform::Status status = files_.Open(path, platform::OpenMode::kReadWrite, file);
  if (files::IsMissing(status)) {
    status = files::CreateNewFileAt(files_, path, platform::Access::kInherited, file);
  } else if (status == st::kOk) {
    // What is there is cut only once it is known to be the file named.
    status = files::CheckWhereNamed(files_, *file, path);
    if (status == st::kOk) status = file->Truncate(0);
  }
  if (status == st::kOk) file_ = std::move(file);
  return status;
}

void RunLog::Write(const std::string& text) {
  // Nowhere else to tell a line that is lost.
  if (starter_ != nullptr) {
    platform::IgnoreResult(starter_->SendToStarter(LineMessage(OneLine(text))));
    return;
  }
  if (!file_) return;
  const std::string line = Stamp(clock_.Today()) + " " + OneLine(text) + "\r\n";
  std::uint32_t written = 0;
  platform::IgnoreResult(
      file_->Write(line.data(), static_cast<std::uint32_t>(line.size()), written));
}

int RunMessageBoxes::Show(const std::string& text, int style, const std::string& title) {
  const int answer = unattended_ ? DefaultAnswer(style) : shown_.Show(text, style, title);
  std::string line = title + ": " + text;
  if ((style & 0xF) != 0) {
    const int language = language_ != nullptr ? *language_ : 0;
    line += " (" +
            texts::ProgramText(texts::Text::kLogAnswer, language, {AnswerName(answer, language)}) +
            ")";
  }
  log_.Write(line);
  return answer;
}

void RunProcess::EndProgram(std::uint32_t exitCode) {
  WriteEnd(exitCode);
  process_.EndProgram(exitCode);
  std::abort();  // not reached: the end does not return
}

void RunProcess::WriteEnd(std::uint32_t exitCode) {
  if (ended_) return;
  ended_ = true;
  log_.Write(texts::ProgramText(texts::Text::kLogExitCode, language_ != nullptr ? *language_ : 0,
                                {std::to_string(exitCode)}));
  if (!copy_ || process_.SendToStarter(OutcomeMessage(exitCode)) != st::kOk) return;
  // The starter's window first; a starter that is gone leaves this one to go
  // after the wait.
  std::string answer;
  for (;;) {
    if (process_.ReceiveFromStarter(answer, kShownWaitMs) != st::kOk) return;
    if (ReadCopyMessage(answer).kind == CopyMessage::Kind::kShown) break;
  }
  // The window system puts the starter's window on the screen a moment
  // after the starter shows it; this one stands until then. Nothing more
  // comes from the starter.
  if (window_) platform::IgnoreResult(process_.ReceiveFromStarter(answer, kShownLingerMs));
}

std::string FullPath(platform::FileSystem& files, const std::string& path) {
  const bool onDrive = path.size() >= 2 && path[1] == ':';
  const bool onShare = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
  if (onDrive || onShare) return path;
  const std::string current = files.CurrentFolder();
  if (!path.empty() && path[0] == '\\') return current.substr(0, 2) + path;
  return current + (!current.empty() && current.back() == '\\' ? "" : "\\") + path;
}

}  // namespace tolmarin::app
