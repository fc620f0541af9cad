// What only the fakes have: injected faults, Windows 95 registry mode, full
// and missing drives, the simulated crash and the call sequence shared by
// the file system and the registry, snapshots, scripted boxes, the ended
// program, the clock's tick, repeatable random numbers, recorded removals
// and instance claims, and user actions during a pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/memory/fixed_clock.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_process.h"
#include "platform/memory/memory_registry.h"
#include "platform/memory/memory_windowing.h"
#include "platform/memory/scripted_message_boxes.h"
#include "platform/memory/seeded_random.h"
#include "support/expect_ok.h"

namespace tolmarin::platform::memory {
namespace {

// The fault patterns below are written in lower or other case and still match this path, so
// pattern matching ignores letter case.
constexpr const char* kKey = "SOFTWARE\\Ostrel\\Durirezo Orvanne";

// Creates or opens the key under HKEY_LOCAL_MACHINE and writes "Value" as REG_SZ with the text's
// bare size, no terminating zero counted. It returns the first failing status of create or set.
// The key is closed even when the write failed, which keeps OpenHandleCount at zero; a failing
// close is only reported as a test failure.
Status SetText(MemoryRegistry& registry, const std::string& path, const std::string& text) {
  RegKey key = 0;
  Status s = registry.CreateKey(kHkeyLocalMachine, path, key);
  if (s != status::kOk) return s;
  s = registry.SetValueEx(key, "Value", kRegSz, text.c_str(),
                          static_cast<std::uint32_t>(text.size()));
  testing::ExpectOk(registry.CloseKey(key));
  return s;
}

// The fault fires on the second matching SetValue call. The unmatched "SOFTWARE\\Other" write is
// not counted. When it fails once, "1" succeeds, "2" fails and "3" succeeds, so the value ends as
// "3". When it is persistent, "2" and "3" both fail and "1" stays.
TEST(MemoryRegistryFaults, NthMatchingCallFailsOnceOrFromThenOn) {
  for (bool persistent : {false, true}) {
    MemoryRegistry registry;
    registry.FailOn(RegOp::kSetValue, "software\\ostrel\\*", status::kAccessDenied, 2, persistent);
    EXPECT_EQ(SetText(registry, "SOFTWARE\\Other", "x"), status::kOk) << "not matched, not counted";
    EXPECT_EQ(SetText(registry, kKey, "1"), status::kOk);
    EXPECT_EQ(SetText(registry, kKey, "2"), status::kAccessDenied);
    EXPECT_EQ(SetText(registry, kKey, "3"), persistent ? status::kAccessDenied : status::kOk);
    EXPECT_EQ(registry.GetString(kKey, "Value"), persistent ? "1" : "3");
    EXPECT_EQ(registry.OpenHandleCount(), 0);
  }
}

// An empty pattern matches this handle's key. The close reports the injected status but still
// releases the handle, so a second close finds nothing to close.
TEST(MemoryRegistryFaults, AFailedCloseStillClosesTheHandle) {
  MemoryRegistry registry;
  registry.FailOn(RegOp::kCloseKey, "", status::kAccessDenied);
  RegKey key = 0;
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, kKey, key), status::kOk);
  EXPECT_EQ(registry.CloseKey(key), status::kAccessDenied);
  EXPECT_EQ(registry.OpenHandleCount(), 0);
  EXPECT_EQ(registry.CloseKey(key), status::kInvalidHandle);
}

// In Windows 95 mode, deleting a key takes its whole subtree, and a size query returns the bare
// length: 5 for "hello".
TEST(MemoryRegistryModes, Windows95DeletesWholeSubtreesAndBareLengths) {
  MemoryRegistry registry;
  registry.SetDeleteRefusesSubkeys(false);
  registry.SetQuerySizeCountsZero(false);
  registry.SetString(std::string(kKey) + "\\A\\B", "v", "hello");
  RegKey below = 0;
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, std::string(kKey) + "\\A\\B", below), status::kOk);
  std::uint32_t size = 0;
  EXPECT_EQ(registry.QueryValueEx(below, "v", nullptr, nullptr, &size), status::kOk);
  EXPECT_EQ(size, 5u);

  // Deleting kKey removes A and B beneath it but leaves its parent. The handle already open on B
  // then answers kKeyDeleted, and it must still be closed.
  EXPECT_EQ(registry.DeleteKey(kHkeyLocalMachine, kKey), status::kOk);
  EXPECT_FALSE(registry.KeyExists(std::string(kKey) + "\\A"));
  EXPECT_TRUE(registry.KeyExists("SOFTWARE\\Ostrel"));
  EXPECT_EQ(registry.QueryValueEx(below, "v", nullptr, nullptr, &size), kKeyDeleted);
  testing::ExpectOk(registry.CloseKey(below));
}

TEST(MemoryRegistryFaults, DeleteValueAndQueryInfoKeyFailAndChangeNothing) {
  MemoryRegistry registry;
  registry.SetString(kKey, "Value", "x");
  registry.FailOn(RegOp::kDeleteValue, "*\\ostrel\\*", status::kAccessDenied);
  registry.FailOn(RegOp::kQueryInfoKey, "", status::kNotReady);
  RegKey key = 0;
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, kKey, key), status::kOk);
  // Both outputs start at 7, so a sum of 14 after the failing QueryInfoKey shows it wrote neither.
  std::uint32_t subkeys = 7;
  std::uint32_t values = 7;
  EXPECT_EQ(registry.QueryInfoKey(key, subkeys, values), status::kNotReady);
  EXPECT_EQ(subkeys + values, 14u);
  EXPECT_EQ(registry.DeleteValue(key, "Value"), status::kAccessDenied);
  EXPECT_EQ(registry.GetString(kKey, "Value"), "x");
  // This second DeleteValue succeeds, so a FailOn given no count or persistence fails only the
  // first matching call.
  EXPECT_EQ(registry.DeleteValue(key, "Value"), status::kOk);
  EXPECT_EQ(registry.QueryInfoKey(key, subkeys, values), status::kOk);
  EXPECT_EQ(values, 0u);
  testing::ExpectOk(registry.CloseKey(key));
}

