/*
 * Builds and drives Win32 windows and controls from layouts measured in twips, and turns their
 * window messages into calls on a WindowEvents object. Each WindowData owns its ControlData
 * entries, indexed by ControlId. The window procedure and the control procedures reach that data
 * through a pointer in the window's user data, set at WM_NCCREATE and cleared at WM_NCDESTROY.
 * Picture boxes paint their own windowless images and labels, while an image with a tab index gets
 * a transparent area window that takes the focus and serves screen readers. Window data destroyed
 * during a handler waits in a retired list until the outermost DispatchScope ends. ShowModal runs
 * its own message loop with the other windows disabled.
 */
#include "platform/win32/win32_windowing.h"

#include <objbase.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/win32/area_accessible.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "resources/resource_ids.h"

namespace tolmarin::platform::win32 {

namespace {

// Class names for picture boxes and areas, registered by the constructor together with
// kWindowClass.
constexpr wchar_t kPictureClass[] = L"TolmarinPicture";
constexpr wchar_t kAreaClass[] = L"TolmarinArea";
// A child window's ID is kFirstChildId plus its ControlId, so WM_COMMAND maps it back by
// subtraction: control 3 gets ID 1003.
constexpr int kFirstChildId = 1000;
// A drop-down list's window height includes its dropped-down part.
constexpr int kDropDownPixels = 160;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, which older headers lack

// Builds the exception text from the call's name and the Win32 error code, for example
// "CreateWindowExW failed with error 5".
[[noreturn]] void ThrowFailure(const char* call, DWORD error) {
  throw std::runtime_error(std::string(call) + " failed with error " + std::to_string(error));
}

// A second windowing in the same program finds its classes registered.
void RegisterClassOnce(const WNDCLASSEXW& windowClass) {
  // On failure, the error code is saved before GetClassInfoExW can change it. A class already
  // registered with the same procedure counts as success. A class with another procedure, or any
  // other failure, throws with the saved code.
  if (RegisterClassExW(&windowClass) != 0) return;
  const DWORD error = GetLastError();
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing) &&
      existing.lpfnWndProc == windowClass.lpfnWndProc) {
    return;
  }
  ThrowFailure("RegisterClassExW", error);
}

// An image becomes an area, with a focusable window of its own, only when its tab index is zero or
// more. Other images are only drawn and hit-tested by their picture box.
bool IsAreaImage(const ControlLayout& layout) {
  return layout.kind == ControlKind::kImage && layout.tabIndex >= 0;
}

}  // namespace

// State for one control of a window. The control is owned by WindowData::controls and never
// removed, so its ControlId stays a valid index for the life of the window.
struct Win32Windowing::ControlData {
  // The bitmap and the font go with the control, once its window is gone,
  // so that neither is in use.
  HBITMAP Bitmap() const { return static_cast<HBITMAP>(bitmap.Get()); }
  HFONT Font() const { return static_cast<HFONT>(font.Get()); }

  // A copy of the layout that the setters keep current. Placement, painting and hit-testing all
  // read it, so every change must go through it.
  ControlLayout layout;
  // The control's index in WindowData::controls, handed out in the order of AddControl calls.
  ControlId id = kNoControl;
  // Tracked here because windowless images and labels have no window to ask. ImageAt and
  // PaintPicture skip controls that are not visible.
  bool visible = true;
  HWND hwnd = nullptr;  // null for windowless images and labels in a picture box
  // An image that acts: a window of its own over its area that takes the
  // focus and speaks to screen readers, seen through by the mouse.
  HWND area = nullptr;
  // Read when an area is asked to activate. Disabling an area hides its window rather than
  // disabling it.
  bool enabled = true;
  // Set from a built-in resource in AddControl, or replaced by LoadPicture.
  GdiObject bitmap;  // images and picture boxes
  GdiObject font;
  // The loaded bitmap's size in pixels, as reported by GetObjectW in LoadPicture.
  int bitmapWidth = 0;
  int bitmapHeight = 0;
};

// State for one top-level window. It is owned through windows_, or through retired_ while a
// handler may still be running.
struct Win32Windowing::WindowData {
  // Lets the static window procedures reach the Win32Windowing that made this window.
  Win32Windowing* owner = nullptr;
  WindowId id = -1;
  WindowLayout layout;
  // Not owned. It is called from every message handler, so it must outlive the window.
  WindowEvents* events = nullptr;
  HWND hwnd = nullptr;
  // ShowModal's loop keeps running only while this is true. HideWindow and DestroyWindow clear it
  // to end the loop.
  bool modalRunning = false;
  // Turns on at the first key press in this window and never turns off. From then on, picture
  // boxes draw the focus frame around the focused area.
  bool keyboardCues = false;
  Bounds bounds;  // as last set, in twips
  // SetScale re-places only the windows whose bounds were set, since only those have twips to
  // convert.
  bool boundsSet = false;
  // The control to give the focus back to. It is saved on deactivation, before a modal window
  // opens, and when an area takes the focus. RestoreFocus checks it before use.
  HWND lastFocus = nullptr;
  // The shape that WM_SETCURSOR shows. Only kHourglassPointer changes the cursor; any other value
  // leaves the class cursor.
  int pointer = kDefaultPointer;
  // The image that received a left-button press in a picture box. A release over that same image
  // becomes OnClick.
  ControlId pressedImage = kNoControl;
  // The index in this vector is the ControlId. Containers must come before the controls placed in
  // them.
  std::vector<std::unique_ptr<ControlData>> controls;
};

