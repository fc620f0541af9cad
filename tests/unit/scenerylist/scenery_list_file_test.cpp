/*
 * Tests reading, editing and writing a scenery list file through a fake platform whose memory file
 * system can be made to fail, crash or run out of space on chosen calls. Register and Unregister
 * read the file into a list and edit it. A separate WriteSceneryList puts the list back, so tests
 * that change the file call one of the two first and then the write. Each call returns a
 * ListOutcome: done, no file, refused with a ListRefusal that the ui layer words, or abandoned
 * after disk-error questions. The checks are that refused or failed runs leave the file byte for
 * byte, and that a crash leaves either the old list or the complete new one.
 */
#include "scenerylist/scenery_list_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_process.h"
#include "scenerylist/scenery_list_edit.h"
#include "scenerylist/scenery_list_format.h"
#include "support/expect_ok.h"
#include "support/fake_platform.h"
#include "ui/list_words.h"
#include "unit/scenerylist/raw_list.h"
#include "unit/scenerylist/sample_lists.h"
#include "work/file_step.h"

namespace tolmarin::scenerylist {
namespace {

using namespace testing;
using platform::memory::FsOp;
using platform::memory::ProgramEnded;
using platform::memory::SimulatedCrash;
namespace st = platform::status;
namespace mb = platform::mb;

const std::string kFolder = "C:\\FS95\\scenery";
const std::string kPath = kFolder + "\\world.vis";
const SceneryArea kOurs = Area(30, 1, "C:\\FS95\\Orvanne\\*.bgl", "Durirezo Orvanne V1.00");

// Each test gets a fresh fake platform. list and refusal start empty and are filled by the calls
// under test, and Boxes gives the message boxes the fake recorded.
class SceneryListFileTest : public ::testing::Test {
 protected:
  tolmarin::testing::FakePlatform fake;
  platform::Platform& platform = fake.platform;
  SceneryList list;
  ListRefusal refusal;

