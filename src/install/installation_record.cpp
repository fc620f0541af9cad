/*
 * Builds the registry values one installation leaves behind: the record's values under the
 * product's record key, then the uninstall entry's under the uninstall key, each carried as key,
 * name, type and raw bytes. Text values hold their string as REG_SZ, and numbers are packed into
 * four bytes for REG_DWORD. The uninstall, quiet uninstall and modify commands all come from one
 * builder, which quotes the program's path and puts the uninstaller folder after "/INSTALLDIR".
 * The clock gives the date text at the moment the values are built.
 */
#include "install/installation_record.h"

#include "copy/install_fields.h"
#include "platform/registry.h"
#include "registry/product.h"

namespace tolmarin::install {

namespace {

RecordValue Text(const char* key, const char* name, const std::string& text) {
  return RecordValue{key, name, platform::kRegSz, text};
}

// The bytes go low byte first, the layout REG_DWORD holds: 1 gives 01 00 00 00, and 0x12345678
// gives 78 56 34 12.
RecordValue Number(const char* key, const char* name, std::uint32_t number) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(number >> (8 * i));
  }
  return RecordValue{key, name, platform::kRegDword, bytes};
}

}  // namespace

namespace {

// The uninstaller's copy with `switches` and the folder, in the two-quote form.
std::string UninstallerCommand(const std::string& uninstallerFolder, const std::string& switches) {
  const std::string program = "\"" + uninstallerFolder + "\\tolmarin.exe\" " + switches;
  // With no '%', the folder follows "/INSTALLDIR" at once, with no space and no quotes: the folder
  // C:\S\U gives "C:\S\U\tolmarin.exe" /UNINSTALL /INSTALLDIRC:\S\U.
  if (uninstallerFolder.find('%') == std::string::npos) {
    return program + "/INSTALLDIR" + uninstallerFolder;
  }
  // Every '%' gets an empty pair of quotes after it, and the whole folder is quoted: A%B gives
  // /INSTALLDIR"A%""B".
  std::string folder;
  for (char c : uninstallerFolder) {
    folder += c;
    if (c == '%') folder += "\"\"";
  }
  return program + "/INSTALLDIR\"" + folder + "\"";
}

}  // namespace

std::string UninstallCommand(const std::string& uninstallerFolder, bool quiet) {
  return UninstallerCommand(uninstallerFolder, quiet ? "/UNINSTALL /S " : "/UNINSTALL ");
}

std::string RepairCommand(const std::string& uninstallerFolder) {
  return UninstallerCommand(uninstallerFolder, "/REPAIR ");
}

// The uninstaller folder is worked out once from the install folder, then used in the three
// commands and the icon's path. "NoRepair" is 1 for every installation.
std::vector<RecordValue> RecordValues(platform::Clock& clock, const InstallationRecord& record) {
  using product::kRecordKey;
  using product::kUninstallKey;
  const std::string uninstaller = copy::UninstallerFolder(record.installFolder);
  return {
      Text(kRecordKey, "InstalledTo", record.installFolder),
      Text(kRecordKey, "Fs6InstalledTo", record.simFolder),
      Text(kRecordKey, "Season", std::to_string(record.season)),
      Text(kRecordKey, "Date", clock.ShortDateText()),
      Text(kRecordKey, "Version", product::kVersion),
      Text(kRecordKey, "InstalledFrom", record.sourceFolder),
      Text(kRecordKey, "Language", std::to_string(record.language)),
      Text(kRecordKey, "InstallLog", record.log),
      Text(kUninstallKey, "DisplayName", product::kProductName),
      Text(kUninstallKey, "UninstallString", UninstallCommand(uninstaller, false)),
      Text(kUninstallKey, "QuietUninstallString", UninstallCommand(uninstaller, true)),
      Text(kUninstallKey, "ModifyPath", RepairCommand(uninstaller)),
      Text(kUninstallKey, "DisplayVersion", product::kDisplayVersion),
      Text(kUninstallKey, "Publisher", product::kPublisher),
      Text(kUninstallKey, "DisplayIcon", uninstaller + "\\tolmarin.exe"),
      Text(kUninstallKey, "InstallLocation", record.installFolder),
      Number(kUninstallKey, "EstimatedSize", record.kilobytes),
      Number(kUninstallKey, "NoRepair", 1),
  };
}

}  // namespace tolmarin::install
