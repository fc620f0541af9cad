/*
 * Turns a platform status into a short reason in the given language, to end a sentence about a
 * failed file step. Statuses with one cause share one text: a sharing violation and a lock
 * violation both read as the file being in use, and the two disk-full statuses give the same
 * words. The program's own files:: statuses get texts of their own.
 */
#include "ui/failure_words.h"

#include "files/checked_files.h"
#include "files/file_helpers.h"
#include "texts/program_texts.h"

namespace tolmarin::ui {

std::string FailureReason(platform::Status status, int language) {
  namespace st = platform::status;
  using texts::Text;
  constexpr platform::Status kBadExeFormat = 193;  // ERROR_BAD_EXE_FORMAT
  const auto say = [language](Text text) { return texts::ProgramText(text, language); };
  switch (status) {
    case st::kFileNotFound:
      return say(Text::kReasonFileNotFound);
    case st::kPathNotFound:
      return say(Text::kReasonFolderNotFound);
    case st::kAccessDenied:
      return say(Text::kReasonAccessDenied);
    case st::kSharingViolation:
    case st::kLockViolation:
      return say(Text::kReasonInUse);
    case st::kNotReady:
      return say(Text::kReasonNotReady);
    case st::kHandleEof:
      return say(Text::kReasonEndOfFile);
    case st::kHandleDiskFull:
    case st::kDiskFull:
      return say(Text::kReasonDiskFull);
    case st::kInvalidName:
    case st::kBadPathName:
      return say(Text::kReasonBadName);
    case st::kAlreadyExists:
    case st::kFileExists:
      return say(Text::kReasonInTheWay);
    case st::kDirNotEmpty:
      return say(Text::kReasonFolderNotEmpty);
    case kBadExeFormat:
      return say(Text::kReasonNotAProgram);
    case files::kThroughLink:
      return say(Text::kReasonThroughLink);
    case files::kNotProtected:
      return say(Text::kReasonNotProtected);
    case files::kNoSecretNumbers:
      return say(Text::kReasonNoSecretNumbers);
    // Any status without a case keeps its number, so a status of 1234 gives the system-error text
    // with "1234" filled in.
    default:
      return texts::ProgramText(Text::kReasonSystemError, language, {std::to_string(status)});
  }
}

}  // namespace tolmarin::ui
