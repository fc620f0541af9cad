#include "copy/progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "copy/copy_file_list.h"
#include "copy/file_lists.h"
#include "log/unfinished_work.h"
#include "platform/memory/fixed_clock.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/scripted_message_boxes.h"
#include "ui/disk_error_question.h"
#include "unit/install/install_fixture.h"

namespace tolmarin::install {
namespace {

TEST(ProgressPercent, SinglePrecisionWithTiesToEven) {
  struct Case {
    std::int16_t total, copied, percent;
  };
  // 200 / 3 is 1.4999... in double precision but exactly 1.5 in single.
  for (const Case& c :
       {Case{200, 1, 0}, Case{200, 2, 1}, Case{200, 3, 2}, Case{200, 5, 2}, Case{200, 7, 4},
        Case{200, 199, 100}, Case{200, 200, 100}, Case{3, 2, 67}, Case{8, 3, 38},
        // A season list longer than the winter list passes 100.
        Case{3, 4, 133},
        // Nothing counted: shown as done instead of dividing by zero.
        Case{0, 1, 100}, Case{0, 7, 100},
        // Past the 16-bit range: held at its end.
        Case{1, 400, 32767}}) {
    EXPECT_EQ(copy::ProgressPercent(c.total, c.copied), c.percent) << c.total << "/" << c.copied;
  }
}

TEST(UpdateFilesCopied, CountsTheFileAndGivesTheTitleText) {
  app::ProgramState state;
  state.TotalFiles = 200;
  EXPECT_EQ(Update_files_copied(state), " 0%");
  EXPECT_EQ(Update_files_copied(state), " 1%");
  EXPECT_EQ(Update_files_copied(state), " 2%");
  EXPECT_EQ(state.CopiedFiles, 3);
  state.CopiedFiles = 199;
  EXPECT_EQ(Update_files_copied(state), " 100%");
}

// The titles a person sees: no more often than every 30 ms, but always the
// last one and those of files large enough to be waited for.
TEST(ProgressTitle, ShowsAsOftenAsAPersonCanReadAndAlwaysWhatIsWaitedFor) {
  struct Recorder : work::NothingShown {
    void ShowCopying(const std::string& name, std::int16_t) override { shown.push_back(name); }
    std::vector<std::string> shown;
  };
  struct Case {
    const char* what;
    std::uint32_t msPerFile;
    std::vector<bool> always;  // one per file
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"slow files: every title", 40, {false, false, false}, {"0", "1", "2"}},
      {"fast files: the first, every third, and the forced ones",
       10,
       {false, false, false, false, true, false, false, true},
       {"0", "3", "4", "7"}},
      {"at once: only the first and the forced", 0, {false, false, true, false}, {"0", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder window;
    platform::memory::FixedClock clock;
    copy::ProgressTitle title(window, clock);
    for (std::size_t i = 0; i < c.always.size(); ++i) {
      title.Show(std::to_string(i), 0, c.always[i]);
      clock.Advance(c.msPerFile);
    }
    EXPECT_EQ(window.shown, c.shown);
  }
}

// A file is waited for when the copy's speed so far says it takes 30 ms or
// more; until that speed is known, when it is 256 KiB or more.
TEST(ProgressTitle, AFileIsWaitedForByTheCopysSpeedOnceKnownAndByItsSizeBefore) {
  struct Case {
    const char* what;
    std::uint32_t elapsedMs;
    std::uint64_t bytesSoFar;
    std::uint64_t bytes;
    bool waitedFor;
  };
  constexpr std::uint64_t kMB = 1000 * 1000;
  const Case cases[] = {
      {"speed unknown: a file of 256 KiB", 0, 0, copy::kAlwaysTitledBytes, true},
      {"speed unknown: one byte less", 0, 0, copy::kAlwaysTitledBytes - 1, false},
      {"too little timed yet", copy::kSpeedKnownAfterMs - 1, 50 * kMB, 1 * kMB, true},
      {"nothing copied yet, though time passed (a question was answered)", 500, 0, 1024, false},
      {"fast disk: 1 MB at 100 MB/s takes 10 ms", 100, 10 * kMB, 1 * kMB, false},
      {"fast disk: 3 MB at 100 MB/s takes 30 ms", 100, 10 * kMB, 3 * kMB, true},
      {"slow medium: 30 KB at 1 KB/ms", 100, 100 * 1000, 30 * 1000, true},
      {"slow medium: 29 KB at 1 KB/ms", 100, 100 * 1000, 29 * 1000, false},
      {"a huge file never overflows into a small one", 100, 1, UINT64_MAX / 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    work::NothingShown window;
    platform::memory::FixedClock clock;
    clock.Advance(12345);  // the copy does not start at tick 0
    copy::ProgressTitle title(window, clock);
    clock.Advance(c.elapsedMs);
    EXPECT_EQ(title.TakesLong(c.bytes, c.bytesSoFar), c.waitedFor);
  }
}

// In a real copy the large file and the last of each list are named.
TEST(CopyFileList, NamesTheLargeFileAndTheLastOfTheList) {
  testing::PackageWorld w;
  w.fake.files.WriteFile("D:\\Pkg\\SCENERY\\BIG.BGL", std::string(copy::kAlwaysTitledBytes, 'b'));
  w.Start();
  struct Recorder : work::NothingShown {
    void ShowCopying(const std::string& name, std::int16_t) override { shown.push_back(name); }
    std::vector<std::string> shown;
  } window;
  // Nothing moves the clock: only what must be shown is.
  const lang::Wording words = w.app.Words();
  copy::CommandRun command{w.fake.platform, window, w.fake.diskErrors, words.Language()};
  std::unique_ptr<log::LoggedWork> work;
  log::UnfinishedWork unfinished;
  ASSERT_EQ(log::BeginInstall(w.fake.platform, {0, "C:\\FS95\\Orvanne", "C:\\FS95", "D:\\Pkg\\"},
                              work, unfinished),
            platform::status::kOk);
  w.fake.files.MakeFolders("C:\\FS95\\Orvanne\\SCENERY");
  copy::CopyRun run(command, w.app.state, *work);
  RebuildFileLists(w.fake.files, w.app.state);
  ASSERT_TRUE(copy::CopyFileList(run, w.app.state.FileLists[5], "D:\\Pkg\\SCENERY\\",
                                 "C:\\FS95\\Orvanne\\SCENERY\\")
                  .completed);
  ASSERT_EQ(w.app.state.FileLists[5],
            (std::vector<std::string>{"", "APT.BGL", "BIG.BGL", "ORV.BGL"}));
  ASSERT_EQ(window.shown.size(), 3u);
  EXPECT_EQ(window.shown[0], "APT.BGL") << "the first title";
  EXPECT_EQ(window.shown[1], "BIG.BGL") << "a file to wait for";
  EXPECT_EQ(window.shown[2], "ORV.BGL") << "the last";
}

// A file that fails is named while the Disk Error about it is shown, even
// when its title came too soon after the one before.
TEST(CopyFileList, NamesTheFileADiskErrorIsAbout) {
  struct Recorder : work::NothingShown {
    void ShowCopying(const std::string& name, std::int16_t) override { shown.push_back(name); }
    std::vector<std::string> shown;
  } window;
  struct TitleNotingBoxes : platform::memory::ScriptedMessageBoxes {
    int Show(const std::string& text, int style, const std::string& title) override {
      titles.push_back(shown->empty() ? std::string() : shown->back());
      return ScriptedMessageBoxes::Show(text, style, title);
    }
    const std::vector<std::string>* shown = nullptr;
    std::vector<std::string> titles;  // the window's, as each box showed
  } boxes;
  boxes.shown = &window.shown;
  testing::PackageWorld w;
  w.fake.files.WriteFile("D:\\Pkg\\SCENERY\\MID.BGL", "mid");
  w.Start();
  platform::Platform platform{w.fake.registry,  w.fake.files, w.fake.process, boxes,
                              w.fake.windowing, w.fake.clock, w.fake.random};
  const lang::Wording words = w.app.Words();
  ui::DiskErrorQuestion diskErrors(boxes);
  copy::CommandRun command{platform, window, diskErrors, words.Language()};
  std::unique_ptr<log::LoggedWork> work;
  log::UnfinishedWork unfinished;
  ASSERT_EQ(log::BeginInstall(platform, {0, "C:\\FS95\\Orvanne", "C:\\FS95", "D:\\Pkg\\"}, work,
                              unfinished),
            platform::status::kOk);
  w.fake.files.MakeFolders("C:\\FS95\\Orvanne\\SCENERY");
  copy::CopyRun run(command, w.app.state, *work);
  RebuildFileLists(w.fake.files, w.app.state);
  ASSERT_EQ(w.app.state.FileLists[5],
            (std::vector<std::string>{"", "APT.BGL", "MID.BGL", "ORV.BGL"}));
  w.fake.files.FailOn(platform::memory::FsOp::kCreateNew, "*\\MID.BGL",
                      platform::status::kAccessDenied, 1);
  boxes.QueueAnswer(platform::mb::kAnswerOk);  // the Disk Error: try again
  ASSERT_TRUE(copy::CopyFileList(run, w.app.state.FileLists[5], "D:\\Pkg\\SCENERY\\",
                                 "C:\\FS95\\Orvanne\\SCENERY\\")
                  .completed);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].title, "Disk Error");
  EXPECT_EQ(boxes.titles[0], "MID.BGL");
}

class FileListsTest : public testing::InstallFixture {};

TEST_F(FileListsTest, PlainFilesOnlyFromSlotOneAndACountThatSurvivesARebuild) {
  fake.files.MakeFolders("D:\\Pkg\\SCENERY\\SUB");
  fake.files.WriteFile("D:\\Pkg\\SCENERY\\HIDDEN.BGL", "x", platform::attr::kHidden);
  fake.files.WriteFile("D:\\Pkg\\MOD\\SYSTEM.STN", "x", platform::attr::kSystem);
  fake.files.WriteFile("D:\\Pkg\\MOD\\RO.STN", "x", platform::attr::kReadOnly);
  app.state.SourceFolder = "D:\\Pkg\\";
  RebuildFileLists(fake.files, app.state);
  RebuildFileLists(fake.files, app.state);

  EXPECT_EQ(app.state.FileLists[5], (std::vector<std::string>{"", "APT.BGL", "ORV.BGL"}));
  EXPECT_EQ(app.state.FileLists[7],
            (std::vector<std::string>{"", "ORV1.STN", "ORV2.STN", "RO.STN"}));
  EXPECT_EQ(app.state.FileLists[2].size(), 5u);
  // The winter list counts for the season; spring, summer and fall do not.
  EXPECT_EQ(app.state.TotalFiles, 3 + 2 + 2 + 3 + 1 + 1 + 1 + 1);
  app.state.CopiedFiles = static_cast<std::int16_t>(app.state.TotalFiles - 1);
  EXPECT_EQ(Update_files_copied(app.state), " 100%");
}

}  // namespace
}  // namespace tolmarin::install
