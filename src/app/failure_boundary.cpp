#include "app/failure_boundary.h"

#include <exception>
#include <new>
#include <string>

#include "install/failure_reason.h"
#include "install/file_errors.h"
#include "install/file_failure.h"
#include "lang/program_texts.h"
#include "registry/product.h"

namespace tolmarin::app {

namespace {

using lang::ProgramText;
using lang::Text;

void EndWithMessage(platform::Platform& platform, int language, const std::string& what) {
  platform.messageBoxes.Show(ProgramText(Text::kCannotGoOn, language, {what}),
                             platform::mb::kStopOk, product::kProductName);
  platform.process.EndProgram();
}

}  // namespace

void RunAtBoundary(platform::Platform& platform, int language, bool askDiskError,
                   const std::function<void()>& work) {
  try {
    work();
  } catch (const install::FileFailure& failure) {
    const int code = install::RuntimeErrorFromStatus(failure.status);
    if (askDiskError && install::HasFileErrorMessage(code)) {
      if (install::ReportFileError(platform.messageBoxes, code) != install::file_error::kGoOn) {
        platform.process.EndProgram();
      }
      return;
    }
    EndWithMessage(platform, language,
                   ProgramText(Text::kFileNotUsable, language,
                               {failure.path, install::FailureReason(failure.status, language)}));
  } catch (const std::bad_alloc&) {
    EndWithMessage(platform, language, ProgramText(Text::kOutOfMemory, language));
  } catch (const std::exception& failure) {
    EndWithMessage(platform, language, ProgramText(Text::kUnexpectedFailure, language, {failure.what()}));
  }
}

}  // namespace tolmarin::app