  // The fake file system keeps contents as strings, so the bytes are converted on the way in.
  void PutFile(const Bytes& bytes) { fake.files.WriteFile(kPath, AsString(bytes)); }
  std::optional<std::string> File(const std::string& path = kPath) const {
    return fake.files.ReadFile(path);
  }
  const std::vector<platform::memory::ShownBox>& Boxes() const { return fake.messageBoxes.Shown(); }
};

TEST_F(SceneryListFileTest, RegisterThenWritePutsTheEntryFirstAndLeavesNothingBeside) {
  const SceneryList old = RealisticList();
  PutFile(FileOf(old));
  // Taken before the edit, so the test can show that the write left no extra file beside the list.
  const auto pathsBefore = fake.files.AllPaths();

  // Register reads the file into list and puts the entry first, since no area there has its title.
  // Nothing is written yet.
  ASSERT_EQ(RegisterSceneryArea(platform, fake.diskErrors, kPath, list, kOurs, refusal),
            ListOutcome::kDone);
  ASSERT_EQ(WriteSceneryList(platform, fake.diskErrors, kPath, list, refusal), ListOutcome::kDone);

  SceneryList expected = old;
  // The expected file is built the same way from memory, so the write must match the formatter
  // byte for byte.
  ASSERT_TRUE(PutSceneryArea(expected, kOurs));
  const Bytes written = AsBytes(*File());
  EXPECT_EQ(written, FileOf(expected));
  // The write also stores the new length and section offsets back into list, and they must agree
  // with the header words of the file.
  EXPECT_EQ(list.fileLength, static_cast<std::int32_t>(written.size()));
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(list.sectionOffsets[n], WordAt(written, 2 * (n + 1)));
  EXPECT_EQ(fake.files.AllPaths(), pathsBefore);
  EXPECT_TRUE(Boxes().empty());
  // Every file the write opened has been closed again.
  EXPECT_EQ(fake.files.OpenFileCount(), 0);
}

// The list keeps its attributes; a list that is a link is not written
// through, and what it leads to stays as it was.
TEST_F(SceneryListFileTest, AWrittenListKeepsItsAttributesAndALinkIsRefused) {
  PutFile(FileOf(RealisticList()));
  const std::uint32_t attributes =
      platform::attr::kReadOnly | platform::attr::kHidden | platform::attr::kArchive;
  // With read-only among the bits, the write must still succeed and put the same attribute bits
  // back.
  tolmarin::testing::ExpectOk(fake.files.SetAttributes(kPath, attributes));
  ASSERT_EQ(RegisterSceneryArea(platform, fake.diskErrors, kPath, list, kOurs, refusal),
            ListOutcome::kDone);
  ASSERT_EQ(WriteSceneryList(platform, fake.diskErrors, kPath, list, refusal), ListOutcome::kDone);
  EXPECT_EQ(fake.files.Attributes(kPath), attributes);
  EXPECT_TRUE(Boxes().empty());

  // A second, separate fake, so the link case starts from a file system that holds only the
  // target.
  tolmarin::testing::FakePlatform linked;
  linked.files.WriteFile("C:\\Elsewhere\\list.vis", AsString(FileOf(RealisticList())));
  linked.files.MakeLink(kPath, "C:\\Elsewhere\\list.vis");
  SceneryList other = RealisticList();
  PutSceneryArea(other, kOurs);
  // The write gives up on the link, and the target keeps its old bytes.
  EXPECT_EQ(WriteSceneryList(linked.platform, linked.diskErrors, kPath, other, refusal),
            ListOutcome::kAbandoned);
  EXPECT_EQ(linked.files.ReadFile("C:\\Elsewhere\\list.vis"), AsString(FileOf(RealisticList())));
  // Only the target, the folders and the link itself exist, so the write left nothing beside
  // either one.
  EXPECT_EQ(linked.files.AllPaths(),
            (std::vector<std::string>{"C:\\Elsewhere", "C:\\Elsewhere\\list.vis", "C:\\FS95",
                                      "C:\\FS95\\scenery", kPath}));
}

TEST_F(SceneryListFileTest, UnregisterWithoutTheEntryWritesTheSameSectionsInTheFixedOrder) {
  // As the simulator might have left it: another order, stray tags, a stale
  // length and something in the header bytes we do not read.
  Bytes original = RawList()
                       .Order({4, 5, 1, 6, 2, 3})
                       .HeaderValue2(77)
                       .Section(1, Z("one"))
                       .Section(3, Cat({W(3), W(9), W(0)}))
                       .Section(4, Cat({{1, 10, 1},
                                        Z("C:\\A\\*.bgl"),
                                        Z("A"),
                                        {5, 1, 20, 2},
                                        Z("C:\\B\\*.bgl"),
                                        Z("B"),
                                        {0}}))
                       .Section(5, Cat({{1, 4}, W(1000), {5, 6}, Z("x"), Z("y"), {0}}))
                       .Section(6, Cat({{1}, Z("t"), {9, 0}}))
                       .Build();
  // Byte 0 is the low byte of the length word, so the stored length goes stale. Byte 20 lies in
  // the header run that the writer sets to zero again.
  original[0] = 0xEE;
  original[20] = 0x55;
  PutFile(original);
  SceneryList asRead;
  // The parse of the untouched file is the reference: the rewrite must give the same sections.
  ASSERT_TRUE(ParseSceneryList(original, asRead).ok);

  // The entry is absent, so Unregister leaves the list as read, and the write only lays it out
  // again.
  ASSERT_EQ(UnregisterSceneryArea(platform, fake.diskErrors, kPath, list, kOurs, refusal),
            ListOutcome::kDone);
  ASSERT_EQ(WriteSceneryList(platform, fake.diskErrors, kPath, list, refusal), ListOutcome::kDone);

  const Bytes written = AsBytes(*File());
  SceneryList reread;
  ASSERT_TRUE(ParseSceneryList(written, reread).ok);
  // The sections compare equal while the bytes differ. The new file has the order 1, 2, 3, 6, 4,
  // 5, a true length and zeroed header bytes.
  EXPECT_EQ(SectionsOf(reread), SectionsOf(asRead));
  ExpectOffsetsMatchBytes(written, reread);
}

TEST_F(SceneryListFileTest, UnregisterRemovesTheLastOfTwoEntriesInTheFile) {
  SceneryList old = RealisticList();
  // Our entry goes to slot 5, and a second area with the same title goes to slot 7, the last.
  old.areas[++old.areaCount] = kOurs;
  old.areas[++old.areaCount] = Area(1, 2, "later", "Later");
  old.areas[++old.areaCount] = Area(7, 7, "again", kOurs.title);
  PutFile(FileOf(old));

  ASSERT_EQ(UnregisterSceneryArea(platform, fake.diskErrors, kPath, list, kOurs, refusal),
            ListOutcome::kDone);
  ASSERT_EQ(WriteSceneryList(platform, fake.diskErrors, kPath, list, refusal), ListOutcome::kDone);

  SceneryList expected = old;
  // Removing the last match only drops slot 7, so lowering the count gives the expected file.
  --expected.areaCount;
  EXPECT_EQ(AsBytes(*File()), FileOf(expected));
}

TEST_F(SceneryListFileTest, WithoutAFileNothingIsReadAndTheWriteMakesThe43ByteList) {
  // The folder exists but the list does not, so both edits report kNoFile and leave list empty.
  fake.files.MakeFolders(kFolder);
  const auto pathsBefore = fake.files.AllPaths();
  EXPECT_EQ(RegisterSceneryArea(platform, fake.diskErrors, kPath, list, kOurs, refusal),
            ListOutcome::kNoFile);
  EXPECT_EQ(UnregisterSceneryArea(platform, fake.diskErrors, kPath, list, kOurs, refusal),
            ListOutcome::kNoFile);
  EXPECT_EQ(fake.files.AllPaths(), pathsBefore);
  EXPECT_EQ(list.areaCount, 0);

  // Writing the empty list creates the file.
  ASSERT_EQ(WriteSceneryList(platform, fake.diskErrors, kPath, list, refusal), ListOutcome::kDone);
  const Bytes written = AsBytes(*File());
  EXPECT_EQ(written, FileOf(SceneryList{}));
  EXPECT_EQ(written.size(), 43u);
  // Slot 0 is unused. Section 1 starts at 36 and its empty text ends at 37, where section 2
  // starts. Section 2 ends at 38, where section 3 starts. Section 3 holds a single zero word and
  // ends at 40. Then sections 6, 4 and 5 follow at 40, 41 and 42, one zero byte each, for 43 bytes
  // in all.
  EXPECT_EQ(list.sectionOffsets, (std::array<std::int32_t, 7>{0, 36, 37, 38, 41, 42, 40}));
  EXPECT_EQ(list.fileLength, 43);
}

// Files the program must refuse; each must stay exactly as it was.
struct BadFile {
  const char* what;
  Bytes bytes;
  // A piece of text that the worded refusal must contain.
  const char* reasonHolds;
};

std::vector<BadFile> BadFiles() {
  Bytes farOffset = FileOf(RealisticList());
  // Byte 12 is the low byte of section 5's offset word, at 2*(5+1).
  farOffset[12] = 0xFF;  // section 5
  const Bytes area = Cat({{1, 1, 2}, Z("p"), Z("t")});
  Bytes manyAreas;
  // 129 copies of the same area bytes, one more than this case expects the format to allow,
  // followed by a closing 0.
  for (int i = 0; i < 129; ++i) manyAreas.insert(manyAreas.end(), area.begin(), area.end());
  manyAreas.push_back(0);
  return {
      {"offset outside the file", farOffset, "offset of section 5"},
      {"text running past the end", RawList().Order({2, 3, 6, 4, 5, 1}).Section(1, {'x'}).Build(),
       "section 1 runs past"},
      {"five values", RawList().Section(3, Cat({W(1), W(2), W(3), W(4), W(5), W(0)})).Build(),
       "more than 4 values"},
      {"129 areas", RawList().Section(4, manyAreas).Build(), "more than 128"},
      {"longer than 65535 bytes", Cat({FileOf(RealisticList()), Bytes(70000, 0)}), "65535"},
      {"shorter than a header", Bytes(10, 1), "too short"},
  };
}

// The list's layer shows nothing: it gives the refusal, which the box that
// tells it names with the file and the reason.
void ExpectOneRefusalNaming(const std::vector<platform::memory::ShownBox>& shownByTheWork,
                            const ListRefusal& refusal, const char* reason) {
  // The edit itself must have shown no box. Showing is left to ui::ShowListRefusal, called here
  // with its own fresh set of boxes.
  EXPECT_TRUE(shownByTheWork.empty());
  EXPECT_EQ(refusal.path, kPath);
  platform::memory::ScriptedMessageBoxes boxes;
  ui::ShowListRefusal(boxes, 0, refusal);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].style, mb::kStopOk);
  EXPECT_NE(boxes.Shown()[0].text.find(kPath), std::string::npos) << boxes.Shown()[0].text;
  EXPECT_NE(boxes.Shown()[0].text.find(reason), std::string::npos) << boxes.Shown()[0].text;
}

