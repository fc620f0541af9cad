/*
 * Fills a TargetFields' scenery entry and scenery list path from its folders, and names the
 * uninstaller's folder; both only append fixed parts to those paths.
 */
#include "copy/install_fields.h"

#include "registry/product.h"

namespace tolmarin::copy {

void PrepareSceneryEntry(TargetFields& target) {
  target.SceneryListPath = target.SimFolder + "\\scenery\\world.vis";
  target.SceneryEntry.value1 = 30;
  target.SceneryEntry.value2 = 1;
  target.SceneryEntry.path = target.InstallFolder + "\\*.bgl";
  target.SceneryEntry.title = std::string(product::kProductName) + " " + product::kVersion;
}

std::string UninstallerFolder(const std::string& installFolder) {
  return installFolder + "\\Uninstall";
}

}  // namespace tolmarin::copy