// Reads the screen's vertical DPI, falling back to 96 when the device reports none. It then
// registers the three window classes and joins a single-threaded COM apartment for the accessible
// objects.
Win32Windowing::Win32Windowing(HINSTANCE instance) : instance_(instance) {
  const ScreenDc screen;
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  dotsPerInch_ = dpi > 0 ? dpi : 96;

  HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(TOLMARIN_ICON));
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32Windowing::WindowProc;
  windowClass.hInstance = instance_;
  // If the program's icon resource cannot be loaded, a system icon is used instead.
  windowClass.hIcon = icon != nullptr ? icon : LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  // COLOR_BTNFACE + 1 is the Win32 way to name a system colour as a class background brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassOnce(windowClass);

  WNDCLASSEXW pictureClass = {};
  pictureClass.cbSize = sizeof pictureClass;
  // The picture class finds its control by the hwnd field and passes its messages to
  // HandlePicture.
  pictureClass.lpfnWndProc =
      &Win32Windowing::ControlProc<&ControlData::hwnd, &Win32Windowing::HandlePicture>;
  pictureClass.hInstance = instance_;
  pictureClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  pictureClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  pictureClass.lpszClassName = kPictureClass;
  RegisterClassOnce(pictureClass);

  // The area class has no cursor and no background brush. It paints nothing, so the picture box
  // beneath it stays visible.
  WNDCLASSEXW areaClass = {};
  areaClass.cbSize = sizeof areaClass;
  areaClass.lpfnWndProc =
      &Win32Windowing::ControlProc<&ControlData::area, &Win32Windowing::HandleArea>;
  areaClass.hInstance = instance_;
  areaClass.lpszClassName = kAreaClass;
  RegisterClassOnce(areaClass);

  // The areas' accessible objects go to screen readers through COM.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE means COM was already initialised on this thread. That call still has to be balanced,
  // so it sets the flag as S_OK does. A failure leaves the flag false, so no CoUninitialize is
  // made.
  comInitialized_ = com == S_OK || com == S_FALSE;
}

// Each DestroyWindow call erases its entry from windows_, so the loop ends once every window has
// gone.
Win32Windowing::~Win32Windowing() {
  // No window may outlive the data its procedure points to.
  while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
  if (comInitialized_) CoUninitialize();
}

// Counts nested message handlers. When the count falls back to zero, no handler is left on the
// stack, so the retired window data can be freed.
class Win32Windowing::DispatchScope {
 public:
  explicit DispatchScope(Win32Windowing& owner) : owner_(owner) { ++owner_.dispatching_; }
  ~DispatchScope() {
    if (--owner_.dispatching_ == 0) owner_.retired_.clear();
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  Win32Windowing& owner_;
};

// Find returns null for an unknown id; Get throws std::out_of_range instead.
Win32Windowing::WindowData* Win32Windowing::Find(WindowId window) {
  auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

Win32Windowing::WindowData& Win32Windowing::Get(WindowId window) {
  WindowData* data = Find(window);
  if (data == nullptr) {
    throw std::out_of_range("window " + std::to_string(window) + " does not exist");
  }
  return *data;
}

// Converts by twips × scale ÷ twips-per-layout-pixel, rounded to the nearest pixel. At scale 1.5,
// a length of 10 layout pixels in twips becomes 15 pixels.
int Win32Windowing::ToPixels(double twips) const {
  return static_cast<int>(std::lround(twips * scale_ / kTwipsPerLayoutPixel));
}

// The inverse conversion, without rounding, so the result can be a fraction of a layout pixel.
double Win32Windowing::ToTwips(int pixels) const { return pixels * kTwipsPerLayoutPixel / scale_; }

// From the edges, so that areas side by side stay side by side.
RECT Win32Windowing::PixelRect(const ControlLayout& layout) const {
  // Take left 1 and width 1 layout pixel at scale 1.5. Converting edges gives round(1.5)=2 and
  // round(3.0)=3, and a neighbour starting at 2 also begins at 3. Converting the width on its own
  // would give 2, overlapping the neighbour.
  return RECT{ToPixels(layout.left), ToPixels(layout.top), ToPixels(layout.left + layout.width),
              ToPixels(layout.top + layout.height)};
}

// Scales the fixed drop-down allowance. At scale 1.5 it becomes 240 pixels.
int Win32Windowing::DropDownPixels() const {
  return static_cast<int>(std::lround(kDropDownPixels * scale_));
}

// The default dialog font grows with the scale: as the system has it where
// the scale is the system's text size, else made to size.
HFONT Win32Windowing::DialogFont() {
  // The stock font is used when scale × 96 matches the screen DPI within half a dot, for example
  // scale 1.25 at 120 dpi.
  auto* stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (std::abs(scale_ * 96 - dotsPerInch_) < 0.5) return stock;
  // The scaled font is cached until SetScale drops it.
  if (!dialogFont_) {
    LOGFONTW font = {};
    GetObjectW(stock, sizeof font, &font);
    // Rescales the stock height from the screen DPI to scale × 96. For example, -11 at 96 dpi and
    // scale 1.5 gives -16.5, which lround makes -17. A width of zero lets the font mapper match
    // the height.
    font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * scale_ * 96 / dotsPerInch_));
    font.lfWidth = 0;
    dialogFont_.Reset(CreateFontIndirectW(&font));
  }
  // If CreateFontIndirectW failed, the stock font is used instead.
  return dialogFont_ ? static_cast<HFONT>(dialogFont_.Get()) : stock;
}

// A control's own font, in points of the layout grown with the scale.
void Win32Windowing::MakeFont(ControlData& control) const {
  const Font& font = control.layout.font;
  // A size of zero or less means the control has no font of its own, and control.font is left as
  // it is.
  if (font.points <= 0) return;
  // A negative height asks for the character height. Points become pixels at 96 per inch over 72
  // points per inch: 9 points at scale 1 gives -12.
  const int height = -static_cast<int>(std::lround(font.points * 96 * scale_ / 72));
  control.font.Reset(CreateFontW(height, 0, 0, 0, font.weight, font.italic, font.underline,
                                 font.strikeout, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                 WideText(font.face).c_str()));
}

