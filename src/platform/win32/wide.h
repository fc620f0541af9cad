// The edge between the program's UTF-8 and the system's UTF-16. Every text
// and path a Win32 call takes or gives passes through here, so the rest of
// the backend calls the wide (-W) functions with what these hand it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// Names (paths, registry keys and values): false when the text is not well
// formed, which no name of the system is.
bool ToWide(std::string_view utf8, std::wstring& wide);
bool ToUtf8(std::wstring_view wide, std::string& utf8);

// Texts that are only shown (captions, messages, list lines): what is not
// well formed shows as U+FFFD instead of failing the call.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// From this length on a path needs the "\\?\" form: CreateDirectoryW's
// limit, MAX_PATH less the room of an 8.3 name.
inline constexpr std::size_t kLongPathFrom = MAX_PATH - 12;

// A path as the wide file calls take it. A full path too long for the
// ordinary form is made absolute (".", ".." and '/' resolved as the system
// resolves them) and given the "\\?\" prefix; other paths pass as they are.
class WidePath {
 public:
  explicit WidePath(std::string_view path);
  // kInvalidName when the path is not well-formed UTF-8.
  Status Error() const { return valid_ ? status::kOk : status::kInvalidName; }
  explicit operator bool() const { return valid_; }
  const wchar_t* c_str() const { return path_.c_str(); }
  const std::wstring& str() const { return path_; }

 private:
  std::wstring path_;
  bool valid_ = false;
};

// The form the system needs for `path` (see WidePath).
std::wstring SystemPathForm(const std::wstring& path);
// A path a call gave back, in UTF-8 and its ordinary form: "\\?\C:\x" is
// "C:\x" and "\\?\UNC\server\share" is "\\server\share". False when it is
// not well formed.
bool PathFromSystem(std::wstring_view path, std::string& utf8);

// Calls of the kind "fill this buffer of n characters": `call(buffer, n)`
// returns the length written (without the zero) when it fitted, the size
// needed (with the zero) when not, and 0 on failure, as GetCurrentDirectoryW,
// GetTempPathW, GetFullPathNameW, GetLongPathNameW and
// GetFinalPathNameByHandleW do. False on failure, GetLastError() telling why.
template <typename Call>
bool FillWide(Call call, std::wstring& out) {
  out.assign(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD length = call(out.data(), static_cast<DWORD>(out.size()));
    if (length == 0) {
      // An empty answer that is not an error (an empty path, say).
      if (GetLastError() == ERROR_SUCCESS) {
        out.clear();
        return true;
      }
      return false;
    }
    if (length < out.size()) {
      out.resize(length);
      return true;
    }
    out.assign(length, L'\0');  // grown meanwhile: ask again
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return false;
}

}  // namespace tolmarin::platform::win32
