// A file or disk operation that failed, raised to the nearest handler that
// asks the user what to do (the start-up's error handling, for instance).
#pragma once

#include <exception>
#include <string>

#include "platform/status.h"

namespace tolmarin::files {

struct FileFailure : std::exception {
  FileFailure(platform::Status status_, std::string path_)
      : status(status_), path(std::move(path_)) {}
  const char* what() const noexcept override { return "file failure"; }

  platform::Status status = 0;  // the Windows error code
  std::string path;
};

}  // namespace tolmarin::files
