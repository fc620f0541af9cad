#include "app/failure_boundary.h"

#include <exception>
#include <new>
#include <string>

#include "files/file_failure.h"
#include "registry/product.h"
#include "texts/program_texts.h"
#include "ui/failure_words.h"
#include "ui/file_errors.h"

namespace tolmarin::app {

namespace {

using texts::ProgramText;
using texts::Text;

void EndWithMessage(platform::Platform& platform, int language, const std::string& what) {
  platform.messageBoxes.Show(ProgramText(Text::kCannotGoOn, language, {what}),
                             platform::mb::kStopOk, product::kProductName);
  platform.process.EndProgram(platform::exit_code::kFailed);
}

}  // namespace

// Turns any exception escaping `work` into a message or an end of the program. A file failure is
// first mapped to a runtime error code; with askDiskError set and a code the disk-error dialog
// knows, that dialog decides. Every other failure shows a stop box titled with the product name
// and ends the program with kFailed.
void RunAtBoundary(platform::Platform& platform, int language, bool askDiskError,
                   const std::function<void()>& work) {
  try {
    work();
  } catch (const files::FileFailure& failure) {
    const int code = ui::RuntimeErrorFromStatus(failure.status);
    if (askDiskError && ui::HasFileErrorMessage(code)) {
      // Any answer other than going on ends the program with kFailed.
      if (ui::ReportFileError(platform.messageBoxes, code) != ui::file_error::kGoOn) {
        platform.process.EndProgram(platform::exit_code::kFailed);
      }
      // Going on returns normally; the rest of `work` after the failure is not run.
      return;
    }
    EndWithMessage(platform, language,
                   ProgramText(Text::kFileNotUsable, language,
                               {failure.path, ui::FailureReason(failure.status, language)}));
  } catch (const std::bad_alloc&) {
    // bad_alloc is caught before std::exception, from which it derives, so running out of memory
    // gets its own text.
    EndWithMessage(platform, language, ProgramText(Text::kOutOfMemory, language));
  } catch (const std::exception& failure) {
    EndWithMessage(platform, language,
                   ProgramText(Text::kUnexpectedFailure, language, {failure.what()}));
  }
}

}  // namespace tolmarin::app
