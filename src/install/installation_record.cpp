#include "install/installation_record.h"

#include "registry/product.h"

namespace tolmarin::install {

std::string UninstallCommand(const std::string& sourceFolder) {
  return "\"" + sourceFolder + "tolmarin.exe\" /UNINSTALL /INSTALLDIR" + sourceFolder;
}

std::vector<RecordValue> RecordValues(platform::Clock& clock, const InstallationRecord& record) {
  return {
      {product::kRecordKey, "InstalledTo", record.installFolder},
      {product::kRecordKey, "Fs6InstalledTo", record.simFolder},
      {product::kRecordKey, "Season", std::to_string(record.season)},
      {product::kRecordKey, "Date", clock.ShortDateText()},
      {product::kRecordKey, "Version", product::kVersion},
      {product::kRecordKey, "InstalledFrom", record.sourceFolder},
      {product::kRecordKey, "Language", std::to_string(record.language)},
      {product::kRecordKey, "InstallLog", record.log},
      {product::kUninstallKey, "DisplayName", product::kProductName},
      {product::kUninstallKey, "UninstallString", UninstallCommand(record.sourceFolder)},
  };
}

}  // namespace tolmarin::install
