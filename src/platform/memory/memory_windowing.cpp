/*
 * Simulates a windowing system in memory so tests can drive a program's windows. Windows live in a
 * vector indexed by WindowId and are never removed, only marked destroyed; each window's controls
 * sit in their own vector indexed by ControlId. Test calls such as PressTab, PressEnter, PressAt
 * or SelectListItem move the focus or turn into callbacks on the WindowEvents given at creation.
 * ShowModal hands a window to queued handlers that must close it, and PumpEvents runs actions
 * scheduled for a given call number. Sizes are kept in twips, converted from pixels with the
 * screen metrics.
 */
#include "platform/memory/memory_windowing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace tolmarin::platform::memory {

namespace {

// Frame and title bar, in pixels, as a classic fixed window has them.
constexpr double kFramePixels = 3;
// With 15 twips per pixel, a window's outer height is the client height plus (2 × 3 + 19) × 15 =
// 375 twips, and its width is the client width plus 90.
constexpr double kTitlePixels = 19;
// A picture box draws this border on each side, so it grows by twice this around a loaded bitmap.
constexpr double kPictureBorderPixels = 2;

// Reads only the first 26 bytes of a BMP file: the "BM" signature, then the width at offset 18 and
// the height at offset 22, as little-endian signed 32-bit numbers. A failed open, a short read, a
// width of zero or less, or a height of zero gives false and leaves widthPx and heightPx
// untouched.
bool ReadBitmapSize(FileSystem& files, const std::string& path, double& widthPx, double& heightPx) {
  std::unique_ptr<BinaryFile> file;
  if (files.Open(path, OpenMode::kRead, file) != status::kOk) {
    return false;
  }
  unsigned char header[26] = {};
  std::uint32_t done = 0;
  if (file->Read(header, sizeof header, done) != status::kOk || done != sizeof header ||
      header[0] != 'B' || header[1] != 'M') {
    return false;
  }
  auto dword = [&](int at) {
    // The top byte is widened to unsigned before the shift by 24, since shifting a byte of 128 or
    // more into an int's sign bit would overflow.
    return static_cast<std::int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                     static_cast<std::uint32_t>(header[at + 3]) << 24);
  };
  const std::int32_t width = dword(18);
  const std::int32_t height = dword(22);
  if (width <= 0 || height == 0) {
    return false;
  }
  widthPx = width;
  // A negative height marks a top-down bitmap and its size is the magnitude: bytes F0 FF FF FF
  // give -16, a height of 16 pixels.
  heightPx = height < 0 ? -static_cast<double>(height) : height;
  return true;
}

}  // namespace

// files may be null, and LoadPicture then always fails.
MemoryWindowing::MemoryWindowing(FileSystem* files) : files_(files) {}

// An unknown id throws std::out_of_range from at. A destroyed window throws std::logic_error, so
// tests notice late use.
MemoryWindow& MemoryWindowing::Get(WindowId window) {
  MemoryWindow& w = windows_.at(static_cast<std::size_t>(window));
  if (w.destroyed) {
    throw std::logic_error("window " + std::to_string(window) + " used after it was destroyed");
  }
  return w;
}

// Skips the destroyed check, so tests can inspect a window after it was destroyed.
const MemoryWindow& MemoryWindowing::Window(WindowId window) const {
  return windows_.at(static_cast<std::size_t>(window));
}

// events is kept by pointer, not owned, so it must stay alive while the window gets input. Ids are
// vector indexes, counting up from 0.
WindowId MemoryWindowing::CreateWindow(const WindowLayout& layout, WindowEvents& events) {
  MemoryWindow window;
  window.layout = layout;
  window.events = &events;
  window.caption = layout.caption;
  window.bounds.width = layout.clientWidth + 2 * kFramePixels * screen_.twipsPerPixelX;
  window.bounds.height =
      layout.clientHeight + (2 * kFramePixels + kTitlePixels) * screen_.twipsPerPixelY;
  windows_.push_back(window);
  return static_cast<WindowId>(windows_.size() - 1);
}

// Control ids count up from 0 within each window.
ControlId MemoryWindowing::AddControl(WindowId window, const ControlLayout& layout) {
  MemoryWindow& w = Get(window);
  MemoryControl control;
  control.layout = layout;
  w.controls.push_back(control);
  return static_cast<ControlId>(w.controls.size() - 1);
}

void MemoryWindowing::DestroyWindow(WindowId window) {
  // Uses at rather than Get, so destroying a window twice does not throw. The slot stays, so later
  // ids do not shift.
  MemoryWindow& w = windows_.at(static_cast<std::size_t>(window));
  w.destroyed = true;
  w.visible = false;
}

void MemoryWindowing::SetCaption(WindowId window, const std::string& caption) {
  Get(window).caption = caption;
}