// Snapshot lists every key, including the parents made implicitly and the empty key, each with its
// values. A value is rendered as its type number, a space, then its raw bytes: REG_SZ is type 1
// and gives "1 C:\\FS95" with no trailing zero, and REG_DWORD is type 4 and gives "4 " plus four
// bytes, 6 in all.
TEST(MemoryRegistrySnapshot, HoldsEveryKeyAndEveryValueWithItsType) {
  MemoryRegistry registry;
  registry.SetString(kKey, "InstalledTo", "C:\\FS95");
  // The explicit length of 4 keeps the embedded zero bytes, which a plain literal would cut off at
  // the first zero.
  registry.SetRaw("SOFTWARE\\Other", "Number", kRegDword, std::string("\x07\0\0\0", 4));
  RegKey empty = 0;
  ASSERT_EQ(registry.CreateKey(kHkeyLocalMachine, "SOFTWARE\\Other\\Empty", empty), status::kOk);
  testing::ExpectOk(registry.CloseKey(empty));
  const RegistrySnapshot expected = {
      {"SOFTWARE", {}},
      {"SOFTWARE\\Ostrel", {}},
      {kKey, {{"InstalledTo", "1 C:\\FS95"}}},
      {"SOFTWARE\\Other", {{"Number", std::string("4 \x07\0\0\0", 6)}}},
      {"SOFTWARE\\Other\\Empty", {}},
  };
  EXPECT_EQ(registry.Snapshot(), expected);

  // The same bytes under another type, a value gone, a name in other
  // letters: each is a difference.
  const RegistrySnapshot before = registry.Snapshot();
  // Only the type changes here. Setting it back makes the snapshot equal again, so snapshots
  // compare by content.
  registry.SetRaw("SOFTWARE\\Other", "Number", kRegBinary, std::string("\x07\0\0\0", 4));
  EXPECT_NE(registry.Snapshot(), before);
  registry.SetRaw("SOFTWARE\\Other", "Number", kRegDword, std::string("\x07\0\0\0", 4));
  EXPECT_EQ(registry.Snapshot(), before);
  RegKey key = 0;
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, kKey, key), status::kOk);
  ASSERT_EQ(registry.DeleteValue(key, "InstalledTo"), status::kOk);
  EXPECT_NE(registry.Snapshot(), before);
  // The value comes back under the same name in other letters, and the snapshot still differs,
  // because it keeps each name's letters as written.
  registry.SetString(kKey, "installedto", "C:\\FS95");
  EXPECT_NE(registry.Snapshot(), before);
  testing::ExpectOk(registry.CloseKey(key));
}

// Each test gets a fresh file system. Copy is shorthand for CopyFile, which the fault and space
// tests call repeatedly.
class MemoryFilesTest : public ::testing::Test {
 protected:
  Status Copy(const std::string& from, const std::string& to) { return files.CopyFile(from, to); }
  MemoryFileSystem files;
};

TEST_F(MemoryFilesTest, FaultsMatchEitherPathOfACopyAndCountCalls) {
  files.WriteFile("C:\\Pkg\\a.bgl", "a");
  files.WriteFile("C:\\Pkg\\b.bgl", "b");
  files.WriteFile("C:\\Sim\\b.bgl", "old");
  // The pattern matches the copy's destination in other letters. A copy is matched against both
  // its source and its destination paths.
  files.FailOn(FsOp::kCopyFile, "C:\\SIM\\b.*", status::kSharingViolation);
  EXPECT_EQ(Copy("C:\\Pkg\\a.bgl", "C:\\Sim\\a.bgl"), status::kOk);
  EXPECT_EQ(Copy("C:\\Pkg\\b.bgl", "C:\\Sim\\b.bgl"), status::kSharingViolation);
  // The existing destination keeps "old", and the one-shot fault lets the next copy through.
  // CallCount counts the failed copy as well: 3.
  EXPECT_EQ(files.ReadFile("C:\\Sim\\b.bgl"), "old") << "a failing call changes nothing";
  EXPECT_EQ(Copy("C:\\Pkg\\b.bgl", "C:\\Sim\\b.bgl"), status::kOk);
  EXPECT_EQ(files.CallCount(FsOp::kCopyFile), 3);

  files.FailOn(FsOp::kRead, "*\\a.bgl", status::kHandleEof);
  std::unique_ptr<BinaryFile> file;
  ASSERT_EQ(files.Open("C:\\Sim\\a.bgl", OpenMode::kRead, file), status::kOk);
  char byte = 0;
  std::uint32_t done = 0;
  EXPECT_EQ(file->Read(&byte, 1, done), status::kHandleEof) << "an open file matches by its path";
  // The 5 calls are the 3 copies, the Open and the Read. The three WriteFile setup helpers are not
  // counted.
  EXPECT_EQ(files.CallCount(FsOp::kAny), 5);
}

