// Random numbers on both backends: no repeats, every bit in use.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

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
}

}  // namespace
}  // namespace tolmarin::contract
