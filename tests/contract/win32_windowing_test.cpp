// Real windows under Wine, on a private display with a window manager
// (wine-test-env --display): the event pump and its keys, what a destroyed
// window leaves behind, and another instance bringing a window to the
// front. The test program starts copies of itself for the other instance.
#include "platform/win32/win32_windowing.h"

#include <gtest/gtest.h>
#include <oleacc.h>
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
  void OnActivate(ControlId control) override {
    seen.push_back("activate " + std::to_string(control));
  }
  void OnMouseDown(ControlId control, int, int, double, double) override {
    seen.push_back("press " + std::to_string(control));
  }
  void OnDpiChanged() override { seen.push_back("dpi"); }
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
  // A picture box of 200 x 133 pixels, and areas in it.
  ControlId AddPicture(WindowId window) {
    ControlLayout box;
    box.kind = ControlKind::kPictureBox;
    box.width = 3000;
    box.height = 2000;
    return windowing.AddControl(window, box);
  }
  ControlId AddArea(WindowId window, ControlId picture, const char* caption, const Bounds& place,
                    int tabIndex) {
    ControlLayout image;
    image.kind = ControlKind::kImage;
    image.container = picture;
    image.caption = caption;
    image.left = place.left;
    image.top = place.top;
    image.width = place.width;
    image.height = place.height;
    image.tabIndex = tabIndex;
    image.builtinBitmap = TOLMARIN_BMP_TRASHCAN_ON;
    return windowing.AddControl(window, image);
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

// As in a dialog: Enter presses the focused button, and the default one
// when the focus is on no button.
TEST_F(Win32WindowingTest, EnterPressesTheFocusedButton) {
  const WindowId window = MakeWindow("enter");
  const ControlId byDefault = AddDefaultButton(window);
  ControlLayout other;
  other.kind = ControlKind::kButton;
  other.caption = "Other";
  other.top = 1000;
  other.width = 1800;
  other.height = 400;
  const ControlId second = windowing.AddControl(window, other);
  windowing.ShowWindow(window);
  windowing.PumpEvents();
  HWND hwnd = Handle("enter");
  events.seen.clear();
  SetFocus(FindWindowExW(hwnd, nullptr, L"BUTTON", L"Other"));
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
  PumpFor(100);
  SetFocus(hwnd);
  PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  PumpFor(100);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"click " + std::to_string(second),
                                                   "click " + std::to_string(byDefault)}));
  windowing.DestroyWindow(window);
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

// What a screen reader asks of a window, as it would ask it.
struct Spoken {
  std::wstring name;
  long role = 0;
  long state = 0;
};
Spoken Speak(HWND hwnd) {
  Spoken spoken;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    return spoken;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (object->get_accName(self, &name) == S_OK && name != nullptr) {
    spoken.name.assign(name, SysStringLen(name));
    SysFreeString(name);
  }
  VARIANT value;
  VariantInit(&value);
  if (object->get_accRole(self, &value) == S_OK && value.vt == VT_I4) spoken.role = value.lVal;
  VariantInit(&value);
  if (object->get_accState(self, &value) == S_OK && value.vt == VT_I4) spoken.state = value.lVal;
  object->Release();
  return spoken;
}