// Drive C is left with 10 free bytes. Copying the 20-byte file fails whole, whether the target is
// new or existing, so no partial or replaced file is left.
TEST_F(MemoryFilesTest, AFullDiskWritesNothingOfTheFailingCall) {
  files.WriteFile("C:\\big", std::string(20, 'b'));
  files.WriteFile("C:\\old", "old");
  files.SetFreeBytes('C', 10);
  EXPECT_EQ(Copy("C:\\big", "C:\\copy"), status::kDiskFull);
  EXPECT_FALSE(files.FileExists("C:\\copy"));
  EXPECT_EQ(Copy("C:\\big", "C:\\old"), status::kDiskFull);
  EXPECT_EQ(files.ReadFile("C:\\old"), "old");

  std::unique_ptr<BinaryFile> file;
  ASSERT_EQ(files.Open("C:\\old", OpenMode::kReadWrite, file), status::kOk);
  std::uint32_t done = 99;
  // Writing 14 bytes over the 3-byte file needs 11 new bytes, which is more than the 10 free, so
  // nothing is written and done is 0. Writing 13 bytes needs exactly 10 new bytes and leaves 0
  // free.
  EXPECT_EQ(file->Write("0123456789abcd", 14, done), status::kDiskFull);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(file->Write("0123456789abc", 13, done), status::kOk) << "3 bytes overwritten, 10 new";
  EXPECT_EQ(files.FreeBytes('C'), 0u);
  file.reset();
  // Deleting the 20-byte file gives all 20 bytes back: 0 + 20.
  EXPECT_EQ(files.DeleteFile("C:\\big"), status::kOk);
  EXPECT_EQ(files.FreeBytes('C'), 20u);
}

