// Real windows under Wine, on a private display with a window manager
// (wine-test-env --display): the event pump and its keys, what a destroyed
// window leaves behind, and another instance bringing a window to the
// front. The test program starts copies of itself for the other instance.
#include "platform/win32/win32_windowing.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/windows_api.h"
#include "resources/resource_ids.h"

namespace tolmarin::platform::win32 {
namespace {

struct Recorder : WindowEvents {
  std::vector<std::string> seen;
  std::function<void()> onEscape;

  void OnClick(ControlId control) override { seen.push_back("click " + std::to_string(control)); }
  void OnClose() override { seen.push_back("close"); }
  void OnEscape() override {
    seen.push_back("escape");
    if (onEscape) onEscape();
  }
};

class Win32WindowingTest : public ::testing::Test {
 protected:
  // Captions name this process: FindWindowW must not find another's.
  WindowId MakeWindow(const std::string& name) {
    WindowLayout layout;
    layout.caption = Caption(name);
    layout.clientWidth = 4000;
    layout.clientHeight = 3000;
    return windowing.CreateWindow(layout, events);
  }
  static std::string Caption(const std::string& name) {
    return name + " " + std::to_string(GetCurrentProcessId());
  }
  static HWND Handle(const std::string& name) {
    return FindWindowW(kWindowClass, WideText(Caption(name)).c_str());
  }
  ControlId AddDefaultButton(WindowId window) {
    ControlLayout button;
    button.kind = ControlKind::kButton;
    button.caption = "Default button";
    button.left = 300;
    button.top = 300;
    button.width = 1800;
    button.height = 400;
    button.isDefault = true;
    return windowing.AddControl(window, button);
  }
  // Starts a second instance of this program, which asks for this one's
  // window, and handles this one's messages meanwhile, as a running
  // program does.
  DWORD RunOtherInstance() {
    const std::string program = Win32Process().ProgramPath();
    std::wstring commandLine = L"\"" + WideText(program) + L"\" --activate";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(WideText(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started)) {
      return GetLastError();
    }
    while (MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, 30'000, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
      windowing.PumpEvents();
    }
    DWORD code = 1;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
  }
  // Lets the window manager and the other process's messages arrive.
  void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    do {
      windowing.PumpEvents();
      Sleep(10);
    } while (GetTickCount() - start < milliseconds);
  }

  Win32Windowing windowing{GetModuleHandleW(nullptr)};
  Recorder events;
};

TEST_F(Win32WindowingTest, PumpEventsHandlesWhatIsWaitingAndReturns) {
  struct Case {
    const char* what;
    std::function<void(HWND window, HWND button)> user;
    std::vector<std::string> seen;
  };
  const std::vector<Case> cases = {
      {"nothing", [](HWND, HWND) {}, {}},
      {"Esc",
       [](HWND window, HWND) { PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0); },
       {"escape"}},
      {"Esc with a button focused",
       [](HWND, HWND button) {
         SetFocus(button);
         PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
       },
       {"escape"}},
      {"Enter",
       [](HWND window, HWND) { PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0); },
       {"click 0"}},
      {"close box",
       [](HWND window, HWND) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); },
       {"close"}},
      {"click on a button",
       [](HWND, HWND button) { PostMessageW(button, BM_CLICK, 0, 0); },
       {"click 0"}},
  };
  for (const Case& c : cases) {
    const WindowId window = MakeWindow("pump");
    AddDefaultButton(window);
    windowing.ShowWindow(window);
    windowing.PumpEvents();
    HWND hwnd = Handle("pump");
    ASSERT_NE(hwnd, nullptr);
    events.seen.clear();
    c.user(hwnd, FindWindowExW(hwnd, nullptr, L"BUTTON", nullptr));
    windowing.PumpEvents();
    EXPECT_EQ(events.seen, c.seen) << c.what;
    MSG left;
    EXPECT_FALSE(PeekMessageW(&left, nullptr, 0, 0, PM_NOREMOVE) && left.message != WM_PAINT &&
                 left.message != WM_TIMER)
        << c.what << ": message " << left.message << " left waiting";
    windowing.DestroyWindow(window);
  }
}

