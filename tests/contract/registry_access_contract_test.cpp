// The registry access layer on each backend: what the program itself sees
// of the registry must not depend on whether it runs on the fake or on Wine.
#include <gtest/gtest.h>

#include <string>

#include "contract_environment.h"
#include "registry/registry_access.h"
#include "support/expect_ok.h"

namespace tolmarin::contract {
namespace {

using platform::kHkeyLocalMachine;
using registry::RegDeleteTree;
using registry::RegReadString;
using registry::RegWriteString;

// Each test builds a fresh contract environment and works under its test key in
// HKEY_LOCAL_MACHINE. The initializer list reads reg and key out of env, which works only because
// env is declared before them; reordering the fields would read through an empty pointer.
class RegistryAccessContract : public ::testing::Test {
 protected:
  RegistryAccessContract()
      : env(MakeContractEnvironment()), reg(env->Registry()), key(env->TestKey()) {}

  // Stores bytes of any type straight through the registry, so a test can plant values
  // RegWriteString never writes, such as a DWORD or text with a zero inside. The key is created
  // when missing, and a failed ASSERT_EQ here returns from this helper alone.
  void SetRaw(const std::string& name, std::uint32_t type, const std::string& bytes) {
    platform::RegKey handle = 0;
    ASSERT_EQ(reg.CreateKey(kHkeyLocalMachine, key, handle), platform::status::kOk);
    ASSERT_EQ(
        reg.SetValueEx(handle, name, type, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
        platform::status::kOk);
    testing::ExpectOk(reg.CloseKey(handle));
  }

  std::unique_ptr<ContractEnvironment> env;
  platform::Registry& reg;
  std::string key;
};

TEST_F(RegistryAccessContract, WrittenValuesReadBackUnderKeysMadeOnTheWay) {
  // Two levels below the test key that nothing has made yet, so RegWriteString must create them on
  // the way.
  const std::string deep = key + "\\Ostrel\\Durirezo Orvanne";
  for (const std::string text : {"C:\\FS95\\Orvanne", "3", "D:\\tolmarin.exe /UNINSTALL"}) {
    ASSERT_TRUE(RegWriteString(reg, kHkeyLocalMachine, deep, "Value", text));
    std::string read;
    ASSERT_TRUE(RegReadString(reg, kHkeyLocalMachine, deep, "Value", read));
    EXPECT_EQ(read, text);
  }
}

TEST_F(RegistryAccessContract, EmptyOtherTypedAndZeroHoldingValues) {
  ASSERT_TRUE(RegWriteString(reg, kHkeyLocalMachine, key, "Empty", ""));
  std::string read = "untouched";
  // An empty value reads as a failure and leaves the output as it was, just as a missing value
  // does.
  EXPECT_FALSE(RegReadString(reg, kHkeyLocalMachine, key, "Empty", read));
  EXPECT_EQ(read, "untouched");
  EXPECT_FALSE(RegReadString(reg, kHkeyLocalMachine, key, "Missing", read));
  EXPECT_EQ(read, "untouched");

  // A DWORD holding 7 still reads as success, but it gives an empty string rather than any text.
  SetRaw("Number", platform::kRegDword, std::string("\x07\0\0\0", 4));
  EXPECT_TRUE(RegReadString(reg, kHkeyLocalMachine, key, "Number", read));
  EXPECT_EQ(read, "");

  // Twelve bytes with a zero after "before", so the read stops at the first zero.
  SetRaw("Cut", platform::kRegSz, std::string("before\0after", 12));
  EXPECT_TRUE(RegReadString(reg, kHkeyLocalMachine, key, "Cut", read));
  EXPECT_EQ(read, "before");
}

TEST_F(RegistryAccessContract, DeletesATwoLevelTreeAndNotAMissingKey) {
  ASSERT_TRUE(RegWriteString(reg, kHkeyLocalMachine, key + "\\A\\B", "v", "1"));
  ASSERT_TRUE(RegWriteString(reg, kHkeyLocalMachine, key + "\\A\\C", "v", "1"));
  ASSERT_TRUE(RegWriteString(reg, kHkeyLocalMachine, key + "\\D", "v", "1"));
  EXPECT_TRUE(RegDeleteTree(reg, kHkeyLocalMachine, key));
  std::string read;
  EXPECT_FALSE(RegReadString(reg, kHkeyLocalMachine, key + "\\D", "v", read));
  EXPECT_FALSE(RegDeleteTree(reg, kHkeyLocalMachine, key));
}

}  // namespace
}  // namespace tolmarin::contract