void MemoryWindowing::SetWindowBounds(WindowId window, double left, double top, double width,
                                      double height) {
  Get(window).bounds = Bounds{left, top, width, height};
}

Bounds MemoryWindowing::WindowBounds(WindowId window) { return Get(window).bounds; }

void MemoryWindowing::ShowWindow(WindowId window) {
  MemoryWindow& w = Get(window);
  w.visible = true;
  // A focus still in the tab order is kept; otherwise it moves to the first control.
  FocusFirst(w);
}

// Each handler queued with OnNextModal serves one call, in order. When none is queued the default
// handler runs, and with neither the window stays open and the check below throws.
void MemoryWindowing::ShowModal(WindowId window) {
  Get(window).visible = true;
  Get(window).modal = true;
  FocusFirst(Get(window));
  ++modalCount_;
  if (!modalHandlers_.empty()) {
    // Taken off the queue before the call, so a handler can queue another for a nested modal
    // window.
    auto handler = std::move(modalHandlers_.front());
    modalHandlers_.pop_front();
    handler(window);
  } else if (defaultModalHandler_) {
    defaultModalHandler_(window);
  }
  // Looked up again rather than kept from above: a handler that creates windows can grow the
  // vector and move this one.
  MemoryWindow& w = windows_.at(static_cast<std::size_t>(window));
  // The handler must hide or destroy the window; otherwise std::logic_error names its caption.
  if (w.visible && !w.destroyed) {
    throw std::logic_error("modal window left open: " + w.caption);
  }
  w.modal = false;
}

// Only width and height shrink by scale_; the other metrics come back as stored.
ScreenMetrics MemoryWindowing::Screen() {
  ScreenMetrics screen = screen_;
  screen.width /= scale_;
  screen.height /= scale_;
  return screen;
}

void MemoryWindowing::ChangeDpi(double dotsPerInch) {
  screen_.dotsPerInch = dotsPerInch;
  // Only shown, not destroyed windows are told. The index and size are read afresh each turn, so
  // windows added by a handler do not break the loop.
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].visible && !windows_[i].destroyed) windows_[i].events->OnDpiChanged();
  }
}

void MemoryWindowing::AtPumpEvents(int call, std::function<void()> action) {
  // Call numbers are 1-based and count PumpEvents calls. After two pumps, scheduling call 2
  // throws, while call 3 runs at the next pump.
  if (call <= pumpCount_) {
    throw std::logic_error("PumpEvents call " + std::to_string(call) + " has already been made");
  }
  pumpActions_.emplace(call, std::move(action));
}

void MemoryWindowing::PumpEvents() {
  const int call = ++pumpCount_;
  // Taken out first: an action may queue another for a later call.
  auto [first, last] = pumpActions_.equal_range(call);
  std::vector<std::function<void()>> actions;
  for (auto it = first; it != last; ++it) actions.push_back(std::move(it->second));
  pumpActions_.erase(first, last);
  for (auto& action : actions) action();
}

void MemoryWindowing::HideWindow(WindowId window) { Get(window).visible = false; }

void MemoryWindowing::SetPointer(WindowId window, int pointer) { Get(window).pointer = pointer; }

void MemoryWindowing::SetControlBounds(WindowId window, ControlId control, double left, double top,
                                       double width, double height) {
  ControlLayout& layout = Get(window).controls.at(static_cast<std::size_t>(control)).layout;
  layout.left = left;
  layout.top = top;
  layout.width = width;
  layout.height = height;
}

void MemoryWindowing::SetControlVisible(WindowId window, ControlId control, bool visible) {
  MemoryWindow& w = Get(window);
  MemoryControl& c = w.controls.at(static_cast<std::size_t>(control));
  c.visible = visible;
  // A hidden area keeps its place; a hidden button cannot keep the focus.
  if (!visible && w.focus == control && c.layout.kind != ControlKind::kImage) FocusFirst(w);
}

void MemoryWindowing::SetControlEnabled(WindowId window, ControlId control, bool enabled) {
  MemoryWindow& w = Get(window);
  w.controls.at(static_cast<std::size_t>(control)).enabled = enabled;
  // A disabled control that had the focus passes it to the first in the tab order.
  if (!enabled && w.focus == control) FocusFirst(w);
}