// The WindowData is put into windows_ before CreateWindowExW, and its pointer goes along as the
// creation parameter. This lets WindowProc attach it at WM_NCCREATE and handle the messages sent
// during creation.
WindowId Win32Windowing::CreateWindow(const WindowLayout& layout, WindowEvents& events) {
  auto data = std::make_unique<WindowData>();
  data->owner = this;
  data->id = nextId_++;
  data->layout = layout;
  data->events = &events;

  // Fixed size, a close box, no minimize or maximize box.
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  if (layout.border == Border::kFixedSingle) {
    style |= WS_BORDER;
  } else {
    style |= WS_DLGFRAME;
    exStyle |= WS_EX_DLGMODALFRAME;
  }
  // The layout gives the client size in twips. AdjustWindowRectEx grows it to the outer size
  // needed for the chosen style.
  RECT rect = {0, 0, ToPixels(layout.clientWidth), ToPixels(layout.clientHeight)};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  WindowData* raw = data.get();
  const WindowId id = raw->id;
  windows_.emplace(id, std::move(data));
  // The window is made at 0,0. SetWindowBounds places it later.
  HWND hwnd = CreateWindowExW(exStyle, kWindowClass, WideText(layout.caption).c_str(), style, 0, 0,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              instance_, raw);
  if (hwnd == nullptr) {
    const DWORD error = GetLastError();
    // If creation fails, the entry is removed so no WindowData is left without a window.
    windows_.erase(id);
    ThrowFailure("CreateWindowExW", error);
  }
  // WindowProc has already set this at WM_NCCREATE. This repeats it for the returned handle.
  raw->hwnd = hwnd;
  return id;
}

