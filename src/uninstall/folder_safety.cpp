/*
 * Checks folder paths as text, without touching the disk. It trims trailing separators, tells
 * whether a path is an absolute drive folder made of plain names, and tells whether one path is
 * the same as, or contains, another. Comparisons accept either separator and compare letters in
 * ASCII upper case.
 */
#include "uninstall/folder_safety.h"

#include <cstring>
#include <vector>

#include "platform/letter_case.h"

namespace tolmarin::uninstall {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsPlainName(const std::string& name) {
  // Names ending in a dot or a space, or holding a control character or one of <>:"|?*, are
  // refused.
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"|?*", c) != nullptr) {
      return false;
    }
  }
  return true;
}

// Upper case, "\" separators, no trailing ones.
std::string Canonical(const std::string& path) {
  std::string result = WithoutTrailingSeparators(path);
  for (char& c : result) {
    c = IsSeparator(c) ? '\\' : platform::AsciiUpper(c);
  }
  return result;
}

}  // namespace

std::string WithoutTrailingSeparators(const std::string& path) {
  std::string::size_type end = path.size();
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

bool IsDriveFolder(const std::string& path, bool allowRoot) {
  const std::string trimmed = WithoutTrailingSeparators(path);
  if (trimmed.size() < 2 || !IsDriveLetter(trimmed[0]) || trimmed[1] != ':') return false;
  // Both "C:" and "C:\" trim to two characters and count as the drive root, accepted only when
  // allowRoot is set.
  if (trimmed.size() == 2) return allowRoot;
  if (!IsSeparator(trimmed[2])) return false;  // "C:FS95" is relative to C:'s own folder

  std::string name;
  // The loop runs one past the end so the last name is checked too. An empty name from a doubled
  // separator, as in "C:\A\\B", fails IsPlainName.
  for (std::string::size_type i = 3; i <= trimmed.size(); ++i) {
    if (i == trimmed.size() || IsSeparator(trimmed[i])) {
      if (!IsPlainName(name)) return false;
      name.clear();
    } else {
      name += trimmed[i];
    }
  }
  return true;
}

bool IsSameOrAbove(const std::string& outer, const std::string& inner) {
  const std::string a = Canonical(outer);
  const std::string b = Canonical(inner);
  // The check for a following "\" keeps "C:\FS" above "C:\FS\X" but not above "C:\FS95". Case and
  // separator style do not matter.
  return b == a || (b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '\\');
}

}  // namespace tolmarin::uninstall