// A control takes part when its tabIndex is 0 or more and it is enabled; an image counts even when
// hidden. stable_sort keeps add order among equal indexes, so tabIndex 2, 0, 2 on ids 0, 1, 2
// gives the order 1, 0, 2.
std::vector<ControlId> MemoryWindowing::TabOrder(const MemoryWindow& window) const {
  std::vector<ControlId> order;
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    const MemoryControl& c = window.controls[i];
    const bool shown = c.visible || c.layout.kind == ControlKind::kImage;
    if (c.layout.tabIndex >= 0 && c.enabled && shown) order.push_back(static_cast<ControlId>(i));
  }
  std::stable_sort(order.begin(), order.end(), [&](ControlId a, ControlId b) {
    return window.controls[static_cast<std::size_t>(a)].layout.tabIndex <
           window.controls[static_cast<std::size_t>(b)].layout.tabIndex;
  });
  return order;
}

// A focus still in the tab order is kept. Otherwise the first control takes it, or kNoControl when
// none can.
void MemoryWindowing::FocusFirst(MemoryWindow& window) {
  const std::vector<ControlId> order = TabOrder(window);
  if (std::find(order.begin(), order.end(), window.focus) != order.end()) return;
  window.focus = order.empty() ? kNoControl : order.front();
}

// Moves around the tab order and wraps: with order 1, 0, 2 and focus on 2, forwards goes to 1 and
// backwards to 0. A focus outside the order goes to the first control, or to the last when going
// backwards.
void MemoryWindowing::PressTab(WindowId window, bool backwards) {
  MemoryWindow& w = Get(window);
  const std::vector<ControlId> order = TabOrder(w);
  if (order.empty()) return;
  auto at = std::find(order.begin(), order.end(), w.focus);
  if (at == order.end()) {
    w.focus = backwards ? order.back() : order.front();
  } else if (backwards) {
    w.focus = at == order.begin() ? order.back() : *(at - 1);
  } else {
    w.focus = at + 1 == order.end() ? order.front() : *(at + 1);
  }
}

// A focused image or button acts on both keys. Otherwise only Enter acts, clicking the first
// visible, enabled default button in add order, and Space does nothing.
void MemoryWindowing::ActOnFocus(MemoryWindow& window, bool enter) {
  const ControlId focus = window.focus;
  if (focus != kNoControl) {
    const MemoryControl& c = window.controls[static_cast<std::size_t>(focus)];
    if (c.layout.kind == ControlKind::kImage) {
      window.events->OnActivate(focus);
      return;
    }
    if (c.layout.kind == ControlKind::kButton) {
      window.events->OnClick(focus);
      return;
    }
  }
  if (!enter) return;
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    const MemoryControl& c = window.controls[i];
    if (c.layout.kind == ControlKind::kButton && c.layout.isDefault && c.visible && c.enabled) {
      window.events->OnClick(static_cast<ControlId>(i));
      return;
    }
  }
}

void MemoryWindowing::PressEnter(WindowId window) { ActOnFocus(Get(window), true); }

void MemoryWindowing::PressSpace(WindowId window) { ActOnFocus(Get(window), false); }

// Lists only controls in the tab order. An entry is marked selectable only for a visible image
// whose layout allows selection. Uses Window, so a destroyed window can still be read.
std::vector<AccessibleControl> MemoryWindowing::Accessible(WindowId window) const {
  const MemoryWindow& w = Window(window);
  std::vector<AccessibleControl> found;
  for (ControlId id : TabOrder(w)) {
    const MemoryControl& c = w.controls[static_cast<std::size_t>(id)];
    found.push_back(AccessibleControl{
        c.layout.caption, c.layout.kind == ControlKind::kImage && c.layout.selectable && c.visible,
        w.focus == id});
  }
  return found;
}

void MemoryWindowing::SetControlCaption(WindowId window, ControlId control,
                                        const std::string& caption) {
  Get(window).controls.at(static_cast<std::size_t>(control)).layout.caption = caption;
}

// Fails without touching the control when there is no file system or the file is not a readable
// bitmap.
bool MemoryWindowing::LoadPicture(WindowId window, ControlId control, const std::string& path,
                                  double& width, double& height) {
  double widthPx = 0;
  double heightPx = 0;
  if (files_ == nullptr || !ReadBitmapSize(*files_, path, widthPx, heightPx)) {
    return false;
  }
  MemoryControl& c = Get(window).controls.at(static_cast<std::size_t>(control));
  c.picturePath = path;
  const double border = c.layout.kind == ControlKind::kPictureBox ? 2 * kPictureBorderPixels : 0;
  // Example: a 32 by 32 bitmap at 15 twips per pixel makes an image 480 twips square and a picture
  // box (32 + 4) × 15 = 540.
  c.layout.width = (widthPx + border) * screen_.twipsPerPixelX;
  c.layout.height = (heightPx + border) * screen_.twipsPerPixelY;
  width = c.layout.width;
  height = c.layout.height;
  return true;
}

