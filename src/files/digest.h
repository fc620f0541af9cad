// SHA-256, in lower-case hex: how the program knows that a file it wrote
// (the installation log, the patched part of the simulator's scenery file)
// is still what it wrote.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolmarin::files {

std::string Sha256Hex(std::string_view bytes);
// The 32 bytes themselves.
std::string Sha256(std::string_view bytes);
// HMAC-SHA-256 of `message` under `key`: only who holds the key can make it.
std::string HmacSha256Hex(std::string_view key, std::string_view message);
std::string Hex(std::string_view bytes);

// SHA-256 fed in parts; Digest gives the 32 bytes of all fed so far.
class Sha256Stream {
 public:
  Sha256Stream& Add(std::string_view bytes);
  std::string Digest() const;

 private:
  std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::uint64_t length_ = 0;  // bytes fed
  std::string pending_;       // fed bytes short of a whole block
};

// HMAC-SHA-256 under one key, for many messages: the key's two padded
// blocks are hashed once, not for every message (a log's lines are marked
// and checked under one key).
class HmacSha256Key {
 public:
  explicit HmacSha256Key(std::string_view key);
  std::string Hex(std::string_view message) const;

 private:
  Sha256Stream inner_;
  Sha256Stream outer_;
};

}  // namespace tolmarin::files
