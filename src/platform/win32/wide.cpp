/*
 * Converts between the program's UTF-8 and the system's UTF-16, for text and for paths. WidePath
 * converts a UTF-8 path, then passes it through SystemPathForm, which adds the long-path prefix
 * once the full path reaches kLongPathFrom. PathFromSystem removes that prefix from a path the
 * system gives back, so the program sees the ordinary form.
 */
#include "platform/win32/wide.h"

#include "platform/unicode.h"

namespace tolmarin::platform::win32 {

static_assert(sizeof(wchar_t) == 2, "the system's UTF-16");

namespace {

bool StartsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

// "C:\..." or "\\server\...": what the system takes without the current
// folder.
bool IsFullPath(const std::wstring& path) {
  // "C:x" has no separator after the colon and is relative to that drive's current folder, so it
  // does not count as full.
  const bool onDrive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
  const bool onShare = path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
                       (path[1] == L'\\' || path[1] == L'/');
  return onDrive || onShare;
}

}  // namespace

bool ToWide(std::string_view utf8, std::wstring& wide) { return Utf8ToUtf16(utf8, wide); }

bool ToUtf8(std::wstring_view wide, std::string& utf8) { return Utf16ToUtf8(wide, utf8); }

std::wstring WideText(std::string_view utf8) { return Utf8ToUtf16ForDisplay<wchar_t>(utf8); }

std::string Utf8Text(std::wstring_view wide) { return Utf16ToUtf8ForDisplay(wide); }

std::wstring SystemPathForm(const std::wstring& path) {
  if (path.size() < kLongPathFrom && IsFullPath(path)) return path;
  if (StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) return path;
  std::wstring full;
  if (!FillWide([&](wchar_t* buffer,
                    DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); },
                full)) {
    return path;  // the call that gets it fails the same way, and says why
  }
  // Still short once made full: the path goes on exactly as given, with no prefix.
  if (full.size() < kLongPathFrom) return path;
  // A share drops its two leading backslashes: "\\server\share\f" becomes
  // "\\?\UNC\server\share\f".
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

WidePath::WidePath(std::string_view path) {
  std::wstring wide;
  valid_ = ToWide(path, wide);
  if (valid_) path_ = SystemPathForm(wide);
}

bool PathFromSystem(std::wstring_view path, std::string& utf8) {
  // Undoes SystemPathForm: "\\?\UNC\server\share" (the prefix is 8 characters) gives back
  // "\\server\share".
  if (StartsWith(path, L"\\\\?\\UNC\\")) {
    std::wstring ordinary = L"\\\\" + std::wstring(path.substr(8));
    return ToUtf8(ordinary, utf8);
  }
  // "\\?\C:\x" has its colon at index 5 and becomes "C:\x"; any other "\\?\" path keeps its
  // prefix.
  if (StartsWith(path, L"\\\\?\\") && path.size() >= 6 && path[5] == L':') {
    path.remove_prefix(4);
  }
  return ToUtf8(path, utf8);
}

}  // namespace tolmarin::platform::win32
