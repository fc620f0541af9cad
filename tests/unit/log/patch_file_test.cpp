/*
 * Tests PatchOpenFile, which writes a patch file's bytes into a target already open for writing,
 * starting at a given offset. Each run checks the target's bytes afterwards, how many reads were
 * made, that the patch file is unchanged and that no handle stays open. Failures are passed back
 * to the caller, and running again after one completes the patch.
 */
#include "log/patch_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory/memory_file_system.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::install {
namespace {

using platform::memory::FsOp;
using platform::memory::MemoryFileSystem;
using testing::Bytes;

constexpr char kPatch[] = "C:\\patch.bin";
constexpr char kTarget[] = "C:\\target.bgl";

// Patches the file at kTarget through an open handle, as the install does.
platform::Status Patch(MemoryFileSystem& files, std::uint32_t offset) {
  // Returns the first status that is not kOk; Close is reached only after the patch was written.
  std::unique_ptr<platform::BinaryFile> target;
  if (platform::Status s = files.Open(kTarget, platform::OpenMode::kReadWrite, target);
      s != platform::status::kOk) {
    return s;
  }
  if (platform::Status s = log::PatchOpenFile(files, kPatch, *target, offset);
      s != platform::status::kOk)
    return s;
  return target->Close();
}

TEST(PatchFile, OverwritesTheStartInWholeBlocksAndTheRest) {
  struct Case {
    std::size_t patch, target;
    // Expected reads, for the patch alone since the target is only written: 1023 or 1024 bytes
    // take 1 read, 2049 take 3 (1024, 1024, then 1), and an empty patch takes none.
    int reads;  // blocks of 1024 bytes, then the remainder
  };
  for (const Case& c : {Case{1023, 3000, 1}, Case{1024, 3000, 1}, Case{2049, 3000, 3},
                        Case{1, 3000, 1}, Case{2049, 100, 3}, Case{0, 10, 0}}) {
    MemoryFileSystem files;
    const std::string patch = Bytes(c.patch, 'p');
    const std::string target = Bytes(c.target, 't');
    files.WriteFile(kPatch, patch);
    files.WriteFile(kTarget, target);
    ASSERT_EQ(Patch(files, 0), platform::status::kOk);
    // The patched bytes, then the target's own past them; a short target grows.
    std::string expected = patch + (c.target > c.patch ? target.substr(c.patch) : "");
    EXPECT_EQ(files.ReadFile(kTarget), expected) << c.patch << " over " << c.target;
    EXPECT_EQ(files.CallCount(FsOp::kRead), c.reads) << c.patch;
    EXPECT_EQ(files.ReadFile(kPatch), patch);
    EXPECT_EQ(files.OpenFileCount(), 0);
  }
}

TEST(PatchFile, AtAnOffset) {
  MemoryFileSystem files;
  files.WriteFile(kPatch, "PATCH");
  files.WriteFile(kTarget, "0123456789");
  ASSERT_EQ(Patch(files, 3), platform::status::kOk);
  EXPECT_EQ(files.ReadFile(kTarget), "012PATCH89");
}

TEST(PatchFile, PassesFailuresOnAndARunAgainMends) {
  MemoryFileSystem files;
  const std::string patch = Bytes(2049, 'p');
  files.WriteFile(kPatch, patch);
  files.WriteFile(kTarget, Bytes(3000, 't'));
  // A lock violation is set on writes to the target; the first Patch returns it and leaves no
  // handle open, and the second run writes the whole patch.
  files.FailOn(FsOp::kWrite, kTarget, platform::status::kLockViolation, 2);
  EXPECT_EQ(Patch(files, 0), platform::status::kLockViolation);
  EXPECT_EQ(files.OpenFileCount(), 0);
  EXPECT_EQ(Patch(files, 0), platform::status::kOk);
  EXPECT_EQ(files.ReadFile(kTarget)->substr(0, 2049), patch);

  // A read-only target cannot be opened for writing, so Patch fails with kAccessDenied before
  // anything is written.
  files.WriteFile(kTarget, "read-only", platform::attr::kReadOnly);
  EXPECT_EQ(Patch(files, 0), platform::status::kAccessDenied);
  EXPECT_EQ(files.ReadFile(kTarget), "read-only");
}

}  // namespace
}  // namespace tolmarin::install
