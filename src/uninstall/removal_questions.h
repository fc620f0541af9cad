// What the uninstall asks on its way, beyond the questions every command
// asks: whether to remove the record of an installation whose log cannot
// be gone by, and why it cannot.
#pragma once

#include <cstddef>
#include <string>

#include "log/trusted_log.h"
#include "scenerylist/scenery_list_file.h"
#include "work/command_questions.h"

namespace tolmarin::uninstall {

// Why the uninstall has no log to go by, so that it deletes no file.
struct NoTrustedLog {
  enum class Why {
    kValueNotText,     // the record's value `name` is no text but of the type `type`
    kNoFolder,         // the record names no folder
    kNoLog,            // there is no log of this program's for the folder `path`
    kLogChanged,       // the log `path` was changed since the last work completed
    kLogRefused,       // the log `path` is refused for `refusal`
    kLinesNotWritten,  // the log `path` holds lines from `line` on that the program did not write
  };
  Why why = Why::kNoLog;
  std::string path = {};
  std::string name = {};
  std::string type = {};
  log::LogRefusal refusal = {};
  std::size_t line = 0;
};

class RemovalQuestions : public work::CommandQuestions {
 public:
  // Remove the record and the entries, deleting no file, for the reason `why`?
  virtual bool RemoveRecordWithoutLog(const NoTrustedLog& why) = 0;
  // The scenery list cannot be handled, for `refusal`: told at once.
  virtual void TellListRefused(const scenerylist::ListRefusal& refusal) = 0;
};

}  // namespace tolmarin::uninstall
