// Path texts compared without regard to letter case, and the statuses that
// mean "not there".
#pragma once

#include <string>

#include "files/checked_files.h"
#include "platform/letter_case.h"
#include "platform/status.h"

namespace tolmarin::uninstall {

inline std::string Upper(const std::string& text) { return platform::AsciiUpper(text); }

using files::IsMissing;

inline std::string FolderOf(const std::string& path) {
  return path.substr(0, path.find_last_of('\\'));
}

// Whether `path` lies inside `folder`.
inline bool Within(const std::string& path, const std::string& folder) {
  const std::string p = Upper(path);
  const std::string f = Upper(folder) + "\\";
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0;
}

}  // namespace tolmarin::uninstall