// With 2^45 free bytes, the cluster count exceeds 32 bits and is clamped to 0xFFFFFFFF. With
// 512-byte clusters (1 × 512), 85,000,000 / 512 = 166,015.6, so only 166,015 whole clusters are
// reported.
TEST_F(MemoryFilesTest, FreeClustersFollowGeometryAndStopAt32Bits) {
  files.AddDrive('E', 1ull << 45);
  DiskFreeSpace space;
  ASSERT_EQ(files.GetDiskFreeSpace("E:\\", space), status::kOk);
  EXPECT_EQ(space.freeClusters, 0xFFFFFFFFu);
  files.SetDiskGeometry('E', 1, 512);
  files.SetFreeBytes('E', 85'000'000);
  ASSERT_EQ(files.GetDiskFreeSpace("E:\\", space), status::kOk);
  EXPECT_EQ(space.freeClusters, 166'015u) << "whole clusters only";
}

TEST_F(MemoryFilesTest, EveryCallOnADriveThatIsNotReadyFails) {
  files.AddDrive('D');
  files.WriteFile("D:\\file", "x");
  std::unique_ptr<BinaryFile> open;
  ASSERT_EQ(files.Open("D:\\file", OpenMode::kRead, open), status::kOk);
  // Once the drive is not ready, even the handle opened before fails. The failed SetCurrentDrive
  // leaves the current folder on C:.
  files.SetDriveReady('D', false);
  std::vector<DirEntry> entries;
  std::unique_ptr<BinaryFile> file;
  DiskFreeSpace space;
  char byte = 0;
  std::uint32_t done = 0;
  EXPECT_EQ(files.FindEntries("D:\\*.*", entries), status::kNotReady);
  EXPECT_EQ(files.Open("D:\\file", OpenMode::kRead, file), status::kNotReady);
  EXPECT_EQ(files.GetDiskFreeSpace("D:\\", space), status::kNotReady);
  EXPECT_EQ(files.SetCurrentDrive("D:"), status::kNotReady);
  EXPECT_EQ(open->Read(&byte, 1, done), status::kNotReady);
  EXPECT_EQ(files.CurrentFolder(), "C:\\");
}

// CrashAfter(2) lets two changing calls finish and throws SimulatedCrash on the next one. The
// read-only GetAttributes is not counted. The copy is change 1 and the kCreateAlways open is
// change 2, so the Write throws. After that every call throws, reads included, and the created
// file stays empty.
TEST_F(MemoryFilesTest, ACrashStopsEveryCallAndLeavesWhatWasDone) {
  for (const char* name : {"1", "2", "3"}) files.WriteFile(std::string("C:\\src\\") + name, name);
  files.MakeFolders("C:\\dst");
  files.CrashAfter(2);
  std::uint32_t attributes = 0;
  EXPECT_EQ(files.GetAttributes("C:\\src\\1", attributes), status::kOk)
      << "only mutating calls count";
  EXPECT_EQ(Copy("C:\\src\\1", "C:\\dst\\1"), status::kOk);
  {
    std::unique_ptr<BinaryFile> file;
    ASSERT_EQ(files.Open("C:\\dst\\2", OpenMode::kCreateAlways, file), status::kOk);
    std::uint32_t done = 0;
    EXPECT_THROW(IgnoreResult(file->Write("2", 1, done)), SimulatedCrash);
  }  // closing on the way out must not throw
  EXPECT_THROW(IgnoreResult(files.GetAttributes("C:\\src\\1", attributes)), SimulatedCrash);
  EXPECT_EQ(files.AllPaths(),
            (std::vector<std::string>{"C:\\dst", "C:\\dst\\1", "C:\\dst\\2", "C:\\src",
                                      "C:\\src\\1", "C:\\src\\2", "C:\\src\\3"}));
  EXPECT_EQ(files.ReadFile("C:\\dst\\2"), "") << "created, never written";
}

TEST_F(MemoryFilesTest, SnapshotsHoldEveryFolderFileAndLink) {
  // A file written by the helper shows 0x21 and a folder shows 0x10; hiding the folder makes it
  // 0x12. A link shows only its target, even a missing one, and drive roots are not listed.
  files.WriteFile("C:\\FS95\\world.vis", std::string("ab\0", 3), attr::kReadOnly);
  files.MakeFolders("C:\\FS95\\Empty");
  ASSERT_EQ(files.SetAttributes("C:\\FS95\\Empty", attr::kHidden), status::kOk);
  files.AddDrive('D');
  files.MakeLink("D:\\Sim", "C:\\FS95");
  files.MakeLink("D:\\Nowhere", "D:\\missing");
  const FileSnapshot expected = {
      {"C:\\FS95", "folder 0x10"},
      {"C:\\FS95\\Empty", "folder 0x12"},
      {"C:\\FS95\\world.vis", std::string("file 0x21 ab\0", 13)},
      {"D:\\Nowhere", "link D:\\missing"},
      {"D:\\Sim", "link C:\\FS95"},
  };
  EXPECT_EQ(files.Snapshot(), expected);
  EXPECT_EQ(files.AllPaths(),
            (std::vector<std::string>{"C:\\FS95", "C:\\FS95\\Empty", "C:\\FS95\\world.vis",
                                      "D:\\Nowhere", "D:\\Sim"}))
      << "links are listed, not followed";

  const FileSnapshot before = files.Snapshot();
  // Setting attributes through the link D:\\Sim changes the file on C:, and that shows in the
  // snapshot. Setting read-only back restores equality.
  ASSERT_EQ(files.SetAttributes("D:\\Sim\\world.vis", attr::kNormal), status::kOk);
  EXPECT_NE(files.Snapshot(), before) << "through the link, on C:";
  ASSERT_EQ(files.SetAttributes("C:\\FS95\\world.vis", attr::kReadOnly), status::kOk);
  EXPECT_EQ(files.Snapshot(), before);
  // The folder is recreated under other letters with the same attribute. The snapshot keeps the
  // new letters, so it differs.
  ASSERT_EQ(files.RemoveFolder("C:\\FS95\\Empty"), status::kOk);
  ASSERT_EQ(files.CreateFolder("C:\\FS95\\EMPTY"), status::kOk);
  ASSERT_EQ(files.SetAttributes("C:\\FS95\\EMPTY", attr::kHidden), status::kOk);
  EXPECT_NE(files.Snapshot(), before) << "the same folder in other letters";
}

TEST_F(MemoryFilesTest, LinkHelpersAndLinksToAnotherDrive) {
  // Drive D gets 100 free bytes, and the links on C: lead to it.
  files.AddDrive('D', 100);
  files.WriteFile("D:\\Real\\file", "1234");
  files.MakeLink("C:\\Sim\\link", "D:\\Real");
  files.MakeLink("C:\\Sim\\file", "D:\\Real\\file");
  EXPECT_EQ(files.ReadFile("C:\\Sim\\link\\file"), "1234");
  EXPECT_TRUE(files.FolderExists("C:\\Sim\\link"));
  EXPECT_TRUE(files.FileExists("C:\\Sim\\file"));
  // A link to a folder reports both the directory and the reparse-point attribute.
  EXPECT_EQ(files.Attributes("C:\\Sim\\link"), attr::kDirectory | attr::kReparsePoint);
  files.WriteFile("C:\\Sim\\link\\made\\new", "x");
  EXPECT_EQ(files.ReadFile("D:\\Real\\made\\new"), "x") << "helpers go through links to folders";

  // Space is taken and given back on the drive a link leads to.
  files.WriteFile("C:\\big", std::string(10, 'b'));
  // 94 is 100 less the 6 bytes the 10-byte copy adds over the 4-byte file it replaces, charged to
  // D because the link leads there. Deleting the 10-byte file then gives back 10, for 104.
  ASSERT_EQ(files.CopyFile("C:\\big", "C:\\Sim\\file"), status::kOk);
  EXPECT_EQ(files.FreeBytes('D'), 94u);
  ASSERT_EQ(files.DeleteFile("C:\\Sim\\file"), status::kOk);
  EXPECT_EQ(files.FreeBytes('D'), 104u);

  // Misuse of the helpers throws instead of returning a status. This covers a link where a link
  // already is, a relative target, writing a file over a link to a folder, and making folders
  // through a link whose target is missing.
  EXPECT_THROW(files.MakeLink("C:\\Sim\\link", "D:\\x"), std::invalid_argument);
  EXPECT_THROW(files.MakeLink("C:\\Sim\\rel", "Real"), std::invalid_argument);
  EXPECT_THROW(files.WriteFile("C:\\Sim\\link", "x"), std::invalid_argument);
  files.MakeLink("C:\\Sim\\nowhere", "D:\\Gone");
  EXPECT_THROW(files.MakeFolders("C:\\Sim\\nowhere\\x"), std::invalid_argument);
}

// A fixed run of calls, alternating between the two fakes and independent
// of each other's outcome; the result of each.
std::vector<Status> RunMixedCalls(MemoryRegistry& registry, MemoryFileSystem& files) {
  std::uint32_t subkeys = 0;
  std::uint32_t values = 0;
  std::uint32_t attributes = 0;
  // Position i of the result is call i+1 of a shared sequence, and the folder creation sits at
  // index 1. Two calls fail even in a clean run: deleting a missing value and querying a missing
  // file.
  return {registry.SetValueEx(kHkeyLocalMachine, "A", kRegSz, "a", 1),
          files.CreateFolder("C:\\A"),
          registry.DeleteValue(kHkeyLocalMachine, "Missing"),
          files.GetAttributes("C:\\Missing", attributes),
          registry.QueryInfoKey(kHkeyLocalMachine, subkeys, values),
          files.CopyFileNew("C:\\src", "C:\\copy")};
}

// Both fakes number their calls in one CallSequence, so FailNth and CrashAfter count registry and
// file calls together. The WriteFile helper run after joining the sequence is not counted; a clean
// run shows only 6 calls.
struct SharedFakes {
  SharedFakes() {
    registry.UseCallSequence(calls);
    files.UseCallSequence(calls);
    files.WriteFile("C:\\src", "s");
  }
  std::shared_ptr<CallSequence> calls = std::make_shared<CallSequence>();
  MemoryRegistry registry;
  MemoryFileSystem files;
};

// Writes `bytes` over a file through a handle, flushed when told.
void Overwrite(MemoryFileSystem& files, const std::string& path, const std::string& bytes,
               bool flush) {
  // ExpectOk reports a failure without stopping. Leaving out the flush lets a test choose which
  // bytes a later PowerCut may drop.
  std::unique_ptr<BinaryFile> file;
  testing::ExpectOk(files.Open(path, OpenMode::kReadWrite, file));
  std::uint32_t done = 0;
  testing::ExpectOk(file->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), done));
  if (flush) testing::ExpectOk(file->Flush());
  testing::ExpectOk(file->Close());
}

