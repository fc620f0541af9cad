// Removal of files once the program has ended, its own file included: a
// copy of the program in the temp folder waits for the program to end,
// deletes and removes what it was given, and vanishes when it ends itself.
// The copy's side is RunRemoverIfAsked (win32_process.h).
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

struct RemovalOrder {
  DWORD waitFor = 0;  // the id of the process that must end first
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

// Starts the copy of `program` that carries out `order`. Every path must be
// a full path on a drive or a share, without '"'; a path that is not
// changes nothing and gives kBadPathName.
Status StartRemover(const std::string& program, const RemovalOrder& order);

// The copy's arguments: a mark, the process id, the number of files, then
// every path quoted. No shell reads them, and no Windows path holds a '"',
// so spaces, '&' and '%' pass as they are.
std::string RemoverArguments(const RemovalOrder& order);
// The order back from the arguments (the command line without the program's
// own path); false when they are not a remover's.
bool ParseRemoverArguments(const std::string& arguments, RemovalOrder& order);

// True when `path`, or a folder on the way to it, is a link or junction.
bool PassesThroughLink(const std::string& path);

}  // namespace tolmarin::platform::win32
