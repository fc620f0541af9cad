// The installation record and the entry in the system's list of removable
// programs, both under HKEY_LOCAL_MACHINE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace tolmarin::install {

// The command the system's list of removable programs runs: the copy of the
// program in the installed scenery's uninstaller folder, with "/UNINSTALL"
// (and "/S" for the `quiet` one, which asks nothing and shows nothing) and
// "/INSTALLDIR" naming that folder (it holds the language files). Tools run
// it through "cmd /c" too, which keeps the quotes only when there are
// exactly two of them, around a program: so the program's path is the one
// quoted part, and the folder follows "/INSTALLDIR" unquoted, last, as
// start-up reads an unquoted folder to the end of the line. A folder with a
// "%" keeps the form of earlier builds, quoted with an empty pair of quotes
// after each "%", so that no "%NAME%" in it is taken for a variable;
// start-up drops the quotes, which a Windows path never holds.
std::string UninstallCommand(const std::string& uninstallerFolder, bool quiet);

// The system's list's modify command: the same copy, in the same form,
// with "/REPAIR"; it finds the installation's package itself, as the
// folder after "/INSTALLDIR" holds none.
std::string RepairCommand(const std::string& uninstallerFolder);

// What the record holds of one installation; the date and the version are
// added when it is written.
struct InstallationRecord {
  std::string installFolder;    // "InstalledTo"
  std::string simFolder;        // "Fs6InstalledTo"
  std::string sourceFolder;     // "InstalledFrom", with its trailing backslash
  std::int16_t season = 0;      // "Season"
  std::int16_t language = 0;    // "Language"
  std::string log;              // "InstallLog": the installation log's path
  std::uint32_t kilobytes = 0;  // the entry's "EstimatedSize"
};

struct RecordValue {
  std::string key;
  std::string name;
  std::uint32_t type = 1;  // REG_SZ
  std::string bytes;
};

// The values of the record, then those of the uninstall entry, in the order
// they are written: the seven the program has always written and the log's
// path; then "DisplayName", "UninstallString", "QuietUninstallString",
// "ModifyPath" and what the system's list shows of a program ("NoRepair":
// its repair is the modify command's).
std::vector<RecordValue> RecordValues(platform::Clock& clock, const InstallationRecord& record);

}  // namespace tolmarin::install