// Each drive keeps its own journal: a flush on one puts only its own
// changes of names on the disk, and only the flushed file's bytes.
TEST_F(MemoryFilesTest, AFlushMakesOnlyItsOwnDrivesNamesAndItsOwnBytesDurable) {
  // TrackDurability marks the state as on the disk. Both drives then rename a file, and only the
  // write on C: is flushed.
  files.AddDrive('D');
  files.WriteFile("C:\\Sim\\a.bgl", "old a");
  files.WriteFile("D:\\Scenery\\b.bgl", "old b");
  files.TrackDurability();
  testing::ExpectOk(files.MoveFile("C:\\Sim\\a.bgl", "C:\\Sim\\a.bak"));
  testing::ExpectOk(files.MoveFile("D:\\Scenery\\b.bgl", "D:\\Scenery\\b.bak"));
  Overwrite(files, "D:\\Scenery\\b.bak", "new b", false);
  Overwrite(files, "C:\\Sim\\a.bak", "new a", true);
  // C:'s rename and new bytes survive through its flush. D:'s rename is lost, so b.bgl is back
  // with its old bytes and b.bak is absent; ReadFile returns an empty optional for it.
  files.PowerCut(PowerCutKind::kFlushedOnly);
  EXPECT_EQ(files.ReadFile("C:\\Sim\\a.bak"), "new a");
  EXPECT_EQ(files.ReadFile("D:\\Scenery\\b.bgl"), "old b");
  EXPECT_FALSE(files.ReadFile("D:\\Scenery\\b.bak"));
}

// Files handed to a background flush are on the disk once the wait
// returns, and not before: the model never promises a flush that may not
// have happened. The wait names the first failure in the order handed over.
TEST_F(MemoryFilesTest, ABackgroundFlushIsOnTheDiskOnlyAfterTheWait) {
  const std::vector<std::string> names = {"C:\\Sim\\a.bgl", "C:\\Sim\\b.bgl", "C:\\Sim\\c.bgl"};
  for (const std::string& name : names) files.WriteFile(name, "old");
  files.TrackDurability();
  // Each file gets "new" written and its open handle handed to the flush, in the order of names.
  const auto handOver = [&](BackgroundFlush& flush) {
    for (const std::string& name : names) {
      std::unique_ptr<BinaryFile> file;
      testing::ExpectOk(files.Open(name, OpenMode::kReadWrite, file));
      std::uint32_t done = 0;
      testing::ExpectOk(file->Write("new", 3, done));
      flush.Add(std::move(file));
    }
  };
  {
    std::unique_ptr<BackgroundFlush> flush = files.StartBackgroundFlush();
    handOver(*flush);
    // The fault on c is set first, yet Wait reports b's kNotReady, because b comes before c in the
    // hand-over order. Only a, whose flush succeeded, survives the cut after the flush is
    // destroyed.
    files.FailOn(FsOp::kFlush, "*\\C.BGL", status::kDiskFull);
    files.FailOn(FsOp::kFlush, "*\\B.BGL", status::kNotReady);
    EXPECT_EQ(flush->Wait(), status::kNotReady);
  }
  files.PowerCut(PowerCutKind::kFlushedOnly);
  EXPECT_EQ(files.ReadFile(names[0]), "new");
  EXPECT_EQ(files.ReadFile(names[1]), "old");
  EXPECT_EQ(files.ReadFile(names[2]), "old");

  // The cut comes before any Wait, so b and c keep "old".
  std::unique_ptr<BackgroundFlush> flush = files.StartBackgroundFlush();
  handOver(*flush);
  files.PowerCut(PowerCutKind::kFlushedOnly);
  for (const std::string& name : {names[1], names[2]}) EXPECT_EQ(files.ReadFile(name), "old");
}

// The cut that keeps every change of names on every drive and loses every
// byte that was not flushed: a line written ahead without its flush is
// gone while the change it announces is there.
TEST_F(MemoryFilesTest, EveryNameKeptLosesEveryUnflushedByte) {
  // The appended log line is never flushed. After the cut the rename and D:'s new folder remain,
  // a.bak holds the bytes tracked before, and the log is back to its first line.
  files.AddDrive('D');
  files.WriteFile("C:\\Sim\\a.bgl", "old a");
  files.WriteFile("C:\\Sim\\log.txt", "line 1\r\n");
  files.TrackDurability();
  Overwrite(files, "C:\\Sim\\log.txt", "line 1\r\nline 2\r\n", false);
  testing::ExpectOk(files.MoveFile("C:\\Sim\\a.bgl", "C:\\Sim\\a.bak"));
  testing::ExpectOk(files.CreateFolder("D:\\Made"));
  files.PowerCut(PowerCutKind::kEveryNameKept);
  EXPECT_EQ(files.ReadFile("C:\\Sim\\a.bak"), "old a");
  EXPECT_FALSE(files.ReadFile("C:\\Sim\\a.bgl"));
  EXPECT_TRUE(files.FolderExists("D:\\Made"));
  EXPECT_EQ(files.ReadFile("C:\\Sim\\log.txt"), "line 1\r\n");
}

