// SHA-256, in lower-case hex: how the program knows that a file it wrote
// (the installation log, the patched part of the simulator's scenery file)
// is still what it wrote.
#pragma once

#include <string>
#include <string_view>

namespace tolmarin::files {

std::string Sha256Hex(std::string_view bytes);
// The 32 bytes themselves.
std::string Sha256(std::string_view bytes);
// HMAC-SHA-256 of `message` under `key`: only who holds the key can make it.
std::string HmacSha256Hex(std::string_view key, std::string_view message);
std::string Hex(std::string_view bytes);

}  // namespace tolmarin::files
