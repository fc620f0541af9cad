// copy_loop: the baseline of the install benchmark. Copies every plain file
// of each source folder into its target folder with CopyFileA and nothing
// else, and prints the milliseconds the copies took. With /NEW each copy
// fails if the target exists, as a copy made new does. With /DELETE it is
// the uninstall's baseline: it deletes every plain file of each folder with
// DeleteFileA and then removes the folder.
//
//   copy_loop [/NEW] SOURCE_FOLDER TARGET_FOLDER [SOURCE_FOLDER TARGET_FOLDER ...]
//   copy_loop /DELETE FOLDER [FOLDER ...]
//
// Folders are given without a trailing backslash; targets must exist.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plain_files.h"

namespace {

bool CopyAll(int first, int argc, char** argv, BOOL failIfExists, long& done) {
  for (int i = first; i + 1 < argc; i += 2) {
    const std::string from = std::string(argv[i]) + "\\";
    const std::string to = std::string(argv[i + 1]) + "\\";
    for (const std::string& name : PlainFiles(from)) {
      if (!CopyFileA((from + name).c_str(), (to + name).c_str(), failIfExists)) {
        std::fprintf(stderr, "copy_loop: %s failed: %lu\n", (from + name).c_str(), GetLastError());
        return false;
      }
      ++done;
    }
  }
  return true;
}

// Deepest folders are given first, so that each is empty when removed.
bool DeleteAll(int argc, char** argv, long& done) {
  for (int i = 2; i < argc; ++i) {
    const std::string folder = std::string(argv[i]) + "\\";
    for (const std::string& name : PlainFiles(folder)) {
      if (!DeleteFileA((folder + name).c_str())) {
        std::fprintf(stderr, "copy_loop: %s failed: %lu\n", (folder + name).c_str(),
                     GetLastError());
        return false;
      }
      ++done;
    }
    RemoveDirectoryA(argv[i]);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool deleting = argc >= 2 && std::strcmp(argv[1], "/DELETE") == 0;
  const bool fresh = argc >= 2 && std::strcmp(argv[1], "/NEW") == 0;
  const int first = fresh ? 2 : 1;
  if (deleting ? argc < 3 : argc - first < 2 || (argc - first) % 2 != 0) {
    std::fprintf(stderr,
                 "usage: copy_loop [/NEW] SOURCE TARGET [SOURCE TARGET ...]\n"
                 "       copy_loop /DELETE FOLDER [FOLDER ...]\n");
    return 2;
  }
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  long done = 0;
  if (!(deleting ? DeleteAll(argc, argv, done) : CopyAll(first, argc, argv, fresh, done))) return 1;
  QueryPerformanceCounter(&end);
  const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
  std::printf("%ld files %.1f ms\n", done, ms);
  return 0;
}
