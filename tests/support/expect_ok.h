// A platform call a test makes to set up or change the world it looks at:
// it must work, or what the test sees afterwards means nothing.
#pragma once

#include <gtest/gtest.h>

#include "platform/status.h"

namespace tolmarin::testing {

inline void ExpectOk(platform::Status status) { EXPECT_EQ(status, platform::status::kOk); }

}  // namespace tolmarin::testing