// Creates one control in its final place and returns its ControlId, which is the number of
// controls added before it.
ControlId Win32Windowing::AddControl(WindowId window, const ControlLayout& layout) {
  WindowData& w = Get(window);
  auto control = std::make_unique<ControlData>();
  control->layout = layout;
  control->id = static_cast<ControlId>(w.controls.size());

  const bool inPicture = layout.container != kNoControl;
  // A container must be a control added earlier: at() throws for an index that does not exist yet.
  // A control inside a picture box has the box's window as its parent.
  HWND parent =
      inPicture ? w.controls.at(static_cast<std::size_t>(layout.container))->hwnd : w.hwnd;
  const HMENU childId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + control->id));
  const DWORD childStyle = WS_CHILD | WS_VISIBLE;
  // Child windows are made at their final place and size: Wine's combo box
  // lays out its parts only once, when it is created.
  const RECT place = PixelRect(layout);
  const int x = place.left;
  const int y = place.top;
  const int cx = place.right - place.left;
  // The combo box's window height includes its drop-down list.
  const int cy =
      place.bottom - place.top + (layout.kind == ControlKind::kDriveList ? DropDownPixels() : 0);
  // The control's own font is made before its window, so that WM_SETFONT below can use it.
  MakeFont(*control);
  // A nonzero resource id loads a bitmap built into the program.
  if (layout.builtinBitmap != 0) {
    control->bitmap.Reset(LoadImageW(instance_, MAKEINTRESOURCEW(layout.builtinBitmap),
                                     IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  }

  switch (layout.kind) {
    case ControlKind::kPictureBox:
      // The box gets &w as its creation parameter, which ControlProc stores. WS_EX_CONTROLPARENT
      // lets the dialog keys move into the areas inside it.
      control->hwnd = CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT, kPictureClass, L"",
                                      childStyle, x, y, cx, cy, parent, childId, instance_, &w);
      break;
    case ControlKind::kImage:
      // Windowless: the picture box paints and hit-tests it. An area has a
      // window that paints nothing, above which the box's picture shows.
      if (IsAreaImage(layout) && inPicture) {
        control->area =
            CreateWindowExW(0, kAreaClass, WideText(layout.caption).c_str(),
                            childStyle | WS_TABSTOP, x, y, cx, cy, parent, childId, instance_, &w);
        if (control->area == nullptr) ThrowFailure("CreateWindowExW", GetLastError());
      }
      break;
    case ControlKind::kLabel:
      // A label inside a picture box is drawn by PaintPicture instead of getting a STATIC window.
      if (!inPicture) {
        control->hwnd = CreateWindowExW(0, L"STATIC", WideText(layout.caption).c_str(), childStyle,
                                        x, y, cx, cy, parent, childId, instance_, nullptr);
      }
      break;
    case ControlKind::kButton:
      control->hwnd = CreateWindowExW(
          0, L"BUTTON", WideText(layout.caption).c_str(),
          childStyle | WS_TABSTOP | (layout.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, cx,
          cy, parent, childId, instance_, nullptr);
      break;
    case ControlKind::kDriveList:
      control->hwnd = CreateWindowExW(0, L"COMBOBOX", L"",
                                      childStyle | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, x, y,
                                      cx, cy, parent, childId, instance_, nullptr);
      break;
    case ControlKind::kFolderList:
      control->hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                      childStyle | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, x, y, cx,
                                      cy, parent, childId, instance_, nullptr);
      break;
  }
  // Images, and labels inside a box, may have no window. Any other control whose window could not
  // be made throws.
  const bool needsWindow =
      layout.kind != ControlKind::kImage && !(layout.kind == ControlKind::kLabel && inPicture);
  if (needsWindow && control->hwnd == nullptr) ThrowFailure("CreateWindowExW", GetLastError());
  if (control->hwnd != nullptr) {
    // Gives the control its own font if it has one, otherwise the scaled dialog font.
    HFONT font = control->font ? control->Font() : DialogFont();
    SendMessageW(control->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  ControlData* raw = control.get();
  // ControlProc finds a control by searching this vector. Messages sent while the window was being
  // created therefore went to DefWindowProcW. OrderAreas below also needs the new control to be in
  // the list.
  w.controls.push_back(std::move(control));
  // For a windowless control, placing it invalidates its box, so the box draws it.
  PlaceControl(w, *raw);
  // Re-stacks every area in the same box, including the one just added.
  if (raw->area != nullptr) OrderAreas(w, raw->layout.container);
  return raw->id;
}

// The dialog keys walk a parent's windows in their z-order: the areas are
// put in the order of their places in the Tab order.
void Win32Windowing::OrderAreas(WindowData& window, ControlId box) {
  std::vector<ControlData*> areas;
  for (auto& control : window.controls) {
    if (control->area != nullptr && control->layout.container == box)
      areas.push_back(control.get());
  }
  // A stable sort keeps areas with equal tab indices in the order they were added.
  std::stable_sort(areas.begin(), areas.end(), [](const ControlData* a, const ControlData* b) {
    return a->layout.tabIndex < b->layout.tabIndex;
  });
  // The first area goes to the top and each following area goes just below the one before. Tab
  // indices 2, 0, 1 end up stacked 0, 1, 2 from the top.
  HWND after = HWND_TOP;
  for (ControlData* area : areas) {
    SetWindowPos(area->area, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = area->area;
  }
}

// Moves an area without repainting it, since it draws nothing. Moves a windowed control with a
// repaint. For a windowless control, it repaints the containing box.
void Win32Windowing::PlaceControl(WindowData& window, ControlData& control) {
  const RECT place = PixelRect(control.layout);
  if (control.area != nullptr) {
    MoveWindow(control.area, place.left, place.top, place.right - place.left,
               place.bottom - place.top, FALSE);
  }
  if (control.hwnd != nullptr) {
    const int dropDown = control.layout.kind == ControlKind::kDriveList ? DropDownPixels() : 0;
    MoveWindow(control.hwnd, place.left, place.top, place.right - place.left,
               place.bottom - place.top + dropDown, TRUE);
  } else {
    InvalidateImage(window, control);
  }
}

void Win32Windowing::InvalidateImage(WindowData& window, ControlData& control) {
  // Only controls inside a picture box have a box to repaint. The whole box is invalidated,
  // without erasing the background.
  if (control.layout.container == kNoControl) return;
  HWND box = window.controls.at(static_cast<std::size_t>(control.layout.container))->hwnd;
  if (box != nullptr) InvalidateRect(box, nullptr, FALSE);
}

// Removes the window from windows_ first, so Find and ShowModal's loop no longer see it. The
// window procedures keep reaching the data through the handle's user data.
void Win32Windowing::DestroyWindow(WindowId window) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  std::unique_ptr<WindowData> data = std::move(found->second);
  windows_.erase(found);
  // Clearing this ends a ShowModal loop for this window, even if its handle is already gone.
  data->modalRunning = false;
  // The window's procedures still reach its data while it is destroyed.
  if (data->hwnd != nullptr) ::DestroyWindow(data->hwnd);
  // A handler of this very window may be running; the data, its bitmaps and
  // fonts go when the outermost handler returns, otherwise now.
  if (dispatching_ > 0) retired_.push_back(std::move(data));
}

void Win32Windowing::SetCaption(WindowId window, const std::string& caption) {
  // The caption is converted to wide text for the title bar.
  SetWindowTextW(Get(window).hwnd, WideText(caption).c_str());
}

// The bounds are the outer window rectangle in twips. They are kept so that SetScale can place the
// window again at a new scale.
void Win32Windowing::SetWindowBounds(WindowId window, double left, double top, double width,
                                     double height) {
  WindowData& w = Get(window);
  w.bounds = Bounds{left, top, width, height};
  w.boundsSet = true;
  SetWindowPos(w.hwnd, nullptr, ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reads the window's current rectangle, so a move made by the user shows here. It is converted
// back to twips without rounding.
Bounds Win32Windowing::WindowBounds(WindowId window) {
  RECT rect = {};
  GetWindowRect(Get(window).hwnd, &rect);
  return Bounds{ToTwips(rect.left), ToTwips(rect.top), ToTwips(rect.right - rect.left),
                ToTwips(rect.bottom - rect.top)};
}

// SetForegroundWindow can be refused by the system. The focus is restored only if the window
// actually became active.
void Win32Windowing::ShowWindow(WindowId window) {
  WindowData& w = Get(window);
  HWND hwnd = w.hwnd;
  ::ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  if (GetActiveWindow() == hwnd) RestoreFocus(w);
  UpdateWindow(hwnd);
}

// Falls back first to the first tab stop, then to the window itself, when the saved control is
// gone, hidden or disabled.
void Win32Windowing::RestoreFocus(WindowData& window) {
  HWND target = window.lastFocus;
  if (target == nullptr || !IsChild(window.hwnd, target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(window.hwnd, nullptr, FALSE);
  }
  SetFocus(target != nullptr ? target : window.hwnd);
}

// Returns only when the window is hidden, destroyed, has its modalRunning cleared, or GetMessageW
// returns zero or an error.
void Win32Windowing::ShowModal(WindowId window) {
  WindowData& w = Get(window);
  // The window the user was in, with the control that had the focus there:
  // disabling the window takes the focus away.
  HWND before = GetActiveWindow();
  // Remembers the focus only when the active window is one of ours.
  if (WindowData* owner = FindByHandle(before)) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(before, focus)) owner->lastFocus = focus;
  }
  // Every other window of ours takes no input while this one is open.
  std::vector<HWND> disabled;
  // Records only the windows this call disabled. Windows that were already disabled or hidden stay
  // as they were afterwards.
  for (auto& [id, other] : windows_) {
    if (other.get() != &w && other->hwnd != nullptr && IsWindowEnabled(other->hwnd) &&
        IsWindowVisible(other->hwnd)) {
      EnableWindow(other->hwnd, FALSE);
      disabled.push_back(other->hwnd);
    }
  }
  w.modalRunning = true;
  w.lastFocus = nullptr;  // the first control in the Tab order has the focus
  ShowWindow(window);
  RestoreFocus(w);
  MSG message;
  // Looked up on every turn: a handler may destroy the window.
  for (WindowData* current = Find(window);
       current != nullptr && current->modalRunning && current->hwnd != nullptr &&
       IsWindowVisible(current->hwnd) && GetMessageW(&message, nullptr, 0, 0) > 0;
       current = Find(window)) {
    // Passing the modal window makes Tab, Enter and Esc act within it, whichever window the
    // message is for.
    DispatchWithDialogKeys(message, current->hwnd);
  }
  // Cleared in case the loop ended another way, so a later ShowModal starts fresh.
  if (WindowData* current = Find(window)) current->modalRunning = false;
  // Windows are enabled again before the earlier window is reactivated, because a disabled window
  // cannot be activated.
  for (HWND hwnd : disabled) EnableWindow(hwnd, TRUE);
  // Back in that window, at that control: the modal one was hidden while
  // it could not take the activation.
  if (WindowData* owner = FindByHandle(before); owner != nullptr && IsWindowVisible(before)) {
    if (GetActiveWindow() != before) SetActiveWindow(before);
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(before, focus)) RestoreFocus(*owner);
  }
}

// A linear search over every window. It returns null for a null handle or one that is not ours.
Win32Windowing::WindowData* Win32Windowing::FindByHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  for (auto& [id, window] : windows_) {
    if (window->hwnd == hwnd) return window.get();
  }
  return nullptr;
}

// Clearing modalRunning makes a running ShowModal loop return on its next turn.
void Win32Windowing::HideWindow(WindowId window) {
  WindowData& w = Get(window);
  if (w.hwnd != nullptr) ::ShowWindow(w.hwnd, SW_HIDE);
  w.modalRunning = false;
}

// Sets the cursor now and remembers the pointer, so that later WM_SETCURSOR messages keep showing
// it.
void Win32Windowing::SetPointer(WindowId window, int pointer) {
  Get(window).pointer = pointer;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(pointer == kHourglassPointer ? 32514 : 32512)));
}