TEST(SceneryListFileRefusal, BadFilesAreRefusedAndLeftByteForByte) {
  using Edit =
      std::function<ListOutcome(platform::System&, work::FailureQuestion&, const std::string&,
                                SceneryList&, const SceneryArea&, ListRefusal&)>;
  const std::vector<std::pair<const char*, Edit>> edits = {
      {"register", RegisterSceneryArea},
      {"unregister",
       [](platform::System& platform, work::FailureQuestion& question, const std::string& path,
          SceneryList& list, const SceneryArea& entry, ListRefusal& refusal) {
         return UnregisterSceneryArea(platform, question, path, list, entry, refusal);
       }}};
  for (const BadFile& bad : BadFiles()) {
    for (const auto& [name, edit] : edits) {
      SCOPED_TRACE(std::string(bad.what) + ", " + name);
      // A fresh fake for each case, so the boxes and files of one run do not carry over into the
      // next.
      tolmarin::testing::FakePlatform fake;
      fake.files.WriteFile(kPath, AsString(bad.bytes));
      const auto pathsBefore = fake.files.AllPaths();
      // The list starts filled, to show that a refused read does not overwrite it.
      SceneryList list = RealisticList();
      ListRefusal refusal;

      EXPECT_EQ(edit(fake.platform, fake.diskErrors, kPath, list, kOurs, refusal),
                ListOutcome::kRefused);
      ExpectOneRefusalNaming(fake.messageBoxes.Shown(), refusal, bad.reasonHolds);
      EXPECT_EQ(SectionsOf(list), SectionsOf(RealisticList()));
      EXPECT_EQ(fake.files.ReadFile(kPath), AsString(bad.bytes));
      EXPECT_EQ(fake.files.AllPaths(), pathsBefore);
    }
  }
}