// A seeded cut leaves each unflushed sector written, as it was, zero or
// junk, on its own: a later sector may be on the disk while an earlier one
// is not. Bytes no write changed stay, whatever the seed.
TEST_F(MemoryFilesTest, SeededCutsLeaveUnflushedSectorsInAnyPattern) {
  // The file is four 512-byte sectors of "kept" plus 'A's and is rewritten as "kept" plus 'B's,
  // grown by a fifth sector of 'C's. The first 4 bytes are the same in both, so every seed must
  // leave "kept".
  constexpr std::size_t kSector = 512;
  const std::string before = "kept" + std::string(4 * kSector - 4, 'A');
  std::string after = before;
  std::fill(after.begin() + 4, after.end(), 'B');
  after += std::string(kSector, 'C');  // grown by a sector
  bool gap = false;
  bool seen[4] = {};  // written, as it was, zero, junk
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    MemoryFileSystem cut;
    cut.WriteFile("C:\\f", before);
    cut.TrackDurability();
    Overwrite(cut, "C:\\f", after, false);
    cut.PowerCut(PowerCutKind::kSeeded, seed);
    const std::string left = *cut.ReadFile("C:\\f");
    ASSERT_TRUE(left.size() == before.size() || left.size() == after.size()) << left.size();
    EXPECT_EQ(left.substr(0, 4), "kept");
    bool earlierNotWritten = false;
    // Each sector is compared without those first 4 bytes. Its fate is 0 if it matches the
    // rewrite, 1 if it matches the old bytes (zeros past the old end, so a zero fifth sector
    // counts as 1), 2 if it is all zeros, and 3 otherwise.
    for (std::size_t start = 0; start < left.size(); start += kSector) {
      const std::string sector =
          left.substr(start + (start == 0 ? 4 : 0), kSector - (start == 0 ? 4 : 0));
      const std::string wrote = after.substr(start + (start == 0 ? 4 : 0), sector.size());
      const std::string had = start < before.size()
                                  ? before.substr(start + (start == 0 ? 4 : 0), sector.size())
                                  : std::string(sector.size(), '\0');
      const int fate = sector == wrote                              ? 0
                       : sector == had                              ? 1
                       : sector == std::string(sector.size(), '\0') ? 2
                                                                    : 3;
      seen[fate] = true;
      // gap records a written sector found after an earlier sector that was not written.
      if (fate == 0 && earlierNotWritten) gap = true;
      if (fate != 0) earlierNotWritten = true;
    }
  }
  // Across seeds 1 to 40, every fate must appear, and at least one cut must leave a gap.
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
  EXPECT_TRUE(gap) << "no seed wrote a later sector before an earlier one";
}

TEST(SharedCallSequence, TheNthCallOfEitherFakeFailsOnceOrFromThenOn) {
  SharedFakes clean;
  // A clean run gives the normal statuses, and the shared sequence counts exactly its 6 calls.
  const std::vector<Status> normal = RunMixedCalls(clean.registry, clean.files);
  ASSERT_EQ(clean.calls->Calls(), static_cast<int>(normal.size()));
  for (bool persistent : {false, true}) {
    for (std::size_t nth = 1; nth <= normal.size(); ++nth) {
      SCOPED_TRACE((persistent ? "from call " : "call ") + std::to_string(nth));
      SharedFakes fakes;
      fakes.calls->FailNth(static_cast<int>(nth), status::kAccessDenied, persistent);
      std::vector<Status> expected = normal;
      // The injected status replaces the result from call nth onward: only that call when failing
      // once, every later call when persistent. For nth = 2 failing once, only CreateFolder fails,
      // so C:\\A must not exist. A failed call changes nothing.
      for (std::size_t i = nth - 1; i < expected.size() && (i == nth - 1 || persistent); ++i) {
        expected[i] = status::kAccessDenied;
      }
      EXPECT_EQ(RunMixedCalls(fakes.registry, fakes.files), expected);
      EXPECT_EQ(fakes.files.FolderExists("C:\\A"), expected[1] == status::kOk);
    }
  }
}

TEST(SharedCallSequence, ACrashCountsTheChangesOfBothFakes) {
  SharedFakes fakes;
  fakes.registry.SetString(kKey, "Value", "x");
  // CrashAfter is set on the file system but counts registry changes too, through the shared
  // sequence.
  fakes.files.CrashAfter(3);
  RegKey key = 0;
  ASSERT_EQ(fakes.registry.CreateKey(kHkeyLocalMachine, kKey, key), status::kOk)
      << "opening an existing key changes nothing";
  // This is change 1; the copy is change 2 and the value deletion is change 3. The next call of
  // either fake throws, reads and CloseKey alike, while those three changes stay.
  EXPECT_EQ(fakes.registry.SetValueEx(key, "New", kRegSz, "n", 1), status::kOk);
  EXPECT_EQ(fakes.files.CopyFileNew("C:\\src", "C:\\copy"), status::kOk);
  EXPECT_EQ(fakes.registry.DeleteValue(key, "Value"), status::kOk) << "the third change is made";
  std::uint32_t attributes = 0;
  EXPECT_THROW(IgnoreResult(fakes.files.GetAttributes("C:\\src", attributes)), SimulatedCrash);
  EXPECT_THROW(IgnoreResult(fakes.registry.CloseKey(key)), SimulatedCrash);
  EXPECT_EQ(fakes.registry.GetString(kKey, "Value"), std::nullopt);
  EXPECT_EQ(fakes.registry.GetString(kKey, "New"), "n");
  EXPECT_TRUE(fakes.files.FileExists("C:\\copy"));

  SharedFakes creating;
  // Here the crash is set on the sequence itself. Creating a new key counts as the one change, so
  // the next call, a read, throws.
  creating.calls->CrashAfter(1);
  ASSERT_EQ(creating.registry.CreateKey(kHkeyLocalMachine, kKey, key), status::kOk);
  EXPECT_THROW(creating.files.CurrentFolder(), SimulatedCrash) << "a key made is a change";
  EXPECT_TRUE(creating.registry.KeyExists(kKey));
}

