// The benchmark programs' folder listing: the names of the plain files in a
// folder, as FindFirstFileA gives them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// `folder` ends in a backslash.
inline std::vector<std::string> PlainFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(data.cFileName);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}
