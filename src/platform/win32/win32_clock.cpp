/*
 * Reads local time, the user's short date format and the tick count straight from kernel32, with
 * nothing kept between calls.
 */
#include "platform/win32/win32_clock.h"

#include "platform/win32/wide.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

Date Win32Clock::Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return Date{now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond};
}

std::string Win32Clock::ShortDateText() {
  int needed = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, nullptr, 0);
  if (needed <= 0) return "";
  std::wstring text(static_cast<std::size_t>(needed), L'\0');
  int written =
      GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text.data(), needed);
  // The count includes the closing zero: when 11 characters are written, 10 are kept.
  text.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
  return Utf8Text(text);
}

// GetTickCount wraps to 0 after about 49.7 days.
std::uint32_t Win32Clock::Milliseconds() { return GetTickCount(); }

}  // namespace tolmarin::platform::win32