void Win32Windowing::SetControlBounds(WindowId window, ControlId control, double left, double top,
                                      double width, double height) {
  WindowData& w = Get(window);
  ControlData& c = *w.controls.at(static_cast<std::size_t>(control));
  // Repaints the box over the control's old place before the layout changes. For a windowed
  // control this does nothing.
  InvalidateImage(w, c);
  c.layout.left = left;
  c.layout.top = top;
  c.layout.width = width;
  c.layout.height = height;
  PlaceControl(w, c);
}

void Win32Windowing::SetControlVisible(WindowId window, ControlId control, bool visible) {
  WindowData& w = Get(window);
  ControlData& c = *w.controls.at(static_cast<std::size_t>(control));
  // The change is measured before the new value is stored, so the screen-reader event fires only
  // on a real change.
  const bool changed = c.visible != visible;
  c.visible = visible;
  if (c.hwnd != nullptr) {
    ::ShowWindow(c.hwnd, visible ? SW_SHOW : SW_HIDE);
  } else {
    InvalidateImage(w, c);
  }
  // An area's picture shows while it is selected.
  if (c.area != nullptr && changed) {
    // An area reports itself as selected from its visible flag, so a change in it is announced as
    // a state change.
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, c.area, OBJID_CLIENT, CHILDID_SELF);
  }
}

void Win32Windowing::SetControlEnabled(WindowId window, ControlId control, bool enabled) {
  WindowData& w = Get(window);
  ControlData& c = *w.controls.at(static_cast<std::size_t>(control));
  // Stored even for windowless controls, since area activation reads it.
  c.enabled = enabled;
  HWND own = c.area != nullptr ? c.area : c.hwnd;
  if (own == nullptr) return;
  const bool hadFocus = GetFocus() == own;
  if (c.area != nullptr) {
    ::ShowWindow(c.area, enabled ? SW_SHOWNA : SW_HIDE);
  } else {
    EnableWindow(c.hwnd, enabled ? TRUE : FALSE);
  }
  // Disabling the focused control would leave the focus nowhere. Clearing lastFocus makes
  // RestoreFocus choose the first tab stop.
  if (hadFocus && !enabled) {
    w.lastFocus = nullptr;
    RestoreFocus(w);
  }
}

void Win32Windowing::SetControlCaption(WindowId window, ControlId control,
                                       const std::string& caption) {
  WindowData& w = Get(window);
  ControlData& c = *w.controls.at(static_cast<std::size_t>(control));
  c.layout.caption = caption;
  // An area's window text is kept equal to the caption. The area was created with the caption as
  // its text.
  if (c.area != nullptr) SetWindowTextW(c.area, WideText(caption).c_str());
  if (c.hwnd != nullptr) {
    SetWindowTextW(c.hwnd, WideText(caption).c_str());
  } else {
    InvalidateImage(w, c);
  }
}

// Returns false and leaves the control unchanged when the path cannot be converted or the bitmap
// does not load. On success the control takes the bitmap's size: a 100×50 bitmap in a picture box
// becomes 104×54 layout pixels, given back in twips.
bool Win32Windowing::LoadPicture(WindowId window, ControlId control, const std::string& path,
                                 double& width, double& height) {
  WindowData& w = Get(window);
  ControlData& c = *w.controls.at(static_cast<std::size_t>(control));
  const WidePath file(path);
  if (!file) return false;
  GdiObject bitmap(
      LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) return false;
  BITMAP info = {};
  GetObjectW(bitmap.Get(), sizeof info, &info);
  // The new bitmap replaces any bitmap the control had before.
  c.bitmap = std::move(bitmap);
  c.bitmapWidth = info.bmWidth;
  c.bitmapHeight = info.bmHeight;
  // The box takes the bitmap's size plus its 2-pixel sunken border.
  const int border = c.layout.kind == ControlKind::kPictureBox ? 4 : 0;
  c.layout.width = (info.bmWidth + border) * kTwipsPerLayoutPixel;
  c.layout.height = (info.bmHeight + border) * kTwipsPerLayoutPixel;
  PlaceControl(w, c);
  // A picture box repaints fully; a windowless image was already invalidated in its box by
  // PlaceControl.
  if (c.hwnd != nullptr) InvalidateRect(c.hwnd, nullptr, TRUE);
  width = c.layout.width;
  height = c.layout.height;
  return true;
}