TEST_F(Win32WindowingTest, ADestroyedWindowIsGoneForGood) {
  const WindowId window = MakeWindow("destroyed");
  AddDefaultButton(window);
  windowing.ShowWindow(window);
  windowing.PumpEvents();
  // As a window whose Esc closes it would: destroyed by its own handler.
  events.onEscape = [&] { windowing.DestroyWindow(window); };
  PostMessageW(Handle("destroyed"), WM_KEYDOWN, VK_ESCAPE, 0);
  windowing.PumpEvents();
  EXPECT_EQ(events.seen, std::vector<std::string>{"escape"});
  EXPECT_EQ(Handle("destroyed"), nullptr);
  EXPECT_THROW(windowing.SetCaption(window, "again"), std::logic_error);
  EXPECT_THROW(windowing.AddControl(window, ControlLayout{}), std::logic_error);
  windowing.DestroyWindow(window);  // twice does no harm
  EXPECT_NE(MakeWindow("next"), window) << "an id is never handed out twice";
}

SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PagefileUsage;
}

// GetGuiResources is a stub under Wine; the credits bitmap (361x446, about
// 630 KB as the screen's bitmap) shows in the process's memory instead.
TEST_F(Win32WindowingTest, DestroyingAWindowFreesItsPictures) {
  ControlLayout credits;
  credits.kind = ControlKind::kPictureBox;
  credits.width = 5475;
  credits.height = 6750;
  credits.builtinBitmap = TOLMARIN_BMP_CREDITS;
  ControlLayout label;
  label.kind = ControlKind::kLabel;
  label.container = 0;
  label.caption = "credits";
  label.font.face = "Arial";
  label.font.points = 12;
  auto showCredits = [&] {
    const WindowId window = MakeWindow("credits");
    windowing.AddControl(window, credits);
    windowing.AddControl(window, label);
    windowing.ShowWindow(window);
    windowing.PumpEvents();
    windowing.DestroyWindow(window);
    windowing.PumpEvents();
  };
  for (int i = 0; i < 10; ++i) showCredits();  // the system's and the allocator's own first use
  const SIZE_T before = PrivateBytes();
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 100; ++i) showCredits();
  const SIZE_T after = PrivateBytes();
  EXPECT_LT(after, before + 16 * 1024 * 1024)
      << "private memory grew from " << before / 1024 << " KB to " << after / 1024 << " KB";
}

HWND ForeignWindow() {
  // The user's other program: a window of another class.
  HWND other = CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               200, 200, 300, 200, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  return other;
}

TEST_F(Win32WindowingTest, AnotherInstanceBringsTheWindowToTheFront) {
  struct Case {
    const char* what;
    bool minimized;
    bool modalOpen;  // the front window is then the modal one
  };
  for (const Case& c :
       {Case{"behind another program", false, false}, Case{"minimized", true, false},
        Case{"with a modal window open", false, true}}) {
    const WindowId main = MakeWindow("main");
    windowing.ShowWindow(main);
    HWND mainHwnd = Handle("main");
    WindowId modal = -1;
    HWND expected = mainHwnd;
    if (c.modalOpen) {
      modal = MakeWindow("modal");
      windowing.ShowWindow(modal);
      EnableWindow(mainHwnd, FALSE);  // as ShowModal does
      // Even when the disabled window lies on top, the modal one is the front.
      SetWindowPos(mainHwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      expected = Handle("modal");
    }
    if (c.minimized) ::ShowWindow(mainHwnd, SW_MINIMIZE);
    HWND other = ForeignWindow();
    PumpFor(300);
    ASSERT_EQ(GetForegroundWindow(), other) << c.what;

    Win32Process().ActivateRunningInstance();
    PumpFor(300);
    EXPECT_EQ(GetForegroundWindow(), other) << c.what << ": our own window is no other instance";

    EXPECT_EQ(RunOtherInstance(), 0u) << c.what;
    for (int waited = 0; waited < 50 && GetForegroundWindow() != expected; ++waited) PumpFor(100);
    EXPECT_EQ(GetForegroundWindow(), expected) << c.what;
    EXPECT_FALSE(IsIconic(mainHwnd)) << c.what;

    ::DestroyWindow(other);
    if (modal >= 0) windowing.DestroyWindow(modal);
    windowing.DestroyWindow(main);
    PumpFor(100);
  }
}

}  // namespace
}  // namespace tolmarin::platform::win32

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--activate") == 0) {
    tolmarin::platform::win32::Win32Process().ActivateRunningInstance();
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
