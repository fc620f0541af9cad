// Pushing the changes of names in many folders to the disk: one folder's
// flush a drive, and every change of names on that drive before it survives
// a cut; where the last folder named is gone, an earlier one is flushed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/checked_files.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/power_cut.h"
#include "support/expect_ok.h"

namespace tolmarin::files {
namespace {

using platform::memory::FsOp;
using platform::memory::MemoryFileSystem;
using platform::memory::PowerCutKind;

TEST(FlushFoldersOf, EveryDeleteOnEachDriveIsOnTheDiskAfterOneFlushADrive) {
  const std::vector<std::string> files = {"C:\\Sim\\A\\1.bgl", "D:\\Scenery\\3.bgl",
                                          "C:\\Sim\\B\\2.bgl", "C:\\Sim\\Gone\\4.bgl"};
  MemoryFileSystem fs;
  fs.AddDrive('D');
  for (const std::string& file : files) fs.WriteFile(file, "made");
  fs.TrackDurability();
  for (const std::string& file : files) testing::ExpectOk(fs.DeleteFile(file));
  testing::ExpectOk(fs.RemoveFolder("C:\\Sim\\Gone"));

  ASSERT_EQ(FlushFoldersOf(fs, files), platform::status::kOk);
  EXPECT_EQ(fs.CallCount(FsOp::kFlushFolder), 3)
      << "C:\\Sim\\Gone, then C:\\Sim\\B and D:\\Scenery";
  fs.PowerCut(PowerCutKind::kFlushedOnly);
  for (const std::string& file : files) EXPECT_FALSE(fs.ReadFile(file)) << file;
  EXPECT_FALSE(fs.FolderExists("C:\\Sim\\Gone"));
}

}  // namespace
}  // namespace tolmarin::files