// Areas over a picture: the keyboard walks them in their Tab order, Space
// and Enter act on them, the mouse passes through them to the picture, and
// a screen reader hears named buttons, selected while their picture shows.
TEST_F(Win32WindowingTest, AreasTakeTheFocusTheKeysAndAScreenReadersQuestions) {
  const WindowId window = MakeWindow("areas");
  const ControlId picture = AddPicture(window);
  // Added against their order: the Tab order follows the places.
  const ControlId second = AddArea(window, picture, "Été – второй", {1500, 300, 600, 600}, 1);
  const ControlId first = AddArea(window, picture, "First", {300, 300, 600, 600}, 0);
  windowing.SetControlVisible(window, second, true);
  windowing.SetControlVisible(window, first, false);
  windowing.ShowWindow(window);
  PumpFor(200);
  HWND hwnd = Handle("areas");
  HWND firstArea = FindWindowExW(FindWindowExW(hwnd, nullptr, nullptr, nullptr), nullptr,
                                 L"TolmarinArea", L"First");
  HWND secondArea = FindWindowExW(GetParent(firstArea), nullptr, L"TolmarinArea", L"Été – второй");
  ASSERT_NE(firstArea, nullptr);
  ASSERT_NE(secondArea, nullptr);
  EXPECT_EQ(GetFocus(), firstArea) << "the first in the Tab order has the focus";

  events.seen.clear();
  PostMessageW(firstArea, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageW(firstArea, WM_KEYDOWN, VK_SPACE, 1 << 30);  // held: repeats act no more
  PostMessageW(firstArea, WM_KEYDOWN, VK_TAB, 0);
  PumpFor(100);
  EXPECT_EQ(GetFocus(), secondArea);
  PostMessageW(secondArea, WM_KEYDOWN, VK_RETURN, 0);
  PumpFor(100);
  RECT rect = {};
  GetWindowRect(firstArea, &rect);
  POINT inside = {rect.left + 5, rect.top + 5};
  ScreenToClient(GetParent(firstArea), &inside);
  PostMessageW(GetParent(firstArea), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  PostMessageW(GetParent(firstArea), WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
  PumpFor(100);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"activate " + std::to_string(first),
                                                   "activate " + std::to_string(second),
                                                   "press " + std::to_string(picture)}));
  EXPECT_EQ(SendMessageW(firstArea, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 5, rect.top + 5)),
            HTTRANSPARENT)
      << "the mouse finds the picture under the area";

  const Spoken firstSpoken = Speak(firstArea);
  const Spoken secondSpoken = Speak(secondArea);
  EXPECT_EQ(firstSpoken.name, L"First");
  EXPECT_EQ(secondSpoken.name, L"Été – второй");
  EXPECT_EQ(firstSpoken.role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(secondSpoken.role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(firstSpoken.state & STATE_SYSTEM_SELECTED, 0) << "its picture is hidden";
  EXPECT_NE(secondSpoken.state & STATE_SYSTEM_SELECTED, 0) << "its picture shows";
  EXPECT_NE(secondSpoken.state & STATE_SYSTEM_FOCUSED, 0);

  // A disabled area leaves the order and the focus moves on.
  windowing.SetControlEnabled(window, second, false);
  EXPECT_EQ(GetFocus(), firstArea);
  EXPECT_FALSE(IsWindowVisible(secondArea));
  windowing.DestroyWindow(window);
}

// A change of the text size is heard (Wine sends none itself: the message
// is sent as Windows would), and a new scale grows every window and area.
TEST_F(Win32WindowingTest, ADpiChangeIsHeardAndAScaleGrowsEverything) {
  const WindowId window = MakeWindow("dpi");
  AddArea(window, AddPicture(window), "area", {300, 150, 600, 450}, 0);
  windowing.SetWindowBounds(window, 1500, 1500, 4000, 3000);
  windowing.ShowWindow(window);
  PumpFor(100);
  HWND hwnd = Handle("dpi");
  HWND area = FindWindowExW(FindWindowExW(hwnd, nullptr, nullptr, nullptr), nullptr,
                            L"TolmarinArea", L"area");
  ASSERT_NE(area, nullptr);

  events.seen.clear();
  RECT suggested = {0, 0, 600, 450};
  SendMessageW(hwnd, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(events.seen, std::vector<std::string>{"dpi"});
  EXPECT_EQ(windowing.Screen().dotsPerInch, 144);

  windowing.SetScale(1.5);
  PumpFor(100);
  RECT outer = {};
  GetWindowRect(hwnd, &outer);
  EXPECT_EQ(outer.right - outer.left, 400);  // 4000 twips: 266.7 pixels of the layout
  EXPECT_EQ(outer.bottom - outer.top, 300);
  RECT inner = {};
  GetWindowRect(area, &inner);
  EXPECT_EQ(inner.right - inner.left, 60);
  EXPECT_EQ(inner.bottom - inner.top, 45);
  EXPECT_DOUBLE_EQ(windowing.Screen().width, GetSystemMetrics(SM_CXSCREEN) * 15 / 1.5);
  const Bounds bounds = windowing.WindowBounds(window);
  EXPECT_DOUBLE_EQ(bounds.width, 4000);
  windowing.DestroyWindow(window);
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
