#include "install/destination.h"

#include "install/free_space.h"

namespace tolmarin::install {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A character that no part of a Windows path may hold ('\' and the drive's
// ':' are the path's own).
bool Forbidden(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '*' || c == '?' || c == '<' ||
         c == '>' || c == '|' || c == '/' || c == ':';
}

// The parts after the root: none empty but a last one after a closing '\',
// none "." or "..", no character a name may not hold.
bool PartsUsable(std::string_view rest) {
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view part = rest.substr(start, end - start);
    if (part.empty() && end != rest.size()) return false;
    if (part == "." || part == "..") return false;
    std::size_t characters = 0;
    for (char c : part) {
      if (Forbidden(c)) return false;
      // A byte that starts a character, not one that goes on with it.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    if (characters > kLongestName) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool IsFullFolderPath(std::string_view path, bool share) {
  if (path.size() > kLongestFolder) return false;
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
    if (path.size() == 2) return true;
    return path[2] == '\\' && PartsUsable(path.substr(3));
  }
  if (!share || path.size() < 5 || path[0] != '\\' || path[1] != '\\') return false;
  // The server and the share, then the folders on it.
  const std::string_view rest = path.substr(2);
  const std::size_t server = rest.find('\\');
  if (server == 0 || server == std::string_view::npos || server + 1 == rest.size()) return false;
  return PartsUsable(rest);
}

DestinationCheck CheckDestinationName(std::string_view destination) {
  constexpr std::string_view kName = "\\Orvanne";
  if (!IsFullFolderPath(destination, false) || destination.size() < 2 + kName.size()) {
    return DestinationCheck::kNotFullPath;
  }
  if (destination.substr(destination.size() - kName.size()) != kName) {
    return DestinationCheck::kNotOrvanne;
  }
  return DestinationCheck::kUsable;
}

DestinationCheck CheckDestination(platform::FileSystem& files, const std::string& destination,
                                  std::string& link) {
  link.clear();
  if (const DestinationCheck named = CheckDestinationName(destination);
      named != DestinationCheck::kUsable) {
    return named;
  }
  if (files.FindLink(destination, link) == platform::status::kOk && !link.empty()) {
    return DestinationCheck::kThroughLink;
  }
  link.clear();
  if (FreeMegabytes(files, destination.substr(0, 2) + "\\") < kRequiredMegabytes) {
    return DestinationCheck::kNoSpace;
  }
  return DestinationCheck::kUsable;
}

}  // namespace tolmarin::install
