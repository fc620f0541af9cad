// SHA-256, in lower-case hex: how the program knows that a file it wrote
// (the installation log, the patched part of the simulator's scenery file,
// the backup of a file it replaced) is still what it wrote.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolmarin::files {

// SHA-256 of bytes that come in parts, as a file is read block by block.
class Sha256Stream {
 public:
  Sha256Stream();
  Sha256Stream& Add(std::string_view bytes);
  // The 32 bytes of what was added; the stream starts afresh.
  std::string Digest();

 private:
  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  std::size_t held_ = 0;
  std::uint64_t length_ = 0;
};

std::string Sha256Hex(std::string_view bytes);
// The 32 bytes themselves.
std::string Sha256(std::string_view bytes);
// HMAC-SHA-256 of `message` under `key`: only who holds the key can make it.
std::string HmacSha256Hex(std::string_view key, std::string_view message);
std::string Hex(std::string_view bytes);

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

// Whether two marks or digests are the same, in a time that does not depend
// on where they differ: a comparison that stops at the first difference
// would tell, by how long it takes, how much of a forged mark is right.
// Only the length may end it early; it is no secret.
bool SameMark(std::string_view a, std::string_view b);

}  // namespace tolmarin::files