TEST_F(SceneryListFileTest, AFullListTakesNoNewEntry) {
  SceneryList full;
  full.areaCount = kMaxAreas;
  for (int i = 1; i <= kMaxAreas; ++i) full.areas[i] = Area(1, 1, "p", "T" + std::to_string(i));
  // Every slot is in use and none has our title.
  const Bytes bytes = FileOf(full);
  PutFile(bytes);

  // Register needs a new slot and there is none, so it refuses. The list stays as read: still full
  // and without the entry.
  EXPECT_EQ(RegisterSceneryArea(platform, fake.diskErrors, kPath, list, kOurs, refusal),
            ListOutcome::kRefused);
  ExpectOneRefusalNaming(Boxes(), refusal, "128 scenery areas");
  EXPECT_EQ(list.areaCount, kMaxAreas);
  EXPECT_EQ(FindSceneryArea(list, kOurs), 0);
  EXPECT_EQ(File(), AsString(bytes));
}

TEST_F(SceneryListFileTest, AListThatCannotBeWrittenLeavesTheFileAlone) {
  const Bytes old = FileOf(RealisticList());
  PutFile(old);
  list = RealisticList();
  // The value 400 does not fit in a byte, so the write is refused and the file and its folder stay
  // as they were.
  list.areas[1].value1 = 400;
  const auto pathsBefore = fake.files.AllPaths();

  EXPECT_EQ(WriteSceneryList(platform, fake.diskErrors, kPath, list, refusal),
            ListOutcome::kRefused);
  ExpectOneRefusalNaming(Boxes(), refusal, "scenery area 1");
  EXPECT_EQ(File(), AsString(old));
  EXPECT_EQ(fake.files.AllPaths(), pathsBefore);
}