TEST(MemoryFiles, AFileOutlivingItsFileSystemOnlyFails) {
  std::unique_ptr<BinaryFile> file;
  {
    MemoryFileSystem files;
    files.WriteFile("C:\\x", "x");
    ASSERT_EQ(files.Open("C:\\x", OpenMode::kRead, file), status::kOk);
  }
  std::uint32_t length = 0;
  // A handle kept past its file system answers kInvalidHandle.
  EXPECT_EQ(file->Length(length), status::kInvalidHandle);
}

// Queued answers are used in order. A lone OK box gets kAnswerOk without one. A question with
// choices and nothing scripted throws UnscriptedMessageBox. Every box, including the one that
// threw, is recorded with its text, style and title.
TEST(ScriptedBoxes, AnswersInOrderAndRefusesUnscriptedQuestions) {
  ScriptedMessageBoxes boxes;
  boxes.QueueAnswer(mb::kAnswerNo);
  EXPECT_EQ(boxes.Show("Install?", mb::kYesNo, "Title"), mb::kAnswerNo);
  EXPECT_EQ(boxes.Show("Done", mb::kExclamationOk, "Title"), mb::kAnswerOk);
  EXPECT_THROW(boxes.Show("Disk full, continue?", mb::kExclamationYesNoCancel, "Disk Error"),
               UnscriptedMessageBox);
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[2].text, "Disk full, continue?");
  EXPECT_EQ(boxes.Shown()[2].style, mb::kExclamationYesNoCancel);
  EXPECT_EQ(boxes.Shown()[0].title, "Title");
}

TEST(ScriptedBoxes, ADefaultAnswerTakesEveryBoxNoQueuedAnswerIsLeftFor) {
  ScriptedMessageBoxes boxes;
  boxes.QueueAnswer(mb::kAnswerNo);
  std::vector<std::string> asked;
  // The default answers only boxes that come after the queue is empty; it even answers an OK box
  // with Yes. Clearing it with nullptr brings back the throw.
  boxes.SetDefaultAnswer([&asked](const ShownBox& box) {
    asked.push_back(box.text);
    return box.style == mb::kExclamationYesNoCancel ? mb::kAnswerCancel : mb::kAnswerYes;
  });
  EXPECT_EQ(boxes.Show("First?", mb::kYesNo, "T"), mb::kAnswerNo);
  EXPECT_EQ(boxes.Show("Disk full, continue?", mb::kExclamationYesNoCancel, "T"),
            mb::kAnswerCancel);
  EXPECT_EQ(boxes.Show("Done", mb::kOk, "T"), mb::kAnswerYes) << "even an OK box";
  EXPECT_EQ(asked, (std::vector<std::string>{"Disk full, continue?", "Done"}));
  boxes.SetDefaultAnswer(nullptr);
  EXPECT_THROW(boxes.Show("Again?", mb::kYesNo, "T"), UnscriptedMessageBox);
}

TEST(MemoryProcessTest, EndingTheProgramPassesEveryStandardHandler) {
  MemoryProcess process("/UNINSTALL");
  EXPECT_EQ(process.Arguments(), "/UNINSTALL");
  // StartProgram returns the set status but still records the path.
  process.SetStartResult(status::kFileNotFound);
  EXPECT_EQ(process.StartProgram("C:\\FS95\\fltsim95"), status::kFileNotFound);
  EXPECT_EQ(process.Started(), std::vector<std::string>{"C:\\FS95\\fltsim95"});
  bool swallowed = false;
  // ProgramEnded gets past a catch of std::exception, so it does not derive from it. The ended
  // flag and exit code are still recorded.
  EXPECT_THROW(
      {
        try {
          process.EndProgram(1603);
        } catch (const std::exception&) {
          swallowed = true;
        }
      },
      ProgramEnded);
  EXPECT_FALSE(swallowed);
  EXPECT_TRUE(process.Ended());
  EXPECT_EQ(process.ExitCode(), 1603u);
}

TEST(MemoryProcessTest, RemovalsAndInstanceClaimsAreRecorded) {
  MemoryProcess process;
  // A fresh process reports this path until SetProgramPath replaces it.
  EXPECT_EQ(process.ProgramPath(), "D:\\TOLMARIN.EXE");
  const std::string uninstaller = "C:\\FS95\\Durirezo\\Uninstall\\tolmarin.exe";
  process.SetProgramPath(uninstaller);
  EXPECT_EQ(process.ProgramPath(), uninstaller);
  // Every removal request is recorded, including one the set result makes fail.
  EXPECT_EQ(process.RemoveAfterExit("first"), status::kOk);
  process.SetRemoveResult(status::kAccessDenied);
  EXPECT_EQ(process.RemoveAfterExit("second"), status::kAccessDenied);
  EXPECT_EQ(process.RemovalRequests(), (std::vector<std::string>{"first", "second"}));

  // The first claim's answer is kept. After "another instance" makes it false, clearing that flag
  // still gives false, and both claims and the activation are counted.
  EXPECT_TRUE(process.ClaimSingleInstance());
  MemoryProcess second;
  second.SetOtherInstanceRunning(true);
  EXPECT_FALSE(second.ClaimSingleInstance());
  second.SetOtherInstanceRunning(false);
  EXPECT_FALSE(second.ClaimSingleInstance()) << "the first answer holds for the run";
  second.ActivateRunningInstance();
  EXPECT_EQ(second.ClaimCount(), 2);
  EXPECT_EQ(second.ActivateCount(), 1);
}

