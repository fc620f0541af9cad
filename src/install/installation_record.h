// The installation record and the entry in the system's list of removable
// programs, both under HKEY_LOCAL_MACHINE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace tolmarin::install {

// The command the system's list of removable programs runs. The program's
// path is quoted, so that a folder with spaces cannot start another program,
// and the package folder is named, since the system starts it elsewhere;
// "/INSTALLDIR" comes last because the folder runs to the end of the line.
std::string UninstallCommand(const std::string& sourceFolder);

// What the record holds of one installation; the date and the version are
// added when it is written.
struct InstallationRecord {
  std::string installFolder;  // "InstalledTo"
  std::string simFolder;      // "Fs6InstalledTo"
  std::string sourceFolder;   // "InstalledFrom", with its trailing backslash
  std::int16_t season = 0;    // "Season"
  std::int16_t language = 0;  // "Language"
  std::string log;            // "InstallLog": the installation log's path
};

struct RecordValue {
  std::string key;
  std::string name;
  std::string text;
};

// The values of the record, then those of the uninstall entry, in the order
// they are written: the seven the program has always written, then the
// log's path.
std::vector<RecordValue> RecordValues(platform::Clock& clock, const InstallationRecord& record);

}  // namespace tolmarin::install
