// Registry behaviour both backends must share: the memory fake is held to
// what the real calls do under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contract_environment.h"
#include "support/expect_ok.h"

namespace tolmarin::contract {
namespace {

using platform::kHkeyLocalMachine;
using platform::kRegDword;
using platform::kRegSz;
using platform::RegKey;
namespace status = platform::status;

// The status the tests below expect from any call made through a handle whose key was deleted
// while the handle stayed open.
constexpr platform::Status kKeyDeleted = 1018;

// Fixture shared with StringValueContract: a fresh environment for each test, its registry and its
// test key path. env must stay declared before reg and key, which are read from it.
class RegistryContract : public ::testing::Test {
 protected:
  RegistryContract() : env(MakeContractEnvironment()), reg(env->Registry()), key(env->TestKey()) {}

  // Creates the key and any missing levels, or opens it if it exists, and returns a handle the
  // caller must close. A failure is only EXPECTed, so the test goes on with a zero handle.
  RegKey Create(const std::string& path) {
    RegKey handle = 0;
    EXPECT_EQ(reg.CreateKey(kHkeyLocalMachine, path, handle), status::kOk) << path;
    return handle;
  }

  std::unique_ptr<ContractEnvironment> env;
  platform::Registry& reg;
  std::string key;
};

// Only the leaf is created. Each level above it is then opened on its own to show that CreateKey
// made it.
TEST_F(RegistryContract, CreateKeyMakesEveryMissingLevel) {
  RegKey leaf = Create(key + "\\A\\B\\C");
  EXPECT_EQ(reg.CloseKey(leaf), status::kOk);
  for (const char* level : {"\\A", "\\A\\B", "\\A\\B\\C"}) {
    RegKey opened = 0;
    EXPECT_EQ(reg.OpenKey(kHkeyLocalMachine, key + level, opened), status::kOk) << level;
    testing::ExpectOk(reg.CloseKey(opened));
  }
}

TEST_F(RegistryContract, KeyNamesIgnoreCaseAndKeepTheCaseTheyWereMadeWith) {
  testing::ExpectOk(reg.CloseKey(Create(key + "\\MixedCase")));
  RegKey opened = 0;
  ASSERT_EQ(reg.OpenKey(kHkeyLocalMachine, key + "\\MIXEDCASE", opened), status::kOk);
  testing::ExpectOk(reg.CloseKey(opened));
  testing::ExpectOk(
      reg.CloseKey(Create(key + "\\mixedcase")));  // the same key again, not a second one

  // Enumerating the test key finds one subkey only, since index 1 is past the end. It is spelled
  // as first made, so creating "mixedcase" opened the existing key.
  RegKey parent = Create(key);
  char name[260] = {};
  EXPECT_EQ(reg.EnumKey(parent, 0, name, sizeof name), status::kOk);
  EXPECT_STREQ(name, "MixedCase");
  EXPECT_EQ(reg.EnumKey(parent, 1, name, sizeof name), status::kNoMoreItems);
  testing::ExpectOk(reg.CloseKey(parent));
}

TEST_F(RegistryContract, OpeningAMissingKeyFails) {
  RegKey opened = 0;
  EXPECT_EQ(reg.OpenKey(kHkeyLocalMachine, key + "\\Missing", opened), status::kFileNotFound);
  EXPECT_EQ(reg.OpenKeyEx(kHkeyLocalMachine, key + "\\Missing\\Deeper", 0, platform::kKeyAllAccess,
                          opened),
            status::kFileNotFound);
}

// Text written the way RegWriteString writes it: strlen bytes, no zero sent.
struct StringCase {
  const char* label;
  std::string written;
  std::string readBack;  // the bytes and so the size the query reports
};

class StringValueContract : public RegistryContract,
                            public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringValueContract, QueryReportsSizeAndBytes) {
  const StringCase& c = GetParam();
  RegKey handle = Create(key);
  // std::string keeps a zero just past its length, as a C string would.
  ASSERT_EQ(reg.SetValueEx(handle, "Value", kRegSz, c.written.c_str(),
                           static_cast<std::uint32_t>(c.written.size())),
            status::kOk);

  std::uint32_t type = 0;
  std::uint32_t size = 0;
  // The name is queried in small letters, because value names match in any case, as key names do.
  // A null data pointer asks only for the type and size.
  ASSERT_EQ(reg.QueryValueEx(handle, "value", &type, nullptr, &size), status::kOk);
  EXPECT_EQ(type, kRegSz);
  EXPECT_EQ(size, c.readBack.size());

  // The buffer is filled with 0x7f so that any zero in the result was written by the registry and
  // not left over from before.
  std::vector<char> buffer(64, '\x7f');
  size = static_cast<std::uint32_t>(buffer.size());
  ASSERT_EQ(reg.QueryValueEx(handle, "Value", &type, buffer.data(), &size), status::kOk);
  EXPECT_EQ(std::string(buffer.data(), size), c.readBack);
  testing::ExpectOk(reg.CloseKey(handle));
}

// Sizes sent and read back: Plain sends 7 and reads 8, with a zero added. Empty sends 0 and reads
// 0, with none added. ZeroInside sends 5 and reads 6, keeping the inner zero and adding one.
// ZeroSent sends 4 and reads 4, with no second zero. Scripts sends 42 bytes of UTF-8 and reads 43
// with the zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringValueContract,
    ::testing::Values(
        StringCase{"Plain", "C:\\FS95", std::string("C:\\FS95\0", 8)}, StringCase{"Empty", "", ""},
        StringCase{"ZeroInside", std::string("ab\0cd", 5), std::string("ab\0cd\0", 6)},
        StringCase{"ZeroSent", std::string("abc\0", 4), std::string("abc\0", 4)},
        // UTF-8 in, UTF-8 out, sized in its bytes whatever the
        // system keeps.
        StringCase{"Scripts", "C:\\Игры\\Café Ελλάδα 東京 🛩",
                   std::string("C:\\Игры\\Café Ελλάδα 東京 🛩\0", 43)}),
    [](const ::testing::TestParamInfo<StringCase>& param) { return param.param.label; });