// A German user reads the whole refusal in German, the reason as much as
// the sentence around it, with the numbers of the file in place.
TEST_F(SceneryListFileTest, ARefusalIsWordedWholeInTheUsersLanguage) {
  constexpr int kGerman = 3;
  Bytes farOffset = FileOf(RealisticList());
  // With both bytes of the word at 12 set to 0xFF, section 5 gets the offset 65535, the number the
  // German text quotes.
  farOffset[12] = 0xFF;  // section 5
  farOffset[13] = 0xFF;
  PutFile(farOffset);
  EXPECT_EQ(ReadSceneryList(platform, fake.diskErrors, kPath, list, refusal),
            ListOutcome::kRefused);
  ui::ShowListRefusal(fake.messageBoxes, kGerman, refusal);

  list = RealisticList();
  // The value 256 is one more than a byte holds, and it is the reason the second box names.
  list.areas[2].value2 = 256;
  EXPECT_EQ(WriteSceneryList(platform, fake.diskErrors, kPath, list, refusal),
            ListOutcome::kRefused);
  ui::ShowListRefusal(fake.messageBoxes, kGerman, refusal);

  const std::string opening = "Die Szenerieliste " + kPath + " kann nicht verarbeitet werden: ";
  // The closing uses a bare \r as its line break.
  const std::string closing = ".\rDie Datei wurde nicht geändert.";
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text,
            opening + "Der Offset von Abschnitt 5 (65535) liegt außerhalb der Datei, die " +
                std::to_string(farOffset.size()) + " Bytes lang ist" + closing);
  EXPECT_EQ(Boxes()[1].text,
            opening + "Die zweite Zahl von Szeneriegebiet 2 ist 256 und passt nicht in ein Byte" +
                closing);
  EXPECT_EQ(Boxes()[1].title, "Szenerieliste");
  // The first refusal came from reading and the second from writing, and neither one changed the
  // file.
  EXPECT_EQ(File(), AsString(farOffset));
}

// What a write of the realistic list with our entry added, over the
// realistic list, left behind.
// The file the write left beside the list with a name ending in `suffix`.
std::optional<std::string> LeftBeside(const platform::memory::MemoryFileSystem& files,
                                      const std::string& suffix) {
  // rfind at position 0 is a prefix test for tolmarin- in the list's folder. The size check keeps
  // the subtraction below from wrapping around before compare runs. The first match in AllPaths
  // order is read.
  for (const std::string& path : files.AllPaths()) {
    if (path.rfind(kFolder + "\\tolmarin-", 0) == 0 && path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return files.ReadFile(path);
    }
  }
  return std::nullopt;
}

// Records what one write left behind: whether it gave up, the list, any .bak and .new files, the
// boxes shown, and how many file system calls the write made.
struct WriteRun {
  bool ended = false;
  std::optional<std::string> file;
  std::optional<std::string> backup;
  std::optional<std::string> newFile;
  std::vector<platform::memory::ShownBox> boxes;
  int calls = 0;
};

const Bytes& OldBytes() {
  // Built once and kept, so every run compares against the same bytes.
  static const Bytes bytes = FileOf(RealisticList());
  return bytes;
}

const Bytes& NewBytes() {
  static const Bytes bytes = [] {
    SceneryList list = RealisticList();
    PutSceneryArea(list, kOurs);
    return FileOf(list);
  }();
  return bytes;
}

