// Owners of the system's handles. Each closes its handle exactly once: when
// it goes, or when it is given another; it moves and never copies. So no
// way out of a function can leak a handle or close one twice.
#pragma once

#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// Traits name the handle's type, its empty value and how it is closed.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle)
      : handle_(Traits::IsEmpty(handle) ? Traits::kEmpty : handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return !Traits::IsEmpty(handle_); }

  // Gives the handle up without closing it.
  Handle Release() {
    Handle handle = handle_;
    handle_ = Traits::kEmpty;
    return handle;
  }
  // Closes the handle held, if any, and holds `handle` from now on.
  void Reset(Handle handle = Traits::kEmpty) {
    if (!Traits::IsEmpty(handle_)) Traits::Close(handle_);
    handle_ = handle;
  }
  // Closes it now, for a caller that needs the system's answer (a file's
  // last write can fail at its close). False when nothing was held.
  bool Close() {
    if (Traits::IsEmpty(handle_)) return false;
    return Traits::Close(Release()) != FALSE;
  }

 private:
  Handle handle_ = Traits::kEmpty;
};

// Files, processes, threads, mutexes: CloseHandle. CreateFile fails with
// INVALID_HANDLE_VALUE, the others with null; both count as empty.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static inline const Handle kEmpty = nullptr;
  static bool IsEmpty(Handle handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
  static BOOL Close(Handle handle) { return CloseHandle(handle); }
};
using KernelHandle = UniqueHandle<KernelHandleTraits>;

// A folder search of FindFirstFile: FindClose.
struct FindHandleTraits {
  using Handle = HANDLE;
  static inline const Handle kEmpty = INVALID_HANDLE_VALUE;
  static bool IsEmpty(Handle handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
  static BOOL Close(Handle handle) { return FindClose(handle); }
};
using FindHandle = UniqueHandle<FindHandleTraits>;

// Bitmaps, fonts, brushes: DeleteObject.
struct GdiObjectTraits {
  using Handle = HGDIOBJ;
  static inline const Handle kEmpty = nullptr;
  static bool IsEmpty(Handle handle) { return handle == nullptr; }
  static BOOL Close(Handle handle) { return DeleteObject(handle); }
};
using GdiObject = UniqueHandle<GdiObjectTraits>;

// A memory device context of CreateCompatibleDC: DeleteDC.
struct MemoryDcTraits {
  using Handle = HDC;
  static inline const Handle kEmpty = nullptr;
  static bool IsEmpty(Handle handle) { return handle == nullptr; }
  static BOOL Close(Handle handle) { return DeleteDC(handle); }
};
using MemoryDc = UniqueHandle<MemoryDcTraits>;

// The screen's device context of GetDC(nullptr), for as long as it lives.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace tolmarin::platform::win32