TEST_F(RegistryContract, NamesInAnyScriptAndTextThatIsNotUtf8) {
  RegKey handle = Create(key + "\\Ключ Été");
  const std::string path = "D:\\Пакет";
  ASSERT_EQ(reg.SetValueEx(handle, "Значение", kRegSz, path.c_str(),
                           static_cast<std::uint32_t>(path.size())),
            status::kOk);
  std::uint32_t size = 0;
  EXPECT_EQ(reg.QueryValueEx(handle, "Значение", nullptr, nullptr, &size), status::kOk);
  // "D:\\Пакет" is 13 bytes of UTF-8: three ASCII bytes, then five Cyrillic letters of two bytes
  // each. With its zero the size is 14.
  EXPECT_EQ(size, path.size() + 1);

  RegKey parent = Create(key);
  char name[32] = {};
  // "Ключ Été" is 14 bytes: eight for the Cyrillic word, one for the space, two each for É and é,
  // and one for t. A 14-byte buffer therefore leaves no room for the zero.
  EXPECT_EQ(reg.EnumKey(parent, 0, name, 14), status::kMoreData) << "14 bytes and the zero";
  EXPECT_EQ(reg.EnumKey(parent, 0, name, 15), status::kOk);
  EXPECT_STREQ(name, "Ключ Été");

  // A lone continuation byte, a text in code page 1252, a sequence cut short.
  for (const std::string bad : {"\x80", "Caf\xE9", "\xD0"}) {
    RegKey unused = 0;
    EXPECT_EQ(reg.CreateKey(kHkeyLocalMachine, key + "\\" + bad, unused),
              status::kNoUnicodeTranslation);
    // Each bad text is refused as a key name, as a value name and as REG_SZ data, but it is
    // accepted as REG_BINARY.
    EXPECT_EQ(reg.SetValueEx(handle, bad, kRegSz, "x", 1), status::kNoUnicodeTranslation);
    EXPECT_EQ(
        reg.SetValueEx(handle, "Text", kRegSz, bad.c_str(), static_cast<std::uint32_t>(bad.size())),
        status::kNoUnicodeTranslation);
    EXPECT_EQ(reg.SetValueEx(handle, "Bytes", platform::kRegBinary, bad.c_str(),
                             static_cast<std::uint32_t>(bad.size())),
              status::kOk)
        << "binary data is no text";
  }
  EXPECT_EQ(reg.QueryValueEx(handle, "Text", nullptr, nullptr, &size), status::kFileNotFound);
  testing::ExpectOk(reg.CloseKey(parent));
  testing::ExpectOk(reg.CloseKey(handle));
}

