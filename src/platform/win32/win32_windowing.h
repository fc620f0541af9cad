// Real windows: top-level windows with child controls, and windowless
// images that a picture box paints and hit-tests itself.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_api.h"
#include "platform/windowing.h"

namespace tolmarin::platform::win32 {

// The class of every top-level window of the program; another instance
// finds this one's windows by it.
inline constexpr wchar_t kWindowClass[] = L"TolmarinWindow";

class Win32Windowing : public Windowing {
 public:
  explicit Win32Windowing(HINSTANCE instance);
  ~Win32Windowing() override;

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
  ScreenMetrics Screen() override;
  void SetScale(double scale) override;
  void RunEventLoop() override;
  void PumpEvents() override;

  struct ControlData;
  struct WindowData;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  template <HWND ControlData::*Field,
            LRESULT (Win32Windowing::*Handler)(WindowData&, ControlData&, UINT, WPARAM, LPARAM)>
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleWindow(WindowData& window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandlePicture(WindowData& window, ControlData& box, UINT message, WPARAM wParam,
                        LPARAM lParam);
  LRESULT HandleArea(WindowData& window, ControlData& area, UINT message, WPARAM wParam,
                     LPARAM lParam);
  void PaintPicture(WindowData& window, ControlData& box, HDC dc);
  // Once a key is pressed in a window, its focus frame shows (until then,
  // a mouse user's pictures look as drawn).
  void NoteKey(const MSG& message);
  void DispatchWithDialogKeys(MSG& message, HWND dialog);
  // The focus back where it was when the window was last active, else on
  // the first control in the Tab order.
  void RestoreFocus(WindowData& window);
  ControlData* ImageAt(WindowData& window, ControlId box, int x, int y);
  struct MouseTarget {
    ControlId control;
    double x;  // twips, in the control's own coordinates
    double y;
  };
  MouseTarget TargetAt(WindowData& window, ControlData& box, int x, int y);
  static bool ShowHourglass(const WindowData& window);
  WindowData& Get(WindowId window);
  WindowData* Find(WindowId window);
  WindowData* FindByHandle(HWND hwnd);
  // Counts the event handlers running, so that a window destroyed by one of
  // them keeps its data until the outermost has returned.
  class DispatchScope;
  static constexpr double kTwipsPerLayoutPixel = 15;
  int ToPixels(double twips) const;
  double ToTwips(int pixels) const;
  RECT PixelRect(const ControlLayout& layout) const;
  int DropDownPixels() const;
  HFONT DialogFont();
  void MakeFont(ControlData& control) const;
  void PlaceControl(WindowData& window, ControlData& control);
  void InvalidateImage(WindowData& window, ControlData& control);
  void OrderAreas(WindowData& window, ControlId box);

  HINSTANCE instance_;
  bool comInitialized_ = false;
  double dotsPerInch_ = 96;
  double scale_ = 1;
  UniqueHandle<GdiObjectTraits> dialogFont_;
  // Ids are never reused: a stale id finds nothing instead of another window.
  std::map<WindowId, std::unique_ptr<WindowData>> windows_;
  WindowId nextId_ = 0;
  int dispatching_ = 0;
  std::vector<std::unique_ptr<WindowData>> retired_;
};

}  // namespace tolmarin::platform::win32
