// The simulator's scenery list changed as another program would change it:
// read, edited and written back, for tests that damage an installation made
// on the in-memory platform.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "copy/install_fields.h"
#include "platform/file_system.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "support/fake_platform.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::testing {

inline constexpr char kSceneryListPath[] = "C:\\FS95\\scenery\\world.vis";

// Our entry as the install writes it into the list.
inline scenerylist::SceneryArea OurSceneryEntry() {
  copy::TargetFields target;
  target.SimFolder = kSimulator;
  target.InstallFolder = kDestination;
  copy::PrepareSceneryEntry(target);
  return target.SceneryEntry;
}

// Reads the list, lets `edit` change it and writes it back with `attributes`.
inline void EditSceneryList(FakePlatform& fake,
                            const std::function<void(scenerylist::SceneryList&)>& edit,
                            std::uint32_t attributes = platform::attr::kArchive) {
  const std::string bytes = fake.files.ReadFile(kSceneryListPath).value();
  scenerylist::SceneryList list;
  ASSERT_TRUE(
      scenerylist::ParseSceneryList(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), list)
          .ok);
  edit(list);
  std::vector<std::uint8_t> written;
  scenerylist::ListLayout layout;
  ASSERT_TRUE(scenerylist::FormatSceneryList(list, written, layout).ok);
  fake.files.WriteFile(kSceneryListPath, std::string(written.begin(), written.end()), attributes);
}

// Takes our entry out of the list, as a clean-up of another program might.
inline void RemoveOurSceneryEntry(FakePlatform& fake,
                                  std::uint32_t attributes = platform::attr::kArchive) {
  EditSceneryList(
      fake,
      [](scenerylist::SceneryList& list) {
        scenerylist::RemoveSceneryAreaAt(list,
                                         scenerylist::FindSceneryArea(list, OurSceneryEntry()));
      },
      attributes);
}

}  // namespace tolmarin::testing
