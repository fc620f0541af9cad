// SHA-256, in lower-case hex: how the program knows that a file it wrote
// (the installation log, the patched part of the simulator's scenery file)
// is still what it wrote.
#pragma once

#include <string>
#include <string_view>

namespace tolmarin::files {

std::string Sha256Hex(std::string_view bytes);

}  // namespace tolmarin::files
