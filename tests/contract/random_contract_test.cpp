// Random numbers on both backends: no repeats, every bit in use.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "contract_environment.h"

namespace tolmarin::contract {
namespace {

TEST(RandomContract, NumbersDoNotRepeatAndUseEveryBit) {
  auto env = MakeContractEnvironment();
  std::set<std::uint64_t> seen;
  std::uint64_t anySet = 0;
  std::uint64_t allSet = ~std::uint64_t{0};
  for (int i = 0; i < 1000; ++i) {
    std::uint64_t value = env->Random().Next();
    seen.insert(value);
    anySet |= value;
    allSet &= value;
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(anySet, ~std::uint64_t{0}) << "a bit that is never set";
  EXPECT_EQ(allSet, 0u) << "a bit that is always set";

  // Secrets of any length, the last bytes of an odd one filled too.
  std::string first(33, '\0');
  std::string second(33, '\0');
  ASSERT_EQ(env->Random().Secret(first.data(), first.size()), platform::status::kOk);
  ASSERT_EQ(env->Random().Secret(second.data(), second.size()), platform::status::kOk);
  EXPECT_NE(first, second);
  EXPECT_NE(first.substr(24), std::string(9, '\0'));
}

}  // namespace
}  // namespace tolmarin::contract
