// What the work asks whoever runs it when a file or disk step fails: try
// again, go on without the step, or give up. The work does not know how the
// question is put, or whether anyone is there to answer it.
#pragma once

#include "platform/status.h"

namespace tolmarin::work {

enum class FailureAnswer {
  kRetry,     // run the same step again
  kGoOn,      // go on without the step, where the caller allows it
  kGiveUp,    // stop the work
  kNotAsked,  // the failure is not one the user is asked about: the work stops
};

class FailureQuestion {
 public:
  virtual ~FailureQuestion() = default;
  virtual FailureAnswer Ask(platform::Status failed) = 0;
};

}  // namespace tolmarin::work