// Each run builds its own fake holding the old list and lets prepare set faults or answers. It
// then writes the list with our entry added. Calls made during setup are subtracted, so calls
// counts only the write's own calls.
WriteRun RunWrite(const std::function<void(tolmarin::testing::FakePlatform&)>& prepare) {
  tolmarin::testing::FakePlatform fake;
  fake.files.WriteFile(kPath, AsString(OldBytes()));
  SceneryList list = RealisticList();
  PutSceneryArea(list, kOurs);
  prepare(fake);
  const int callsBefore = fake.files.CallCount(FsOp::kAny);
  WriteRun run;
  // Giving up on the list ends the program; the caller of the write does that.
  ListRefusal refusal;
  const ListOutcome outcome =
      WriteSceneryList(fake.platform, fake.diskErrors, kPath, list, refusal);
  // Abandoned means the program would stop; any other outcome must be kDone.
  run.ended = outcome == ListOutcome::kAbandoned;
  if (!run.ended) {
    EXPECT_EQ(outcome, ListOutcome::kDone);
  }
  run.calls = fake.files.CallCount(FsOp::kAny) - callsBefore;
  run.file = fake.files.ReadFile(kPath);
  run.backup = LeftBeside(fake.files, ".bak");
  run.newFile = LeftBeside(fake.files, ".new");
  run.boxes = fake.messageBoxes.Shown();
  return run;
}

TEST(SceneryListSafeWrite, AFailureAtAnyStepLeavesTheOldListWhole) {
  // A clean run gives the number of file system calls the write makes. Each fault below is placed
  // on each of those calls in turn.
  const int calls = RunWrite([](auto&) {}).calls;
  ASSERT_GE(calls, 5);
  struct Fault {
    const char* what;
    platform::Status error;
    // Whether the fault repeats on later calls or happens only once.
    bool persistent;
    // Answers queued for the boxes the write shows. The two disk-full cases differ only here.
    std::vector<int> answers;
  };
  const std::vector<Fault> faults = {
      {"access denied for good", st::kAccessDenied, true, {}},
      {"sharing violation once", st::kSharingViolation, false, {}},
      {"disk full, answered Cancel", st::kDiskFull, true, {mb::kAnswerCancel}},
      {"disk full, answered Yes", st::kDiskFull, true, {mb::kAnswerYes}},
      {"drive not ready", st::kNotReady, true, {}},
  };
  for (const Fault& fault : faults) {
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(fault.what) + ", file system call " + std::to_string(nth));
      const WriteRun run = RunWrite([&](tolmarin::testing::FakePlatform& fake) {
        fake.files.FailOn(FsOp::kAny, "", fault.error, nth, fault.persistent);
        for (int answer : fault.answers) fake.messageBoxes.QueueAnswer(answer);
      });
      // A run ends either abandoned with the old list whole or finished with the complete new
      // list. A half-written list fails both branches.
      if (run.ended) {
        EXPECT_EQ(run.file, AsString(OldBytes()));
      } else {
        EXPECT_EQ(run.file, AsString(NewBytes()));
      }
      // However many questions are asked, they stop at kMaxFileStepAttempts.
      EXPECT_LE(run.boxes.size(), static_cast<std::size_t>(work::kMaxFileStepAttempts));
      // A fault that happens only once must be retried through to a finished write, with no .new
      // file left over.
      if (!fault.persistent) {
        EXPECT_FALSE(run.ended) << "a failure that goes away is retried";
        EXPECT_FALSE(run.newFile.has_value());
      }
    }
  }
}

TEST(SceneryListSafeWrite, ACrashAnywhereLeavesTheOldOrTheCompleteNewList) {
  bool sawNew = false;
  // Crashes after 0, 1, 2 and more changing calls, until a run gets through with no crash. The
  // loop stops there, and 40 bounds it.
  for (int after = 0; after < 40; ++after) {
    SCOPED_TRACE("crash after " + std::to_string(after) + " changing calls");
    tolmarin::testing::FakePlatform fake;
    fake.files.WriteFile(kPath, AsString(OldBytes()));
    SceneryList list = RealisticList();
    PutSceneryArea(list, kOurs);
    fake.files.CrashAfter(after);
    bool crashed = false;
    try {
      ListRefusal refusal;
      WriteSceneryList(fake.platform, fake.diskErrors, kPath, list, refusal);
    } catch (const SimulatedCrash&) {
      crashed = true;
    }
    const auto file = fake.files.ReadFile(kPath);
    // Either the complete new list or the old one is allowed. sawNew shows that some run left the
    // new list.
    if (file == AsString(NewBytes())) {
      sawNew = true;
    } else {
      EXPECT_EQ(file, AsString(OldBytes()));
    }
    // A run with no crash passed every changing call, so later crash points would test nothing
    // new.
    if (!crashed) break;
    // A spare copy left beside the list is the old list, or the start of it
    // where the crash cut its copy short.
    const auto backup = LeftBeside(fake.files, ".bak");
    if (backup) {
      // A prefix compare: a backup cut short must still match the first bytes of the old list.
      EXPECT_EQ(AsString(OldBytes()).substr(0, backup->size()), *backup);
    }
  }
  EXPECT_TRUE(sawNew);
}

