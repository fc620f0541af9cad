// The Win32 translations the contract does not reach, under Wine: process,
// clock, windowing, the random numbers' fallback, and paths FindLink must
// not take for links.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_random.h"
#include "platform/win32/win32_windowing.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {
namespace {

TEST(Win32ProcessTest, ArgumentsLeaveOutTheProgramPathQuotedOrNot) {
  struct Case {
    const char* commandLine;
    const char* arguments;
  };
  for (const Case& c :
       {Case{"\"D:\\My Pkg\\tolmarin.exe\" /UNINSTALL", "/UNINSTALL"},
        Case{"D:\\tolmarin /INSTALLDIRD:\\", "/INSTALLDIRD:\\"}, Case{"tolmarin.exe", ""},
        Case{"\"tolmarin.exe\"", ""}, Case{"\"a b\"x  \t/a  b ", "/a  b "}}) {
    EXPECT_EQ(ArgumentsOf(c.commandLine), c.arguments) << c.commandLine;
  }
  EXPECT_EQ(Win32Process().Arguments(), "") << "ctest passes none";
}

TEST(Win32ProcessTest, StartingAMissingProgramFails) {
  RestrictDllSearch();
  Win32Process process;
  EXPECT_EQ(process.StartProgram("T:\\no-such-folder\\fltsim95"), status::kPathNotFound);
  EXPECT_EQ(process.StartProgram("T:\\fltsim95"), status::kFileNotFound);
}

TEST(Win32ClockTest, TodayMatchesTheSystemDate) {
  Win32Clock clock;
  Date today = clock.Today();
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(today.year, now.wYear);
  EXPECT_EQ(today.month, now.wMonth);
  std::string text = clock.ShortDateText();
  EXPECT_NE(text.find(std::to_string(now.wYear)), std::string::npos) << text;
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST(Win32ClockTest, MillisecondsFollowTheSystemTick) {
  Win32Clock clock;
  DWORD before = GetTickCount();
  std::uint32_t tick = clock.Milliseconds();
  EXPECT_LE(tick - before, 1000u);
  // The system's tick moves in steps of up to a few tens of milliseconds,
  // and a sleep may end a little early: only the direction is certain.
  Sleep(100);
  const std::uint32_t later = clock.Milliseconds();
  EXPECT_GT(later - tick, 0u);
  EXPECT_LE(later - tick, GetTickCount() - before);
}

TEST(Win32RandomTest, TheSystemGeneratorIsFoundAndTheFallbackStillNeverRepeats) {
  EXPECT_TRUE(Win32Random().FromSystemGenerator()) << "advapi32's SystemFunction036";
  Win32Random fallback(false);
  ASSERT_FALSE(fallback.FromSystemGenerator());
  // A secret comes from the system's generator or not at all.
  unsigned char secret[32] = {};
  EXPECT_NE(fallback.Secret(secret, sizeof secret), status::kOk);
  EXPECT_EQ(Win32Random().Secret(secret, sizeof secret), status::kOk);
  std::set<std::uint64_t> seen;
  std::uint64_t anySet = 0;
  std::uint64_t allSet = ~std::uint64_t{0};
  for (int i = 0; i < 1000; ++i) {
    std::uint64_t value = fallback.Next();
    seen.insert(value);
    anySet |= value;
    allSet &= value;
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(anySet, ~std::uint64_t{0});
  EXPECT_EQ(allSet, 0u);
}

// Under Wine FindLink compares a file's final path with its own: other
// spellings of the same place must not look like links.
TEST(Win32FindLinkTest, OtherSpellingsOfAPlainPathAreNoLinks) {
  Win32FileSystem files;
  const std::string folder = "T:\\find-link-" + std::to_string(GetCurrentProcessId());
  const std::string inner = folder + "\\Long Folder Name";
  const std::string file = inner + "\\Some File.txt";
  ASSERT_EQ(files.CreateFolder(folder), status::kOk);
  ASSERT_EQ(files.CreateFolder(inner), status::kOk);
  std::unique_ptr<BinaryFile> created;
  ASSERT_EQ(files.Open(file, OpenMode::kCreateNew, created), status::kOk);
  created.reset();
  char shortName[MAX_PATH];
  DWORD length = GetShortPathNameA(file.c_str(), shortName, sizeof shortName);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, sizeof shortName);

  for (const std::string& path :
       {file, std::string(shortName),
        std::string("t:\\FIND-LINK-") + std::to_string(GetCurrentProcessId()) +
            "\\LONG FOLDER NAME\\SOME FILE.TXT",
        folder + "\\.\\Long Folder Name\\..\\Long Folder Name\\Some File.txt",
        folder + "/Long Folder Name/Some File.txt", inner + "\\missing\\deeper"}) {
    std::string link = "untouched";
    EXPECT_EQ(files.FindLink(path, link), status::kOk) << path;
    EXPECT_EQ(link, "") << path;
  }
  EXPECT_EQ(files.DeleteFile(file), status::kOk);
  EXPECT_EQ(files.RemoveFolder(inner), status::kOk);
  EXPECT_EQ(files.RemoveFolder(folder), status::kOk);
}

// A stamp reads as GetFileInformationByHandle gives it, which logs written
// by earlier builds hold: an installed file must still be recognised.
TEST(Win32StampTest, AStampIsWhatGetFileInformationByHandleGives) {
  Win32FileSystem files;
  const std::string file = "T:\\stamp-" + std::to_string(GetCurrentProcessId()) + ".bgl";
  std::unique_ptr<BinaryFile> created;
  ASSERT_EQ(files.Open(file, OpenMode::kCreateNew, created), status::kOk);
  const std::string bytes(70000, 'x');
  std::uint32_t written = 0;
  ASSERT_EQ(created->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), written),
            status::kOk);
  created.reset();
  std::unique_ptr<FileEntry> entry;
  ASSERT_EQ(files.OpenEntry(file, entry), status::kOk);
  FileStamp stamp;
  ASSERT_EQ(entry->Stamp(stamp), status::kOk);
  entry.reset();

  const HANDLE handle =
      CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  BY_HANDLE_FILE_INFORMATION info{};
  ASSERT_TRUE(GetFileInformationByHandle(handle, &info));
  CloseHandle(handle);
  EXPECT_EQ(stamp.size, (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  EXPECT_EQ(stamp.lastWrite, (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                 info.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(stamp.size, bytes.size());
  EXPECT_EQ(files.DeleteFile(file), status::kOk);
}

TEST(Win32WindowingTest, AWindowTheSystemRefusesIsAnError) {
  // wine-run gives no display unless asked, and without one no window can
  // be made.
  Win32Windowing windowing(GetModuleHandleW(nullptr));
  WindowEvents events;
  WindowLayout layout;
  layout.caption = "refused";
  try {
    windowing.CreateWindow(layout, events);
    GTEST_SKIP() << "a display is there: the window was made";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("CreateWindowExW failed with error"),
              std::string::npos)
        << failure.what();
  }
  EXPECT_THROW(windowing.SetCaption(0, "x"), std::logic_error) << "no id stands for it";
}

}  // namespace
}  // namespace tolmarin::platform::win32
