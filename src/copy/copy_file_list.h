// Copying one of the package's file lists, with the progress in the title.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "copy/install_fields.h"
#include "copy/progress.h"
#include "log/logged_work.h"
#include "platform/system.h"
#include "work/failure_question.h"
#include "work/file_step.h"
#include "work/progress_view.h"

namespace tolmarin::copy {

// What a command below the main window works with: the system, what it
// shows while it works (`window`), whom it asks when a file step fails
// (`failures`), the number of the current language (for what is stored
// with it), and `stopAsked`, looked at between files, which tells whether
// the user asked to stop (and confirmed it).
struct CommandRun {
  platform::System& platform;
  work::ProgressView& window;
  work::FailureQuestion& failures;
  int language = 0;
  std::function<bool()> stopAsked = [] { return false; };
};

// Whether a command asks the user before it changes anything.
enum class Asking {
  kAsk,        // it checks, asks, and does the work
  kOnlyAsk,    // it checks and asks; a copy of the program does the work
  kConfirmed,  // the user agreed already: it checks again and does the work
};

// A copy run: a command's surroundings, the package with its progress
// counters, and the logged work every change goes through.
struct CopyRun {
  CopyRun(CommandRun& command, PackageFields& package_, log::LoggedWork& work_)
      : platform(command.platform),
        window(command.window),
        failures(command.failures),
        language(command.language),
        stopAsked(command.stopAsked),
        package(package_),
        work(work_),
        title(command.window, command.platform.clock) {}

  platform::System& platform;
  work::ProgressView& window;
  work::FailureQuestion& failures;
  int language;
  std::function<bool()> stopAsked;
  PackageFields& package;
  log::LoggedWork& work;
  ProgressTitle title;
  std::uint64_t bytesCopied = 0;  // of the files copied so far, as their sources were listed
};

// Copies every name of `list` (slot 1 on) from `from` to `to`, both ending
// in a backslash, and sets each copy's attributes to normal; a file that was
// there before is kept aside first (LoggedWork::CopyIn). Before each file
// the view is told its name and the percentage (as often as ProgressTitle
// lets it). Stops at the
// first step the user does not get through (see RunCopyStep), or when the
// user asks to stop.
work::CopyOutcome CopyFileList(CopyRun& run, const std::vector<std::string>& list,
                               const std::string& from, const std::string& to);

}  // namespace tolmarin::copy