// Each event is recorded as text in arrival order, so whole sequences can be compared.
struct RecordedEvents : WindowEvents {
  std::vector<std::string> seen;
  void OnClick(ControlId control) override { seen.push_back("click " + std::to_string(control)); }
  void OnClose() override { seen.push_back("close"); }
  void OnEscape() override { seen.push_back("escape"); }
};

TEST(MemoryWindowingTest, PumpEventsPlaysWhatTheUserDoesAtTheNthCall) {
  MemoryWindowing windowing;
  RecordedEvents events;
  const WindowId window = windowing.CreateWindow(WindowLayout{}, events);
  ControlLayout button;
  button.kind = ControlKind::kButton;
  const ControlId control = windowing.AddControl(window, button);
  // Each action runs during the numbered PumpEvents call. Actions on the same call run in the
  // order registered, so escape comes before the click, and the first control gets id 0. Calls 1,
  // 3 and 5 add nothing.
  windowing.AtPumpEvents(4, [&] { windowing.CloseWindow(window); });
  windowing.AtPumpEvents(2, [&] { windowing.PressEscape(window); });
  windowing.AtPumpEvents(2, [&] { windowing.ClickControl(window, control); });
  std::vector<std::vector<std::string>> seenAfter;
  for (int call = 1; call <= 5; ++call) {
    windowing.PumpEvents();
    seenAfter.push_back(events.seen);
  }
  using Seen = std::vector<std::string>;
  EXPECT_EQ(seenAfter, (std::vector<Seen>{{},
                                          {"escape", "click 0"},
                                          {"escape", "click 0"},
                                          {"escape", "click 0", "close"},
                                          {"escape", "click 0", "close"}}));
  EXPECT_EQ(windowing.PumpCount(), 5);
  // After 5 pumps, call 5 is past, so scheduling for it throws std::logic_error.
  EXPECT_THROW(windowing.AtPumpEvents(5, [] {}), std::logic_error) << "that call is over";
}

TEST(MemoryWindowingTest, ADestroyedWindowCannotBeUsed) {
  MemoryWindowing windowing;
  RecordedEvents events;
  const WindowId window = windowing.CreateWindow(WindowLayout{}, events);
  // The destroyed window stays queryable with its destroyed flag set. Any further use throws,
  // destroying it again does not throw, and its id is not given out again.
  windowing.DestroyWindow(window);
  EXPECT_TRUE(windowing.Window(window).destroyed);
  EXPECT_THROW(windowing.SetCaption(window, "again"), std::logic_error);
  EXPECT_THROW(windowing.PressEscape(window), std::logic_error);
  windowing.DestroyWindow(window);
  EXPECT_NE(windowing.CreateWindow(WindowLayout{}, events), window);
}

TEST(FixedClockTest, ShortTextFollowsTheDateUnlessGiven) {
  // Date takes day, month, year. The short text is month/day/year without leading zeros, unless
  // fixed text is given; that text stays after Set while Today follows the new date.
  FixedClock clock(Date{15, 7, 2026});
  EXPECT_EQ(clock.ShortDateText(), "7/15/2026");
  clock.Set(Date{1, 12, 2026});
  EXPECT_EQ(clock.ShortDateText(), "12/1/2026");
  FixedClock given(Date{15, 7, 2026}, "15.07.2026");
  given.Set(Date{16, 7, 2026});
  EXPECT_EQ(given.ShortDateText(), "15.07.2026");
  EXPECT_EQ(given.Today().day, 16);
}

TEST(FixedClockTest, TheTickMovesOnlyWhenTold) {
  FixedClock clock;
  EXPECT_EQ(clock.Milliseconds(), 0u);
  EXPECT_EQ(clock.Milliseconds(), 0u);
  clock.Advance(250);
  EXPECT_EQ(clock.Milliseconds(), 250u);
  // AdvanceEachCall adds 100 after each read, so reads give 250 and then 350. That leaves the tick
  // at 450, and 450 + (0xFFFFFFFF − 450) gives 0xFFFFFFFF. The next 100 wraps modulo 2^32 to 99.
  clock.AdvanceEachCall(100);
  EXPECT_EQ(clock.Milliseconds(), 250u);
  EXPECT_EQ(clock.Milliseconds(), 350u);
  clock.Advance(0xFFFFFFFFu - 450u);
  EXPECT_EQ(clock.Milliseconds(), 0xFFFFFFFFu) << "wrapping as GetTickCount does";
  EXPECT_EQ(clock.Milliseconds(), 99u);
}

TEST(SeededRandomTest, TheSameSeedGivesTheSameNumbers) {
  auto draw = [](SeededRandom& random) {
    std::vector<std::uint64_t> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(random.Next());
    return numbers;
  };
  // The same seed gives the same four numbers, a different seed gives different ones, and SetSeed
  // restarts the sequence.
  SeededRandom first(42);
  SeededRandom second(42);
  SeededRandom other(43);
  const std::vector<std::uint64_t> numbers = draw(first);
  EXPECT_EQ(draw(second), numbers);
  EXPECT_NE(draw(other), numbers);
  first.SetSeed(42);
  EXPECT_EQ(draw(first), numbers);
}

}  // namespace
}  // namespace tolmarin::platform::memory
