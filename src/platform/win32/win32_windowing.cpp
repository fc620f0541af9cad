#include "platform/win32/win32_windowing.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "resources/resource_ids.h"

namespace tolmarin::platform::win32 {

namespace {

constexpr wchar_t kPictureClass[] = L"TolmarinPicture";
constexpr int kFirstChildId = 1000;
// A drop-down list's window height includes its dropped-down part.
constexpr int kDropDownPixels = 160;

[[noreturn]] void ThrowFailure(const char* call, DWORD error) {
  throw std::runtime_error(std::string(call) + " failed with error " + std::to_string(error));
}

// A second windowing in the same program finds its classes registered.
void RegisterClassOnce(const WNDCLASSEXW& windowClass) {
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

// Tab, Enter and Esc work as in a dialog in whichever window of ours is active.
void DispatchWithDialogKeys(MSG& message) {
  HWND active = GetActiveWindow();
  if (active == nullptr || !IsDialogMessageW(active, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

struct Win32Windowing::ControlData {
  // The bitmap and the font go with the control, once its window is gone,
  // so that neither is in use.
  HBITMAP Bitmap() const { return static_cast<HBITMAP>(bitmap.Get()); }
  HFONT Font() const { return static_cast<HFONT>(font.Get()); }

  ControlLayout layout;
  ControlId id = kNoControl;
  bool visible = true;
  HWND hwnd = nullptr;  // null for windowless images and labels in a picture box
  GdiObject bitmap;     // images and picture boxes
  GdiObject font;
  int bitmapWidth = 0;
  int bitmapHeight = 0;
};

struct Win32Windowing::WindowData {
  Win32Windowing* owner = nullptr;
  WindowId id = -1;
  WindowLayout layout;
  WindowEvents* events = nullptr;
  HWND hwnd = nullptr;
  bool modalRunning = false;
  int pointer = kDefaultPointer;
  ControlId pressedImage = kNoControl;
  std::vector<std::unique_ptr<ControlData>> controls;
};

Win32Windowing::Win32Windowing(HINSTANCE instance) : instance_(instance) {
  const ScreenDc screen;
  const int dpiX = GetDeviceCaps(screen.Get(), LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  twipsPerPixelX_ = dpiX > 0 ? 1440.0 / dpiX : 15;
  twipsPerPixelY_ = dpiY > 0 ? 1440.0 / dpiY : 15;

  HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(TOLMARIN_ICON));
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32Windowing::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = icon != nullptr ? icon : LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassOnce(windowClass);

  WNDCLASSEXW pictureClass = {};
  pictureClass.cbSize = sizeof pictureClass;
  pictureClass.lpfnWndProc = &Win32Windowing::PictureProc;
  pictureClass.hInstance = instance_;
  pictureClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  pictureClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  pictureClass.lpszClassName = kPictureClass;
  RegisterClassOnce(pictureClass);
}

Win32Windowing::~Win32Windowing() {
  // No window may outlive the data its procedure points to.
  while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
}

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

int Win32Windowing::ToPixelsX(double twips) const {
  return static_cast<int>(std::lround(twips / twipsPerPixelX_));
}

int Win32Windowing::ToPixelsY(double twips) const {
  return static_cast<int>(std::lround(twips / twipsPerPixelY_));
}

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
  RECT rect = {0, 0, ToPixelsX(layout.clientWidth), ToPixelsY(layout.clientHeight)};
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  WindowData* raw = data.get();
  const WindowId id = raw->id;
  windows_.emplace(id, std::move(data));
  HWND hwnd = CreateWindowExW(exStyle, kWindowClass, WideText(layout.caption).c_str(), style, 0, 0,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              instance_, raw);
  if (hwnd == nullptr) {
    const DWORD error = GetLastError();
    windows_.erase(id);
    ThrowFailure("CreateWindowExW", error);
  }
  raw->hwnd = hwnd;
  return id;
}

ControlId Win32Windowing::AddControl(WindowId window, const ControlLayout& layout) {
  WindowData& w = Get(window);
  auto control = std::make_unique<ControlData>();
  control->layout = layout;
  control->id = static_cast<ControlId>(w.controls.size());

  const bool inPicture = layout.container != kNoControl;
  HWND parent =
      inPicture ? w.controls.at(static_cast<std::size_t>(layout.container))->hwnd : w.hwnd;
  const HMENU childId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + control->id));
  const DWORD childStyle = WS_CHILD | WS_VISIBLE;
  // Child windows are made at their final place and size: Wine's combo box
  // lays out its parts only once, when it is created.
  const int x = ToPixelsX(layout.left);
  const int y = ToPixelsY(layout.top);
  const int cx = ToPixelsX(layout.width);
  const int cy =
      ToPixelsY(layout.height) + (layout.kind == ControlKind::kDriveList ? kDropDownPixels : 0);

  if (layout.font.points > 0) {
    const ScreenDc dc;
    const int height = -MulDiv(static_cast<int>(std::lround(layout.font.points * 10)),
                               GetDeviceCaps(dc.Get(), LOGPIXELSY), 720);
    control->font.Reset(CreateFontW(height, 0, 0, 0, layout.font.weight, layout.font.italic,
                                    layout.font.underline, layout.font.strikeout, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH, WideText(layout.font.face).c_str()));
  }
  if (layout.builtinBitmap != 0) {
    control->bitmap.Reset(LoadImageW(instance_, MAKEINTRESOURCEW(layout.builtinBitmap),
                                     IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  }

  switch (layout.kind) {
    case ControlKind::kPictureBox:
      control->hwnd =
          CreateWindowExW(WS_EX_CLIENTEDGE, kPictureClass, L"", childStyle | WS_CLIPCHILDREN, x, y,
                          cx, cy, parent, childId, instance_, &w);
      break;
    case ControlKind::kImage:
      break;  // windowless: the picture box paints and hit-tests it
    case ControlKind::kLabel:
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
  const bool needsWindow =
      layout.kind != ControlKind::kImage && !(layout.kind == ControlKind::kLabel && inPicture);
  if (needsWindow && control->hwnd == nullptr) ThrowFailure("CreateWindowExW", GetLastError());
  if (control->hwnd != nullptr) {
    HFONT font =
        control->font ? control->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(control->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  ControlData* raw = control.get();
  w.controls.push_back(std::move(control));
  PlaceControl(w, *raw);
  return raw->id;
}

void Win32Windowing::PlaceControl(WindowData& window, ControlData& control) {
  if (control.hwnd != nullptr) {
    const int dropDown = control.layout.kind == ControlKind::kDriveList ? kDropDownPixels : 0;
    MoveWindow(control.hwnd, ToPixelsX(control.layout.left), ToPixelsY(control.layout.top),
               ToPixelsX(control.layout.width), ToPixelsY(control.layout.height) + dropDown, TRUE);
  } else {
    InvalidateImage(window, control);
  }
}

void Win32Windowing::InvalidateImage(WindowData& window, ControlData& control) {
  if (control.layout.container == kNoControl) return;
  HWND box = window.controls.at(static_cast<std::size_t>(control.layout.container))->hwnd;
  if (box != nullptr) InvalidateRect(box, nullptr, FALSE);
}

void Win32Windowing::DestroyWindow(WindowId window) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  std::unique_ptr<WindowData> data = std::move(found->second);
  windows_.erase(found);
  data->modalRunning = false;
  // The window's procedures still reach its data while it is destroyed.
  if (data->hwnd != nullptr) ::DestroyWindow(data->hwnd);
  // A handler of this very window may be running; the data, its bitmaps and
  // fonts go when the outermost handler returns, otherwise now.
  if (dispatching_ > 0) retired_.push_back(std::move(data));
}

void Win32Windowing::SetCaption(WindowId window, const std::string& caption) {
  SetWindowTextW(Get(window).hwnd, WideText(caption).c_str());
}

void Win32Windowing::SetWindowBounds(WindowId window, double left, double top, double width,
                                     double height) {
  SetWindowPos(Get(window).hwnd, nullptr, ToPixelsX(left), ToPixelsY(top), ToPixelsX(width),
               ToPixelsY(height), SWP_NOZORDER | SWP_NOACTIVATE);
}

Bounds Win32Windowing::WindowBounds(WindowId window) {
  RECT rect = {};
  GetWindowRect(Get(window).hwnd, &rect);
  return Bounds{rect.left * twipsPerPixelX_, rect.top * twipsPerPixelY_,
                (rect.right - rect.left) * twipsPerPixelX_,
                (rect.bottom - rect.top) * twipsPerPixelY_};
}

void Win32Windowing::ShowWindow(WindowId window) {
  HWND hwnd = Get(window).hwnd;
  ::ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  UpdateWindow(hwnd);
}

void Win32Windowing::ShowModal(WindowId window) {
  WindowData& w = Get(window);
  // Every other window of ours takes no input while this one is open.
  std::vector<HWND> disabled;
  for (auto& [id, other] : windows_) {
    if (other.get() != &w && other->hwnd != nullptr && IsWindowEnabled(other->hwnd) &&
        IsWindowVisible(other->hwnd)) {
      EnableWindow(other->hwnd, FALSE);
      disabled.push_back(other->hwnd);
    }
  }
  w.modalRunning = true;
  ShowWindow(window);
  // The first control in the tab order has the focus.
  if (HWND first = GetNextDlgTabItem(w.hwnd, nullptr, FALSE)) SetFocus(first);
  MSG message;
  // Looked up on every turn: a handler may destroy the window.
  for (WindowData* current = Find(window);
       current != nullptr && current->modalRunning && current->hwnd != nullptr &&
       IsWindowVisible(current->hwnd) && GetMessageW(&message, nullptr, 0, 0) > 0;
       current = Find(window)) {
    if (!IsDialogMessageW(current->hwnd, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (WindowData* current = Find(window)) current->modalRunning = false;
  for (HWND hwnd : disabled) EnableWindow(hwnd, TRUE);
}

void Win32Windowing::HideWindow(WindowId window) {
  WindowData& w = Get(window);
  if (w.hwnd != nullptr) ::ShowWindow(w.hwnd, SW_HIDE);
  w.modalRunning = false;
}

void Win32Windowing::SetPointer(WindowId window, int pointer) {
  Get(window).pointer = pointer;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(pointer == kHourglassPointer ? 32514 : 32512)));
}

void Win32Windowing::SetControlBounds(WindowId window, ControlId control, double left, double top,
                                      double width, double height) {
  WindowData& w = Get(window);
  ControlData& c = *w.controls.at(static_cast<std::size_t>(control));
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
  c.visible = visible;
  if (c.hwnd != nullptr) {
    ::ShowWindow(c.hwnd, visible ? SW_SHOW : SW_HIDE);
  } else {
    InvalidateImage(w, c);
  }
}

void Win32Windowing::SetControlCaption(WindowId window, ControlId control,
                                       const std::string& caption) {
  WindowData& w = Get(window);
  ControlData& c = *w.controls.at(static_cast<std::size_t>(control));
  c.layout.caption = caption;
  if (c.hwnd != nullptr) {
    SetWindowTextW(c.hwnd, WideText(caption).c_str());
  } else {
    InvalidateImage(w, c);
  }
}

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
  c.bitmap = std::move(bitmap);
  c.bitmapWidth = info.bmWidth;
  c.bitmapHeight = info.bmHeight;
  // The box takes the bitmap's size plus its 2-pixel sunken border.
  const int border = c.layout.kind == ControlKind::kPictureBox ? 4 : 0;
  c.layout.width = (info.bmWidth + border) * twipsPerPixelX_;
  c.layout.height = (info.bmHeight + border) * twipsPerPixelY_;
  PlaceControl(w, c);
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
  SendMessageW(c.hwnd, WM_SETREDRAW, FALSE, 0);
  SendMessageW(c.hwnd, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    const std::wstring line = WideText(item);
    SendMessageW(c.hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessageW(c.hwnd, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SendMessageW(c.hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(c.hwnd, nullptr, TRUE);
}

int Win32Windowing::ListSelection(WindowId window, ControlId control) {
  ControlData& c = *Get(window).controls.at(static_cast<std::size_t>(control));
  if (c.hwnd == nullptr) return -1;
  const bool combo = c.layout.kind == ControlKind::kDriveList;
  return static_cast<int>(SendMessageW(c.hwnd, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

ScreenMetrics Win32Windowing::Screen() {
  return ScreenMetrics{GetSystemMetrics(SM_CXSCREEN) * twipsPerPixelX_,
                       GetSystemMetrics(SM_CYSCREEN) * twipsPerPixelY_, twipsPerPixelX_,
                       twipsPerPixelY_};
}

void Win32Windowing::RunEventLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchWithDialogKeys(message);
}

void Win32Windowing::PumpEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the loop that waits for it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchWithDialogKeys(message);
  }
}

Win32Windowing::ControlData* Win32Windowing::ImageAt(WindowData& window, ControlId box, int x,
                                                     int y) {
  // The last-added shown image lies on top.
  for (std::size_t i = window.controls.size(); i-- > 0;) {
    ControlData& c = *window.controls[i];
    if (c.layout.kind != ControlKind::kImage || !c.visible || c.layout.container != box) continue;
    const int left = ToPixelsX(c.layout.left);
    const int top = ToPixelsY(c.layout.top);
    if (x >= left && x < left + ToPixelsX(c.layout.width) && y >= top &&
        y < top + ToPixelsY(c.layout.height)) {
      return &c;
    }
  }
  return nullptr;
}

void Win32Windowing::PaintPicture(WindowData& window, ControlData& box, HDC dc) {
  RECT client = {};
  GetClientRect(box.hwnd, &client);
  FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  const MemoryDc memory(CreateCompatibleDC(dc));
  auto blit = [&](HBITMAP bitmap, int x, int y) {
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    HGDIOBJ old = SelectObject(memory.Get(), bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, SRCCOPY);
    SelectObject(memory.Get(), old);
  };
  if (box.bitmap) blit(box.Bitmap(), 0, 0);
  for (auto& control : window.controls) {
    ControlData& c = *control;
    if (c.layout.container != box.id || !c.visible) continue;
    const int x = ToPixelsX(c.layout.left);
    const int y = ToPixelsY(c.layout.top);
    if (c.layout.kind == ControlKind::kImage && c.bitmap) {
      blit(c.Bitmap(), x, y);
    } else if (c.layout.kind == ControlKind::kLabel && !c.layout.caption.empty()) {
      RECT area = {x, y, x + ToPixelsX(c.layout.width), y + ToPixelsY(c.layout.height)};
      HGDIOBJ oldFont = SelectObject(
          dc, c.font ? c.Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      const std::wstring caption = WideText(c.layout.caption);
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &area,
                DT_LEFT | DT_TOP | DT_NOPREFIX);
      SelectObject(dc, oldFont);
    }
  }
}

Win32Windowing::MouseTarget Win32Windowing::TargetAt(WindowData& window, ControlData& box, int x,
                                                     int y) {
  // A shown image takes the mouse over its own area; elsewhere the box does.
  if (ControlData* image = ImageAt(window, box.id, x, y)) {
    return {image->id, (x - ToPixelsX(image->layout.left)) * twipsPerPixelX_,
            (y - ToPixelsY(image->layout.top)) * twipsPerPixelY_};
  }
  return {box.id, x * twipsPerPixelX_, y * twipsPerPixelY_};
}

bool Win32Windowing::ShowHourglass(const WindowData& window) {
  if (window.pointer != kHourglassPointer) return false;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
  return true;
}

LRESULT Win32Windowing::HandlePicture(WindowData& window, ControlData& box, UINT message,
                                      WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  auto button = [&](UINT m) {
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) return kLeftButton;
    if (m == WM_RBUTTONDOWN || m == WM_RBUTTONUP) return kRightButton;
    return kMiddleButton;
  };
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
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      SetCapture(box.hwnd);
      const MouseTarget target = TargetAt(window, box, x, y);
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
      window.events->OnClose();
      return 0;
    case WM_COMMAND: {
      // Enter comes as IDOK from the dialog keyboard handling: it presses the
      // default button, if there is one. Esc comes as IDCANCEL.
      if (LOWORD(wParam) == IDOK && lParam == 0) {
        for (auto& control : window.controls) {
          if (control->layout.kind == ControlKind::kButton && control->layout.isDefault &&
              control->visible) {
            // The handler may destroy the window: nothing of it is read after.
            window.events->OnClick(control->id);
            return 0;
          }
        }
        return 0;
      }
      if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
        window.events->OnEscape();
        return 0;
      }
      const int id = LOWORD(wParam) - kFirstChildId;
      if (id >= 0 && static_cast<std::size_t>(id) < window.controls.size()) {
        const int code = HIWORD(wParam);
        const ControlKind kind = window.controls[static_cast<std::size_t>(id)]->layout.kind;
        if (kind == ControlKind::kButton && code == BN_CLICKED) {
          window.events->OnClick(id);
        } else if (kind == ControlKind::kDriveList && code == CBN_SELCHANGE) {
          window.events->OnChange(id);
        } else if (kind == ControlKind::kFolderList && code == LBN_DBLCLK) {
          window.events->OnDoubleClick(id);
        } else if (kind == ControlKind::kFolderList && code == LBN_SELCHANGE) {
          window.events->OnClick(id);
        }
      }
      return 0;
    }
    case WM_SETCURSOR:
      if (ShowHourglass(window)) return TRUE;
      break;
    default:
      break;
  }
  return DefWindowProcW(window.hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Windowing::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* window = static_cast<WindowData*>(create->lpCreateParams);
    window->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr || window->events == nullptr) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    window->hwnd = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  DispatchScope scope(*window->owner);
  return window->owner->HandleWindow(*window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Windowing::PictureProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window != nullptr) {
    for (auto& control : window->controls) {
      if (control->hwnd != hwnd) continue;
      if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        control->hwnd = nullptr;
        break;
      }
      DispatchScope scope(*window->owner);
      return window->owner->HandlePicture(*window, *control, message, wParam, lParam);
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tolmarin::platform::win32
