#include "files/digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace tolmarin::files {
namespace {

TEST(Digest, Sha256AndHmacGiveThePublishedValues) {
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // RFC 4231, cases 1, 2 and 6 (a key longer than the block).
  EXPECT_EQ(HmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(HmacSha256Hex(std::string(131, '\xaa'),
                          "Test Using Larger Than Block-Size Key - Hash Key First"),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

// A digest fed in parts is the digest of the whole, wherever the parts
// meet a block's edge; a prepared key marks any number of messages.
TEST(Digest, PartsAndAPreparedKeyGiveTheSameValues) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 37 + 11);
  for (std::size_t first = 0; first <= bytes.size(); first += 7) {
    for (std::size_t second : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}}) {
      const std::size_t end = std::min(bytes.size(), first + second);
      Sha256Stream stream;
      stream.Add(std::string_view(bytes).substr(0, first))
          .Add(std::string_view(bytes).substr(first, end - first))
          .Add(std::string_view(bytes).substr(end));
      EXPECT_EQ(Hex(stream.Digest()), Sha256Hex(bytes)) << first << " + " << second;
    }
  }
  EXPECT_EQ(Hex(Sha256Stream().Add("ab").Add("c").Digest()), Sha256Hex("abc"));

  // RFC 4231, cases 6 and 7, each twice with the same prepared key.
  const HmacSha256Key key(std::string(131, '\xaa'));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(key.Hex("Test Using Larger Than Block-Size Key - Hash Key First"),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_EQ(key.Hex("This is a test using a larger than block-size key and a larger than "
                      "block-size data. The key needs to be hashed before being used by the "
                      "HMAC algorithm."),
              "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2");
  }
}

}  // namespace
}  // namespace tolmarin::files
