// The Win32 process, clock and windowing translations, under Wine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_windowing.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {
namespace {

TEST(Win32ProcessTest, ArgumentsLeaveOutTheProgramPathQuotedOrNot) {
  struct Case {
    const char* commandLine;
    const char* arguments;
  };
  for (const Case& c : {Case{"\"D:\\My Pkg\\tolmarin.exe\" /UNINSTALL", "/UNINSTALL"},
                        Case{"D:\\tolmarin /INSTALLDIRD:\\", "/INSTALLDIRD:\\"},
                        Case{"tolmarin.exe", ""},
                        Case{"\"tolmarin.exe\"", ""},
                        Case{"\"a b\"x  \t/a  b ", "/a  b "}}) {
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

TEST(Win32WindowingTest, AWindowTheSystemRefusesIsAnError) {
  // wine-run gives no display unless asked, and without one no window can
  // be made.
  Win32Windowing windowing(GetModuleHandleA(nullptr));
  WindowEvents events;
  WindowLayout layout;
  layout.caption = "refused";
  try {
    windowing.CreateWindow(layout, events);
    GTEST_SKIP() << "a display is there: the window was made";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("CreateWindowExA failed with error"),
              std::string::npos)
        << failure.what();
  }
  EXPECT_THROW(windowing.SetCaption(0, "x"), std::logic_error) << "no id stands for it";
}

}  // namespace
}  // namespace tolmarin::platform::win32