void MemoryWindowing::SetListItems(WindowId window, ControlId control,
                                   const std::vector<std::string>& items, int selected) {
  // Raises no event, unlike SelectListItem.
  MemoryControl& c = Get(window).controls.at(static_cast<std::size_t>(control));
  c.items = items;
  c.selected = selected;
}

int MemoryWindowing::ListSelection(WindowId window, ControlId control) {
  return Get(window).controls.at(static_cast<std::size_t>(control)).selected;
}

void MemoryWindowing::SelectListItem(WindowId window, ControlId control, int index) {
  MemoryWindow& w = Get(window);
  MemoryControl& c = w.controls.at(static_cast<std::size_t>(control));
  c.selected = index;
  // A drive list reports a selection as a change; every other list reports it as a click.
  if (c.layout.kind == ControlKind::kDriveList) {
    w.events->OnChange(control);
  } else {
    w.events->OnClick(control);
  }
}

void MemoryWindowing::DoubleClickListItem(WindowId window, ControlId control, int index) {
  MemoryWindow& w = Get(window);
  // Only OnDoubleClick fires; no click comes before it.
  w.controls.at(static_cast<std::size_t>(control)).selected = index;
  w.events->OnDoubleClick(control);
}

void MemoryWindowing::OnNextModal(std::function<void(WindowId)> handler) {
  modalHandlers_.push_back(std::move(handler));
}

// Matches the caption from the layout, not one set later by SetCaption, and includes destroyed
// windows. The first match wins, and -1 means none.
WindowId MemoryWindowing::FindWindow(const std::string& caption) const {
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].layout.caption == caption) return static_cast<WindowId>(i);
  }
  return -1;
}

// Throws std::out_of_range when no control has that name; the first match wins.
ControlId MemoryWindowing::FindControl(WindowId window, const std::string& name) const {
  const MemoryWindow& w = Window(window);
  for (std::size_t i = 0; i < w.controls.size(); ++i) {
    if (w.controls[i].layout.name == name) return static_cast<ControlId>(i);
  }
  throw std::out_of_range("no control " + name);
}

const MemoryControl& MemoryWindowing::Control(WindowId window, const std::string& name) const {
  return Window(window).controls.at(static_cast<std::size_t>(FindControl(window, name)));
}

ControlId MemoryWindowing::ImageAt(const MemoryWindow& window, ControlId pictureBox, double x,
                                   double y) const {
  // The last-added shown image lies on top.
  for (std::size_t i = window.controls.size(); i-- > 0;) {
    const MemoryControl& c = window.controls[i];
    // The bounds are half-open: an image at left 100 with width 50 is hit for x from 100 up to but
    // not including 150. Only images inside pictureBox count.
    if (c.layout.kind == ControlKind::kImage && c.visible && c.layout.container == pictureBox &&
        x >= c.layout.left && x < c.layout.left + c.layout.width && y >= c.layout.top &&
        y < c.layout.top + c.layout.height) {
      return static_cast<ControlId>(i);
    }
  }
  return kNoControl;
}

void MemoryWindowing::PressAt(WindowId window, ControlId pictureBox, double x, double y,
                              int button) {
  MemoryWindow& w = Get(window);
  const ControlId image = ImageAt(w, pictureBox, x, y);
  // Outside every image, the picture box itself gets the press, with the coordinates as given.
  if (image == kNoControl) {
    w.events->OnMouseDown(pictureBox, button, 0, x, y);
    return;
  }
  const ControlLayout& layout = w.controls[static_cast<std::size_t>(image)].layout;
  // Coordinates are made relative to the image, and only the left button also clicks it.
  w.events->OnMouseDown(image, button, 0, x - layout.left, y - layout.top);
  if (button == kLeftButton) {
    w.events->OnClick(image);
  }
}

void MemoryWindowing::MoveMouseAt(WindowId window, ControlId pictureBox, double x, double y) {
  MemoryWindow& w = Get(window);
  const ControlId image = ImageAt(w, pictureBox, x, y);
  if (image == kNoControl) {
    w.events->OnMouseMove(pictureBox, 0, 0, x, y);
    return;
  }
  const ControlLayout& layout = w.controls[static_cast<std::size_t>(image)].layout;
  // As with PressAt, the move is reported in the image's own coordinates.
  w.events->OnMouseMove(image, 0, 0, x - layout.left, y - layout.top);
}

void MemoryWindowing::ClickControl(WindowId window, ControlId control) {
  // Fires OnClick at once, whatever the control's visibility or enabled state.
  Get(window).events->OnClick(control);
}

// Only raises OnClose; the window stays as it is unless the handler hides or destroys it.
void MemoryWindowing::CloseWindow(WindowId window) { Get(window).events->OnClose(); }

void MemoryWindowing::PressEscape(WindowId window) { Get(window).events->OnEscape(); }

}  // namespace tolmarin::platform::memory