void Win32Windowing::SetListItems(WindowId window, ControlId control,
                                  const std::vector<std::string>& items, int selected) {
  ControlData& c = *Get(window).controls.at(static_cast<std::size_t>(control));
  if (c.hwnd == nullptr) return;
  const bool combo = c.layout.kind == ControlKind::kDriveList;
  // Redrawing is switched off while the list is rebuilt, then the whole control is repainted once.
  SendMessageW(c.hwnd, WM_SETREDRAW, FALSE, 0);
  SendMessageW(c.hwnd, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    const std::wstring line = WideText(item);
    SendMessageW(c.hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(line.c_str()));
  }
  // A selected value of -1 reaches the control as the "no selection" index.
  SendMessageW(c.hwnd, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SendMessageW(c.hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(c.hwnd, nullptr, TRUE);
}

// Returns -1 for a control without a window. The list controls also answer -1 when nothing is
// selected.
int Win32Windowing::ListSelection(WindowId window, ControlId control) {
  ControlData& c = *Get(window).controls.at(static_cast<std::size_t>(control));
  if (c.hwnd == nullptr) return -1;
  const bool combo = c.layout.kind == ControlKind::kDriveList;
  return static_cast<int>(SendMessageW(c.hwnd, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

ScreenMetrics Win32Windowing::Screen() {
  // The whole screen is the fallback if the work-area query fails. The work area is returned in
  // pixels, while the screen size is converted to twips.
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return ScreenMetrics{ToTwips(GetSystemMetrics(SM_CXSCREEN)),
                       ToTwips(GetSystemMetrics(SM_CYSCREEN)),
                       kTwipsPerLayoutPixel,
                       kTwipsPerLayoutPixel,
                       dotsPerInch_,
                       static_cast<double>(work.right - work.left),
                       static_cast<double>(work.bottom - work.top)};
}

// Ignores a scale that is zero or less, or unchanged. Otherwise it drops the cached dialog font,
// then re-places each window whose bounds were set, rebuilds control fonts, re-sends fonts and
// moves every control.
void Win32Windowing::SetScale(double scale) {
  if (scale <= 0 || scale == scale_) return;
  scale_ = scale;
  dialogFont_.Reset();
  for (auto& [id, window] : windows_) {
    if (window->hwnd == nullptr) continue;
    if (window->boundsSet) {
      const Bounds& b = window->bounds;
      SetWindowPos(window->hwnd, nullptr, ToPixels(b.left), ToPixels(b.top), ToPixels(b.width),
                   ToPixels(b.height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (auto& control : window->controls) {
      // Only controls with a point size of their own get a new font; the others take the rebuilt
      // dialog font.
      if (control->layout.font.points > 0) MakeFont(*control);
      if (control->hwnd != nullptr) {
        HFONT font = control->font ? control->Font() : DialogFont();
        SendMessageW(control->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      }
      PlaceControl(*window, *control);
    }
    InvalidateRect(window->hwnd, nullptr, TRUE);
  }
}

// Tab, Enter and Esc work as in a dialog in the window given, or in
// whichever window of ours is active.
void Win32Windowing::DispatchWithDialogKeys(MSG& message, HWND dialog) {
  // Checked before IsDialogMessageW, which consumes Tab and other dialog keys.
  NoteKey(message);
  if (dialog == nullptr) dialog = GetActiveWindow();
  // IsDialogMessageW handles and consumes the dialog keys. Any message it does not take is
  // translated and dispatched as usual.
  if (dialog == nullptr || !IsDialogMessageW(dialog, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The first key press in one of our windows turns on its focus cues. Only picture boxes are
// repainted, because they draw the focus frame themselves.
void Win32Windowing::NoteKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  for (auto& [id, window] : windows_) {
    if (window->hwnd != root || window->keyboardCues) continue;
    window->keyboardCues = true;
    for (auto& control : window->controls) {
      if (control->layout.kind == ControlKind::kPictureBox && control->hwnd != nullptr) {
        InvalidateRect(control->hwnd, nullptr, FALSE);
      }
    }
  }
}

void Win32Windowing::RunEventLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchWithDialogKeys(message, nullptr);
}

void Win32Windowing::PumpEvents() {
  MSG message;
  // Handles every message already queued without waiting for new ones.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the loop that waits for it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchWithDialogKeys(message, nullptr);
  }
}

// Hit-tests from the last control backward, so the image drawn last wins. Hidden images are
// skipped. Right and bottom edges are exclusive.
Win32Windowing::ControlData* Win32Windowing::ImageAt(WindowData& window, ControlId box, int x,
                                                     int y) {
  // The last-added shown image lies on top.
  for (std::size_t i = window.controls.size(); i-- > 0;) {
    ControlData& c = *window.controls[i];
    if (c.layout.kind != ControlKind::kImage || !c.visible || c.layout.container != box) continue;
    const RECT place = PixelRect(c.layout);
    if (x >= place.left && x < place.right && y >= place.top && y < place.bottom) {
      return &c;
    }
  }
  return nullptr;
}

// Fills the client with the button-face colour, then draws the box's bitmap. Next it draws its
// visible images and labels in the order they were added, so later ones lie on top, as ImageAt
// expects. Last comes the focus frame.
void Win32Windowing::PaintPicture(WindowData& window, ControlData& box, HDC dc) {
  RECT client = {};
  GetClientRect(box.hwnd, &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  const MemoryDc memory(CreateCompatibleDC(dc));
  // At a scale of 1 pixel for pixel, as drawn; larger, smoothly stretched
  // from the edges that pixel for pixel would have.
  const bool stretch = scale_ != 1;
  if (stretch) {
    // HALFTONE stretching needs the brush origin reset after the mode is set.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
  }
  auto blit = [&](HBITMAP bitmap, int x, int y) {
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    HGDIOBJ old = SelectObject(memory.Get(), bitmap);
    if (stretch) {
      // The stretched size is taken from both edges, as in PixelRect. At scale 1.5, a 1-pixel
      // bitmap at x=3 ends at round(4.5)=5, so it is drawn 2 pixels wide.
      const int width = ToPixels(ToTwips(x) + info.bmWidth * kTwipsPerLayoutPixel) - x;
      const int height = ToPixels(ToTwips(y) + info.bmHeight * kTwipsPerLayoutPixel) - y;
      StretchBlt(dc, x, y, width, height, memory.Get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    } else {
      BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, SRCCOPY);
    }
    SelectObject(memory.Get(), old);
  };
  // The box's own bitmap goes at the client origin, under everything else.
  if (box.bitmap) blit(box.Bitmap(), 0, 0);
  for (auto& control : window.controls) {
    ControlData& c = *control;
    if (c.layout.container != box.id || !c.visible) continue;
    RECT area = PixelRect(c.layout);
    if (c.layout.kind == ControlKind::kImage && c.bitmap) {
      blit(c.Bitmap(), area.left, area.top);
    } else if (c.layout.kind == ControlKind::kLabel && !c.layout.caption.empty()) {
      // Labels draw in white with no background, using their own font or the dialog font. The old
      // font is restored afterwards.
      HGDIOBJ oldFont = SelectObject(dc, c.font ? c.Font() : DialogFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      const std::wstring caption = WideText(c.layout.caption);
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
                DT_LEFT | DT_TOP | DT_NOPREFIX);
      SelectObject(dc, oldFont);
    }
  }
  // The focused area's frame, once the keyboard is in use: a black line
  // with a white one inside, seen on any part of the picture.
  HWND focus = GetFocus();
  // No frame is drawn until a key has been pressed in this window, or when nothing has the focus.
  if (!window.keyboardCues || focus == nullptr) return;
  for (auto& control : window.controls) {
    const ControlData& c = *control;
    if (c.area != focus || c.layout.container != box.id) continue;
    RECT frame = PixelRect(c.layout);
    // At scale 1.5 the thickness is lround(1.5)=2: two black lines, then two white lines inside
    // them.
    const int thickness = std::max(1, static_cast<int>(std::lround(scale_)));
    for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
      const GdiObject brush(CreateSolidBrush(colour));
      for (int line = 0; line < thickness; ++line) {
        FrameRect(dc, &frame, static_cast<HBRUSH>(brush.Get()));
        InflateRect(&frame, -1, -1);
      }
    }
  }
}

// Coordinates inside an image are measured from its left and top edges in pixels, then converted
// to twips.
Win32Windowing::MouseTarget Win32Windowing::TargetAt(WindowData& window, ControlData& box, int x,
                                                     int y) {
  // A shown image takes the mouse over its own area; elsewhere the box does.
  if (ControlData* image = ImageAt(window, box.id, x, y)) {
    return {image->id, ToTwips(x - ToPixels(image->layout.left)),
            ToTwips(y - ToPixels(image->layout.top))};
  }
  return {box.id, ToTwips(x), ToTwips(y)};
}

// Returns whether it set the hourglass, so the caller can skip the default cursor.
bool Win32Windowing::ShowHourglass(const WindowData& window) {
  if (window.pointer != kHourglassPointer) return false;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
  return true;
}

LRESULT Win32Windowing::HandlePicture(WindowData& window, ControlData& box, UINT message,
                                      WPARAM wParam, LPARAM lParam) {
  // Read as signed shorts: while the mouse is captured, positions left of or above the box come as
  // negatives.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  auto button = [&](UINT m) {
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) return kLeftButton;
    if (m == WM_RBUTTONDOWN || m == WM_RBUTTONUP) return kRightButton;
    return kMiddleButton;
  };
  // Shift counts 1 and Ctrl counts 2, so both together give 3.
  const int shift = ((wParam & MK_SHIFT) ? 1 : 0) | ((wParam & MK_CONTROL) ? 2 : 0);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(box.hwnd, &paint);
      PaintPicture(window, box, dc);
      EndPaint(box.hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is taken care of, since PaintPicture fills the whole
      // client.
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // Capturing the mouse makes the release reach this box even if it happens outside.
      SetCapture(box.hwnd);
      const MouseTarget target = TargetAt(window, box, x, y);
      // Only a left press over an image is remembered. A press on the bare box, or with another
      // button, clears it.
      window.pressedImage =
          message == WM_LBUTTONDOWN && target.control != box.id ? target.control : kNoControl;
      window.events->OnMouseDown(target.control, button(message), shift, target.x, target.y);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      ReleaseCapture();
      const ControlId pressed = window.pressedImage;
      // Reset before OnClick, so a handler that starts a new press sees clean state.
      window.pressedImage = kNoControl;
      // A click is a left-button press and release over the same shown image.
      ControlData* image = ImageAt(window, box.id, x, y);
      if (message == WM_LBUTTONUP && pressed != kNoControl && image != nullptr &&
          image->id == pressed) {
        window.events->OnClick(pressed);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      const int buttons = ((wParam & MK_LBUTTON) ? kLeftButton : 0) |
                          ((wParam & MK_RBUTTON) ? kRightButton : 0) |
                          ((wParam & MK_MBUTTON) ? kMiddleButton : 0);
      const MouseTarget target = TargetAt(window, box, x, y);
      window.events->OnMouseMove(target.control, buttons, shift, target.x, target.y);
      return 0;
    }
    case WM_SETCURSOR:
      // Without the hourglass, DefWindowProcW sets the class cursor.
      if (ShowHourglass(window)) return TRUE;
      break;
    default:
      break;
  }
  return DefWindowProcW(box.hwnd, message, wParam, lParam);
}

LRESULT Win32Windowing::HandleWindow(WindowData& window, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing is left to the events object; the window is not destroyed here.
      window.events->OnClose();
      return 0;
    case WM_COMMAND: {
      // Enter comes as IDOK from the dialog keyboard handling: it presses the
      // default button, if there is one. Esc comes as IDCANCEL.
      if (LOWORD(wParam) == IDOK && lParam == 0) {
        // A focused button is pressed, as in a dialog; else the default one.
        HWND focus = GetFocus();
        // A focused button is looked for first among the controls.
        for (auto& control : window.controls) {
          if (control->layout.kind == ControlKind::kButton && control->hwnd == focus &&
              focus != nullptr) {
            window.events->OnClick(control->id);
            return 0;
          }
        }
        for (auto& control : window.controls) {
          if (control->layout.kind == ControlKind::kButton && control->layout.isDefault &&
              control->visible) {
            // The handler may destroy the window: nothing of it is read after.
            window.events->OnClick(control->id);
            return 0;
          }
        }
        // Enter with no focused button and no visible default button does nothing.
        return 0;
      }
      if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
        window.events->OnEscape();
        return 0;
      }
      // Any other command comes from a child control. IDs outside this window's controls are
      // ignored.
      const int id = LOWORD(wParam) - kFirstChildId;
      if (id >= 0 && static_cast<std::size_t>(id) < window.controls.size()) {
        const int code = HIWORD(wParam);
        const ControlKind kind = window.controls[static_cast<std::size_t>(id)]->layout.kind;
        if (kind == ControlKind::kImage && code == BN_CLICKED) {
          // Arrives because areas answer WM_GETDLGCODE as a default push button, so Enter turns
          // into BN_CLICKED.
          window.events->OnActivate(id);  // Enter on a focused area
        } else if (kind == ControlKind::kButton && code == BN_CLICKED) {
          window.events->OnClick(id);
        } else if (kind == ControlKind::kDriveList && code == CBN_SELCHANGE) {
          window.events->OnChange(id);
        } else if (kind == ControlKind::kFolderList && code == LBN_DBLCLK) {
          window.events->OnDoubleClick(id);
        } else if (kind == ControlKind::kFolderList && code == LBN_SELCHANGE) {
          // A change of selection in the folder list is reported as a click.
          window.events->OnClick(id);
        }
      }
      return 0;
    }
    case WM_SETCURSOR:
      if (ShowHourglass(window)) return TRUE;
      break;
    case kDpiChanged:
      // The core scales every window anew and places this one.
      dotsPerInch_ = HIWORD(wParam);
      window.events->OnDpiChanged();
      return 0;
    case WM_ACTIVATE:
      // The focus stays with the control that had it, as in a dialog.
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Remembers the focused child as the window loses activation.
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window.hwnd, focus)) window.lastFocus = focus;
      } else if (IsWindowVisible(window.hwnd)) {
        // Returning 0 stops DefWindowProcW from setting the focus itself.
        RestoreFocus(window);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window.hwnd, message, wParam, lParam);
}

// An area window draws nothing and lets the mouse pass through. It takes the focus, answers the
// dialog keys and Space, and serves its accessible object through the custom messages and
// WM_GETOBJECT.
LRESULT Win32Windowing::HandleArea(WindowData& window, ControlData& area, UINT message,
                                   WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the mouse belongs to the picture box
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint validate the update region, so WM_PAINT is not sent again. Nothing
      // is drawn.
      BeginPaint(area.area, &paint);
      EndPaint(area.area, &paint);
      return 0;
    }
    case WM_GETDLGCODE:
      // Enter comes to it as to a focused push button (BN_CLICKED).
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Either change of focus repaints the box, so the frame moves to the right area.
      if (message == WM_SETFOCUS) window.lastFocus = area.area;
      InvalidateImage(window, area);
      return 0;
    case WM_KEYDOWN:
      // Pressed once, not again while the key repeats.
      if (wParam == VK_SPACE && (lParam & (1 << 30)) == 0) window.events->OnActivate(area.id);
      return 0;
    case kAreaSelectedMessage:
      // Answers the accessible object: 1 when the area is selectable and its image is shown.
      return area.layout.selectable && area.visible ? 1 : 0;
    case kAreaActivateMessage:
      // A disabled area ignores a request to activate.
      if (area.enabled) window.events->OnActivate(area.id);
      return 0;
    case WM_GETOBJECT:
      // AreaObjectFor returns 0 for requests it does not handle, and those go to DefWindowProcW.
      if (LRESULT object = AreaObjectFor(area.area, wParam, lParam); object != 0) return object;
      break;
    default:
      break;
  }
  return DefWindowProcW(area.area, message, wParam, lParam);
}

LRESULT CALLBACK Win32Windowing::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent before WM_NCCREATE find no data and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* window = static_cast<WindowData*>(create->lpCreateParams);
    // The handle is set this early so that handlers running during creation can use it.
    window->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr || window->events == nullptr) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // WM_NCDESTROY is the window's last message. Unlinking here means later lookups find nothing,
  // and a null hwnd ends any ShowModal loop for it.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    window->hwnd = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // Keeps any window destroyed by the handler alive until the handler returns.
  DispatchScope scope(*window->owner);
  return window->owner->HandleWindow(*window, message, wParam, lParam);
}

// A child window of ours: its control is the one whose `Field` holds it,
// and its messages go to `Handler`.
template <HWND Win32Windowing::ControlData::*Field,
          LRESULT (Win32Windowing::*Handler)(Win32Windowing::WindowData&,
                                             Win32Windowing::ControlData&, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK Win32Windowing::ControlProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  // The creation parameter is the owning WindowData, passed by AddControl.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window != nullptr) {
    // Finds the control by a linear search. A control not yet in the list, during its own
    // creation, gets no match.
    for (auto& control : window->controls) {
      if ((*control).*Field != hwnd) continue;
      // Clearing the field makes PlaceControl and the setters skip a window that is gone.
      if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        (*control).*Field = nullptr;
        break;
      }
      DispatchScope scope(*window->owner);
      return (window->owner->*Handler)(*window, *control, message, wParam, lParam);
    }
  }
  // Unmatched messages, and WM_NCDESTROY after unlinking, go to DefWindowProcW.
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tolmarin::platform::win32
