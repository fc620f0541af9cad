// Windows without pixels: every window and control as plain data, with
// drivers that let a test press, move and close the way a user would.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/windowing.h"

namespace tolmarin::platform::memory {

struct MemoryControl {
  ControlLayout layout;  // left, top, width and height kept up to date
  bool visible = true;
  bool enabled = true;
  std::string picturePath;         // last bitmap loaded from a file
  std::vector<std::string> items;  // drive and folder lists
  int selected = -1;
};

struct MemoryWindow {
  WindowLayout layout;
  WindowEvents* events = nullptr;
  std::string caption;
  Bounds bounds;
  bool visible = false;
  bool modal = false;
  bool destroyed = false;
  int pointer = kDefaultPointer;
  ControlId focus = kNoControl;
  std::vector<MemoryControl> controls;  // indexed by ControlId
};

// What a screen reader finds of a control that takes the focus.
struct AccessibleControl {
  std::string name;
  bool selected = false;  // an area whose picture shows
  bool focused = false;

  bool operator==(const AccessibleControl&) const = default;
};

class MemoryWindowing : public Windowing {
 public:
  // Bitmaps are read through `files` (their size comes from the BMP header).
  explicit MemoryWindowing(FileSystem* files = nullptr);

  WindowId CreateWindow(const WindowLayout& layout, WindowEvents& events) override;
  ControlId AddControl(WindowId window, const ControlLayout& layout) override;
  void DestroyWindow(WindowId window) override;
  void SetCaption(WindowId window, const std::string& caption) override;
  void SetWindowBounds(WindowId window, double left, double top, double width,
                       double height) override;
  Bounds WindowBounds(WindowId window) override;
  void ShowWindow(WindowId window) override;
  void ShowModal(WindowId window) override;
  void HideWindow(WindowId window) override;
  void SetPointer(WindowId window, int pointer) override;
  void SetControlBounds(WindowId window, ControlId control, double left, double top, double width,
                        double height) override;
  void SetControlVisible(WindowId window, ControlId control, bool visible) override;
  void SetControlEnabled(WindowId window, ControlId control, bool enabled) override;
  void SetControlCaption(WindowId window, ControlId control, const std::string& caption) override;
  bool LoadPicture(WindowId window, ControlId control, const std::string& path, double& width,
                   double& height) override;
  void SetListItems(WindowId window, ControlId control, const std::vector<std::string>& items,
                    int selected) override;
  int ListSelection(WindowId window, ControlId control) override;
  // The screen as set, measured at the scale set.
  ScreenMetrics Screen() override;
  void SetScale(double scale) override { scale_ = scale; }
  void RunEventLoop() override {}
  // Runs the actions queued for this call, in the order they were queued.
  void PumpEvents() override;

  // --- Test set-up and drivers ---
  // The screen at scale 1 (a 1024 x 768 screen at 96 dots per inch unless
  // told).
  void SetScreen(const ScreenMetrics& screen) { screen_ = screen; }
  double Scale() const { return scale_; }
  // The user changes the text size: every window shown hears of it.
  void ChangeDpi(double dotsPerInch);
  // What happens while a window is shown modally (the test plays the user).
  // Handlers are used in order, one per modal showing. A modal window still
  // shown after its handler is a stuck user: std::logic_error.
  void OnNextModal(std::function<void(WindowId)> handler);
  // What plays the user in a modal window no OnNextModal handler is left for.
  void SetDefaultModalHandler(std::function<void(WindowId)> handler) {
    defaultModalHandler_ = std::move(handler);
  }
  int ModalCount() const { return modalCount_; }
  // What the user does while a long task looks at the window's messages:
  // `action` runs during the nth call of PumpEvents (counting from 1), e.g.
  // a press of Esc, a click on the close box or on a control.
  void AtPumpEvents(int call, std::function<void()> action);
  int PumpCount() const { return pumpCount_; }

  const MemoryWindow& Window(WindowId window) const;
  // The first window ever created with this stored caption, or -1.
  WindowId FindWindow(const std::string& caption) const;
  ControlId FindControl(WindowId window, const std::string& name) const;
  const MemoryControl& Control(WindowId window, const std::string& name) const;

  // A press of a mouse button over a picture box at (x, y) in its client
  // twips, followed by the release. A shown image under the point takes the
  // press and the release, which makes a click on it; elsewhere the box's
  // own handler gets the press.
  void PressAt(WindowId window, ControlId pictureBox, double x, double y, int button = kLeftButton);
  void MoveMouseAt(WindowId window, ControlId pictureBox, double x, double y);
  void ClickControl(WindowId window, ControlId control);
  // Picks a line of a list: a drive list reports a change, a folder list a
  // click (which only highlights).
  void SelectListItem(WindowId window, ControlId control, int index);
  void DoubleClickListItem(WindowId window, ControlId control, int index);
  void CloseWindow(WindowId window);
  void PressEscape(WindowId window);

  // The keyboard, as the dialog keys work in every window of the program.
  // Tab and Shift+Tab move the focus along the controls that take it (those
  // with a place in the Tab order that are enabled, and shown unless they
  // are areas), in the order of their places, round. Enter acts on the
  // focused area or button, else presses the default button; Space acts on
  // the focused area or button only.
  void PressTab(WindowId window, bool backwards = false);
  void PressEnter(WindowId window);
  void PressSpace(WindowId window);
  ControlId Focus(WindowId window) const { return Window(window).focus; }
  // The controls that take the focus, in Tab order, as a screen reader
  // finds them.
  std::vector<AccessibleControl> Accessible(WindowId window) const;

 private:
  // A window that is still there: using a destroyed one is a fault of the
  // caller, as on the real system.
  MemoryWindow& Get(WindowId window);
  ControlId ImageAt(const MemoryWindow& window, ControlId pictureBox, double x, double y) const;
  std::vector<ControlId> TabOrder(const MemoryWindow& window) const;
  // Where the focus goes when it has to leave its control, or the window is shown.
  void FocusFirst(MemoryWindow& window);
  void ActOnFocus(MemoryWindow& window, bool enter);

  FileSystem* files_;
  ScreenMetrics screen_{15360, 11520, 15, 15, 96, 1024, 738};
  double scale_ = 1;
  std::vector<MemoryWindow> windows_;
  std::deque<std::function<void(WindowId)>> modalHandlers_;
  std::function<void(WindowId)> defaultModalHandler_;
  int modalCount_ = 0;
  std::multimap<int, std::function<void()>> pumpActions_;
  int pumpCount_ = 0;
};

}  // namespace tolmarin::platform::memory
