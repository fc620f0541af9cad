#include "install/installation_record.h"

#include <vector>

#include "registry/product.h"
#include "registry/registry_access.h"

namespace tolmarin::install {

std::string UninstallCommand(const std::string& sourceFolder) {
  return "\"" + sourceFolder + "tolmarin.exe\" /UNINSTALL /INSTALLDIR" + sourceFolder;
}

RecordOutcome WriteInstallationRecord(platform::Registry& registry, platform::Clock& clock,
                                      const InstallationRecord& record) {
  struct Value {
    const char* key;
    const char* name;
    std::string text;
  };
  const std::vector<Value> values = {
      {product::kRecordKey, "InstalledTo", record.installFolder},
      {product::kRecordKey, "Fs6InstalledTo", record.simFolder},
      {product::kRecordKey, "Season", std::to_string(record.season)},
      {product::kRecordKey, "Date", clock.ShortDateText()},
      {product::kRecordKey, "Version", product::kVersion},
      {product::kRecordKey, "InstalledFrom", record.sourceFolder},
      {product::kRecordKey, "Language", std::to_string(record.language)},
      {product::kUninstallKey, "DisplayName", product::kProductName},
      {product::kUninstallKey, "UninstallString", UninstallCommand(record.sourceFolder)},
  };
  for (const Value& value : values) {
    if (!registry::RegWriteString(registry, platform::kHkeyLocalMachine, value.key, value.name,
                                  value.text)) {
      return RecordOutcome{false, value.key, value.name};
    }
  }
  return {};
}

void RemoveInstallationRecord(platform::Registry& registry) {
  registry::RegDeleteTree(registry, platform::kHkeyLocalMachine, product::kRecordKey);
  registry::RegDeleteTree(registry, platform::kHkeyLocalMachine, product::kUninstallKey);
}

}  // namespace tolmarin::install
