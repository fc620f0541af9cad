/*
 * Tests the registry helpers against an in-memory registry: writing and reading strings, deleting
 * a key with all its subkeys, and cutting text at a zero. Each fixture runs every test twice,
 * through a boolean parameter that changes how the registry behaves, and after each test checks
 * that every key handle opened was closed.
 */
#include "registry/registry_access.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_registry.h"

namespace tolmarin::registry {
namespace {

using platform::kHkeyLocalMachine;
using platform::memory::MemoryRegistry;
using platform::memory::RegOp;

constexpr char kKey[] = "SOFTWARE\\Ostrel\\Durirezo Orvanne";

// Both ways a registry may report a string's size: with or without the
// terminating zero.
class RegistryAccessTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter sets whether a queried string's size counts its terminating zero, so reads must
  // give the same text either way.
  RegistryAccessTest() { registry.SetQuerySizeCountsZero(GetParam()); }
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0); }
  MemoryRegistry registry;
};

TEST_P(RegistryAccessTest, WriteCreatesEveryLevelAndReadsBackTheWholeText) {
  // The empty text is written and stored, but reads back as missing: the read returns false and
  // "before" stays.
  for (const std::string text : {"C:\\FS95\\Orvanne", "1", ""}) {
    ASSERT_TRUE(RegWriteString(registry, kHkeyLocalMachine, kKey, "InstalledTo", text));
    EXPECT_EQ(registry.GetString(kKey, "InstalledTo"), text) << "no terminating zero stored";
    std::string read = "before";
    const bool ok = RegReadString(registry, kHkeyLocalMachine, kKey, "InstalledTo", read);
    if (text.empty()) {
      EXPECT_FALSE(ok) << "a value of length 0 reads as missing";
      EXPECT_EQ(read, "before");
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(read, text);
    }
  }
  // Writing to kKey created the levels above it too.
  EXPECT_TRUE(registry.KeyExists("SOFTWARE\\Ostrel"));
}

TEST_P(RegistryAccessTest, FailedReadsLeaveTheVariableAlone) {
  registry.SetString(kKey, "Season", "3");
  std::string read = "kept";
  EXPECT_FALSE(RegReadString(registry, kHkeyLocalMachine, "SOFTWARE\\Missing", "Season", read));
  EXPECT_FALSE(RegReadString(registry, kHkeyLocalMachine, kKey, "Missing", read));
  // Access denied on the value query: the read fails like a missing key or value, and read is left
  // untouched in every case.
  registry.FailOn(RegOp::kQueryValue, "", platform::status::kAccessDenied);
  EXPECT_FALSE(RegReadString(registry, kHkeyLocalMachine, kKey, "Season", read));
  EXPECT_EQ(read, "kept");
}

TEST_P(RegistryAccessTest, OtherTypesReadAsEmptyAndZerosCutTheText) {
  // A DWORD value reads as success with an empty text; a string value holding a zero comes back as
  // "ab", only the part before it.
  registry.SetRaw(kKey, "Number", platform::kRegDword, std::string("\x01\0\0\0", 4));
  registry.SetRaw(kKey, "Zero", platform::kRegSz, std::string("ab\0cd", 5));
  std::string read = "x";
  EXPECT_TRUE(RegReadString(registry, kHkeyLocalMachine, kKey, "Number", read));
  EXPECT_EQ(read, "");
  EXPECT_TRUE(RegReadString(registry, kHkeyLocalMachine, kKey, "Zero", read));
  EXPECT_EQ(read, "ab");
}

TEST_P(RegistryAccessTest, WriteFailsWhenTheKeyCannotBeMade) {
  // When the key cannot be created nothing is made; when only setting the value fails, the key
  // made on the way stays.
  registry.FailOn(RegOp::kCreateKey, "", platform::status::kAccessDenied);
  EXPECT_FALSE(RegWriteString(registry, kHkeyLocalMachine, kKey, "Season", "1"));
  EXPECT_FALSE(registry.KeyExists(kKey));
  registry.ClearFaults();
  registry.FailOn(RegOp::kSetValue, "", platform::status::kAccessDenied);
  EXPECT_FALSE(RegWriteString(registry, kHkeyLocalMachine, kKey, "Season", "1"));
  EXPECT_TRUE(registry.KeyExists(kKey)) << "the created key stays";
}

INSTANTIATE_TEST_SUITE_P(SizeModes, RegistryAccessTest, ::testing::Bool());

class RegDeleteTreeTest : public ::testing::TestWithParam<bool> {
 protected:
  RegDeleteTreeTest() {
    // With the parameter set, deleting a key that still has subkeys is refused, so RegDeleteTree
    // passes in both modes only by deleting the deepest keys first.
    registry.SetDeleteRefusesSubkeys(GetParam());
    registry.SetString("SOFTWARE\\Ostrel\\Durirezo Orvanne", "InstalledTo", "C:\\x");
    registry.SetString("SOFTWARE\\Ostrel\\Durirezo Orvanne\\A\\B", "v", "1");
    registry.SetString("SOFTWARE\\Ostrel\\Durirezo Orvanne\\A\\C", "v", "1");
    registry.SetString("SOFTWARE\\Ostrel\\Durirezo Orvanne\\D", "v", "1");
    registry.SetString("SOFTWARE\\Ostrel\\Other", "v", "1");
  }
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0); }
  MemoryRegistry registry;
};

TEST_P(RegDeleteTreeTest, DeletesTheWholeTreeAndNothingBeside) {
  EXPECT_TRUE(RegDeleteTree(registry, kHkeyLocalMachine, kKey));
  EXPECT_FALSE(registry.KeyExists(kKey));
  EXPECT_TRUE(registry.KeyExists("SOFTWARE\\Ostrel\\Other"));
  // A second delete of the same tree returns false.
  EXPECT_FALSE(RegDeleteTree(registry, kHkeyLocalMachine, kKey)) << "already gone";
}

TEST_P(RegDeleteTreeTest, StopsWhenASubkeyCannotBeDeleted) {
  // Deleting A\B fails with access denied; RegDeleteTree then returns false and A\B is still
  // there.
  registry.FailOn(RegOp::kDeleteKey, "*\\A\\B", platform::status::kAccessDenied, 1, true);
  EXPECT_FALSE(RegDeleteTree(registry, kHkeyLocalMachine, kKey));
  EXPECT_TRUE(registry.KeyExists(std::string(kKey) + "\\A\\B"));
}

INSTANTIATE_TEST_SUITE_P(DeleteModes, RegDeleteTreeTest, ::testing::Bool());

TEST(StripAtZero, CutsAtTheFirstZero) {
  // Everything from the first zero on is dropped; text without a zero comes back whole, and a
  // leading zero gives "".
  EXPECT_EQ(StripAtZero(std::string("ab\0c\0", 5)), "ab");
  EXPECT_EQ(StripAtZero("abc"), "abc");
  EXPECT_EQ(StripAtZero(std::string("\0x", 2)), "");
}

}  // namespace
}  // namespace tolmarin::registry