TEST(SceneryListSafeWrite, AFailingReplaceIsTriedAFewTimesThenTheProgramStops) {
  const WriteRun run = RunWrite([](tolmarin::testing::FakePlatform& fake) {
    // Every entry move fails from the first one on, so the replace is asked about
    // kMaxFileStepAttempts times and then given up.
    fake.files.FailOn(FsOp::kEntryMove, "", st::kAccessDenied, 1, true);
  });
  EXPECT_TRUE(run.ended);
  ASSERT_EQ(run.boxes.size(), static_cast<std::size_t>(work::kMaxFileStepAttempts));
  for (const auto& box : run.boxes) {
    EXPECT_EQ(box.text, "Path/File access error");
    EXPECT_EQ(box.style, mb::kExclamationOk);
    EXPECT_EQ(box.title, "Disk Error");
  }
  // Giving up leaves the old list in place with its backup beside it, but no .new file.
  EXPECT_EQ(run.file, AsString(OldBytes()));
  EXPECT_EQ(run.backup, AsString(OldBytes()));
  EXPECT_FALSE(run.newFile.has_value());
}

TEST(SceneryListSafeWrite, AFullDiskStopsAtOnceOnCancelWithNothingLeftBehind) {
  const WriteRun run = RunWrite([](tolmarin::testing::FakePlatform& fake) {
    // With only 10 free bytes on C:, there is too little room for the new list. Cancel on the one
    // disk-full question ends the write.
    fake.files.SetFreeBytes('C', 10);
    fake.messageBoxes.QueueAnswer(mb::kAnswerCancel);
  });
  EXPECT_TRUE(run.ended);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "Disk full, continue?");
  EXPECT_EQ(run.file, AsString(OldBytes()));
  // No backup or new file remains.
  EXPECT_FALSE(run.backup.has_value());
  EXPECT_FALSE(run.newFile.has_value());
}

TEST_F(SceneryListFileTest, AReadThatKeepsFailingIsAskedAboutAFewTimesThenStops) {
  PutFile(OldBytes());
  // Every open of the list fails, so the read is asked about kMaxFileStepAttempts times, gives up
  // and leaves list empty.
  fake.files.FailOn(FsOp::kOpen, kPath, st::kSharingViolation, 1, true);
  EXPECT_EQ(ReadSceneryList(platform, fake.diskErrors, kPath, list, refusal),
            ListOutcome::kAbandoned);
  EXPECT_EQ(Boxes().size(), static_cast<std::size_t>(work::kMaxFileStepAttempts));
  EXPECT_EQ(list.areaCount, 0);

  // A failure that clears up is simply retried.
  tolmarin::testing::FakePlatform again;
  again.files.WriteFile(kPath, AsString(OldBytes()));
  // Only the first read fails: one box is shown, and the retry reads the whole list.
  again.files.FailOn(FsOp::kRead, kPath, st::kAccessDenied, 1, false);
  SceneryList read;
  EXPECT_EQ(ReadSceneryList(again.platform, again.diskErrors, kPath, read, refusal),
            ListOutcome::kDone);
  EXPECT_EQ(again.messageBoxes.Shown().size(), 1u);
  EXPECT_EQ(SectionsOf(read), SectionsOf(RealisticList()));
}

}  // namespace
}  // namespace tolmarin::scenerylist
