// What a screen reader finds of an area of a picture (windowing.h): the
// system's own answers for the area's window (its place, its parent, its
// focus), with the area's caption as its name, the role of a push button,
// and the selected state while its picture shows. Wine's standard object
// and Windows' for a window of its own class report a plain client area.
#pragma once

#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// Messages the area's window answers for its accessible object, which may
// outlive it: a client keeps what it was given as long as it likes.
inline constexpr UINT kAreaSelectedMessage = WM_APP + 1;  // nonzero: the picture shows
inline constexpr UINT kAreaActivateMessage = WM_APP + 2;  // posted: act as Enter would

// WM_GETOBJECT's answer for the area's window `area`.
LRESULT AreaObjectFor(HWND area, WPARAM flags, LPARAM objectId);

}  // namespace tolmarin::platform::win32