TEST_F(RegistryContract, ASmallBufferGetsMoreDataAndTheSizeNeeded) {
  RegKey handle = Create(key);
  std::string text = "hello";
  testing::ExpectOk(reg.SetValueEx(handle, "Value", kRegSz, text.c_str(), 5));
  char buffer[8] = "xxxxxxx";
  std::uint32_t size = 5;
  std::uint32_t type = 0;
  // "hello" needs 6 bytes with its zero, but the buffer is offered as 5. The call reports
  // kMoreData, sets size to the 6 needed and still fills in the type.
  EXPECT_EQ(reg.QueryValueEx(handle, "Value", &type, buffer, &size), status::kMoreData);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, kRegSz);
  testing::ExpectOk(reg.CloseKey(handle));
}

TEST_F(RegistryContract, DwordValueAndMissingValue) {
  RegKey handle = Create(key);
  std::uint32_t number = 0x12345678;
  ASSERT_EQ(reg.SetValueEx(handle, "Number", kRegDword, &number, 4), status::kOk);
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  EXPECT_EQ(reg.QueryValueEx(handle, "Number", &type, nullptr, &size), status::kOk);
  EXPECT_EQ(type, kRegDword);
  EXPECT_EQ(size, 4u);
  std::uint32_t read = 0;
  size = 4;
  EXPECT_EQ(reg.QueryValueEx(handle, "Number", nullptr, &read, &size), status::kOk);
  EXPECT_EQ(read, number);

  // A query for a missing value fails without writing the size, so the 77 set beforehand survives.
  size = 77;
  EXPECT_EQ(reg.QueryValueEx(handle, "Missing", &type, nullptr, &size), status::kFileNotFound);
  EXPECT_EQ(size, 77u) << "size untouched";
  testing::ExpectOk(reg.CloseKey(handle));
}

TEST_F(RegistryContract, EnumKeyOrderAndLimits) {
  // The names are chosen so the order depends on folding. In small letters, '[' (0x5B) and '_'
  // (0x5F) sort before 'b' (0x62) and 'z' (0x7A). Compared in capitals, "B" and "Z" would come
  // first instead.
  for (const char* name : {"b", "Z", "_a", "[x"}) {
    testing::ExpectOk(reg.CloseKey(Create(key + "\\" + name)));
  }
  RegKey parent = Create(key);
  std::vector<std::string> names;
  char name[260];
  for (std::uint32_t i = 0; reg.EnumKey(parent, i, name, sizeof name) == status::kOk; ++i) {
    names.push_back(name);
  }
  // Wine compares subkey names folded to small letters.
  EXPECT_EQ(names, (std::vector<std::string>{"[x", "_a", "b", "Z"}));
  EXPECT_EQ(reg.EnumKey(parent, 4, name, sizeof name), status::kNoMoreItems);
  // At index 0 a 2-byte buffer cannot hold "[x" and its zero. At index 2, "b" and its zero fill
  // the buffer exactly.
  EXPECT_EQ(reg.EnumKey(parent, 0, name, 2), status::kMoreData) << "\"[x\" needs 3 chars";
  EXPECT_EQ(reg.EnumKey(parent, 2, name, 2), status::kOk);
  EXPECT_STREQ(name, "b");
  testing::ExpectOk(reg.CloseKey(parent));
}

TEST_F(RegistryContract, DeleteKeyRefusesAKeyWithSubkeys) {
  testing::ExpectOk(reg.CloseKey(Create(key + "\\Parent\\Child")));
  // A key with a subkey is refused with kAccessDenied. Once the child is gone the parent deletes.
  // A second delete, or a path under a missing key, reports kFileNotFound.
  EXPECT_EQ(reg.DeleteKey(kHkeyLocalMachine, key + "\\Parent"), status::kAccessDenied);
  EXPECT_EQ(reg.DeleteKey(kHkeyLocalMachine, key + "\\Parent\\Child"), status::kOk);
  EXPECT_EQ(reg.DeleteKey(kHkeyLocalMachine, key + "\\Parent"), status::kOk);
  EXPECT_EQ(reg.DeleteKey(kHkeyLocalMachine, key + "\\Parent"), status::kFileNotFound);
  EXPECT_EQ(reg.DeleteKey(kHkeyLocalMachine, key + "\\Never\\There"), status::kFileNotFound);
}

