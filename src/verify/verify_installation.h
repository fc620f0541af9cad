// Checking the installation against its trusted log, changing nothing: each
// file the install and the season changes made, the simulator's scenery
// list's entry, the patched scenery file, the record and the system list's
// entry. Every file is looked at through a handle checked to be where its
// name says; a link is a difference, never followed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "uninstall/installed_parts.h"
#include "verify/verify_report.h"

namespace tolmarin::verify {

// A registry value the installation wrote under HKEY_LOCAL_MACHINE: with
// `exact`, it must still hold `type` and `bytes`; else only be there (a
// date, a size, a choice of the user's).
struct WrittenValue {
  std::string key;
  std::string name;
  std::uint32_t type = 0;
  std::string bytes;
  bool exact = true;
  bool mayBeAbsent = false;  // a value that is right when it is not there at all
};

// The record's and the entry's values as the installation of `parts` wrote
// them; the caller knows how the install writes them.
using WrittenValues = std::function<std::vector<WrittenValue>(
    const uninstall::InstalledParts& parts, const std::string& logPath)>;

VerifyReport VerifyInstallation(platform::System& platform, const WrittenValues& written);

}  // namespace tolmarin::verify