TEST_F(RegistryContract, DeleteValueAndCounts) {
  RegKey handle = Create(key);
  testing::ExpectOk(reg.CloseKey(Create(key + "\\A")));
  testing::ExpectOk(reg.CloseKey(Create(key + "\\B\\Deeper")));
  std::uint32_t number = 7;
  ASSERT_EQ(reg.SetValueEx(handle, "One", kRegSz, "1", 1), status::kOk);
  ASSERT_EQ(reg.SetValueEx(handle, "Two", kRegDword, &number, 4), status::kOk);
  ASSERT_EQ(reg.SetValueEx(handle, "", kRegSz, "d", 1), status::kOk);

  // Subkeys are counted one level deep.
  auto counts = [&] {
    std::uint32_t subkeys = 99;
    std::uint32_t values = 99;
    platform::Status s = reg.QueryInfoKey(handle, subkeys, values);
    return std::to_string(s) + ": " + std::to_string(subkeys) + " " + std::to_string(values);
  };
  // Two subkeys, A and B, because B\Deeper is not counted. Three values, including the unnamed
  // default one.
  EXPECT_EQ(counts(), "0: 2 3");
  // "ONE" removes "One" because value names match in any case, so the next delete by the exact
  // name finds nothing.
  EXPECT_EQ(reg.DeleteValue(handle, "ONE"), status::kOk);
  EXPECT_EQ(reg.QueryValueEx(handle, "One", nullptr, nullptr, nullptr), status::kFileNotFound);
  EXPECT_EQ(reg.DeleteValue(handle, "One"), status::kFileNotFound);
  EXPECT_EQ(reg.DeleteValue(handle, "Missing"), status::kFileNotFound);
  EXPECT_EQ(reg.DeleteValue(handle, ""), status::kOk) << "the key's default value";
  EXPECT_EQ(counts(), "0: 2 1");
  std::uint32_t size = 0;
  EXPECT_EQ(reg.QueryValueEx(handle, "Two", nullptr, nullptr, &size), status::kOk);
  testing::ExpectOk(reg.CloseKey(handle));

  // A handle left open on a deleted key answers kKeyDeleted until it is closed. Once closed, it is
  // an invalid handle.
  RegKey gone = Create(key + "\\Gone");
  ASSERT_EQ(reg.DeleteKey(kHkeyLocalMachine, key + "\\Gone"), status::kOk);
  std::uint32_t subkeys = 0;
  std::uint32_t values = 0;
  EXPECT_EQ(reg.DeleteValue(gone, "v"), kKeyDeleted);
  EXPECT_EQ(reg.QueryInfoKey(gone, subkeys, values), kKeyDeleted);
  testing::ExpectOk(reg.CloseKey(gone));
  EXPECT_EQ(reg.DeleteValue(gone, "v"), status::kInvalidHandle);
  EXPECT_EQ(reg.QueryInfoKey(gone, subkeys, values), status::kInvalidHandle);
}

TEST_F(RegistryContract, ClosedAndDeletedHandles) {
  RegKey handle = Create(key + "\\Gone");
  ASSERT_EQ(reg.DeleteKey(kHkeyLocalMachine, key + "\\Gone"), status::kOk);
  std::uint32_t size = 0;
  char name[260];
  // Writes, queries and enumeration through the orphaned handle all report kKeyDeleted, yet
  // closing it succeeds.
  EXPECT_EQ(reg.SetValueEx(handle, "v", kRegSz, "a", 1), kKeyDeleted);
  EXPECT_EQ(reg.QueryValueEx(handle, "v", nullptr, nullptr, &size), kKeyDeleted);
  EXPECT_EQ(reg.EnumKey(handle, 0, name, sizeof name), kKeyDeleted);
  EXPECT_EQ(reg.CloseKey(handle), status::kOk);

  // A handle that is already closed is invalid for every call, a second close included. Closing
  // the predefined HKEY_LOCAL_MACHINE root succeeds.
  EXPECT_EQ(reg.CloseKey(handle), status::kInvalidHandle);
  EXPECT_EQ(reg.QueryValueEx(handle, "v", nullptr, nullptr, &size), status::kInvalidHandle);
  EXPECT_EQ(reg.CloseKey(kHkeyLocalMachine), status::kOk);
}

}  // namespace
}  // namespace tolmarin::contract
