// Text inside the program is UTF-8; the system speaks UTF-16, and older
// programs and files one single-byte code page or another. These are the
// conversions between them, the same on every backend.
//
// The strict conversions refuse what is not well formed (a sequence cut
// short, an overlong form, a surrogate code point, a code above U+10FFFF, an
// unpaired surrogate in UTF-16), so that a name never changes on its way
// through: a path that cannot be converted exactly is not a path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolmarin::platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

namespace unicode_detail {

inline bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// The code point at `at`, moving past it; false (not moving) when the bytes
// there do not form one.
inline bool NextCodePoint(std::string_view utf8, std::size_t& at, char32_t& code) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  if (lead < 0x80) {
    code = lead;
    ++at;
    return true;
  }
  std::size_t length = 0;
  char32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    lowest = 0x80;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    lowest = 0x800;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    lowest = 0x10000;
    code = lead & 0x07;
  } else {
    return false;
  }
  if (utf8.size() - at < length) return false;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[at + k]);
    if ((next & 0xC0) != 0x80) return false;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || IsSurrogate(code)) return false;
  at += length;
  return true;
}

inline void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

template <typename Char16>
void AppendUtf16(char32_t code, std::basic_string<Char16>& out) {
  if (code < 0x10000) {
    out += static_cast<Char16>(code);
  } else {
    code -= 0x10000;
    out += static_cast<Char16>(0xD800 + (code >> 10));
    out += static_cast<Char16>(0xDC00 + (code & 0x3FF));
  }
}

}  // namespace unicode_detail

// UTF-8 to UTF-16 (wchar_t on Windows, char16_t elsewhere); false, with
// `utf16` unspecified, when `utf8` is not well formed. A zero byte is a
// character like any other.
template <typename Char16>
bool Utf8ToUtf16(std::string_view utf8, std::basic_string<Char16>& utf16) {
  static_assert(sizeof(Char16) == 2, "UTF-16 code units");
  utf16.clear();
  utf16.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    if (!unicode_detail::NextCodePoint(utf8, at, code)) return false;
    unicode_detail::AppendUtf16(code, utf16);
  }
  return true;
}

// The same for a text that is only shown: each byte that does not belong to
// a well-formed sequence becomes U+FFFD.
template <typename Char16>
std::basic_string<Char16> Utf8ToUtf16ForDisplay(std::string_view utf8) {
  std::basic_string<Char16> utf16;
  utf16.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    if (!unicode_detail::NextCodePoint(utf8, at, code)) {
      code = kReplacementCharacter;
      ++at;
    }
    unicode_detail::AppendUtf16(code, utf16);
  }
  return utf16;
}

namespace unicode_detail {

// An unpaired surrogate stops the conversion, or is shown as U+FFFD.
template <typename Char16>
bool Utf16ToUtf8(std::basic_string_view<Char16> utf16, std::string& utf8, bool replace) {
  static_assert(sizeof(Char16) == 2, "UTF-16 code units");
  utf8.clear();
  utf8.reserve(utf16.size());
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    char32_t code = static_cast<std::uint16_t>(utf16[at]);
    if (code >= 0xD800 && code <= 0xDBFF && at + 1 < utf16.size()) {
      const char32_t low = static_cast<std::uint16_t>(utf16[at + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++at;
      }
    }
    if (IsSurrogate(code)) {
      if (!replace) return false;
      code = kReplacementCharacter;
    }
    AppendUtf8(code, utf8);
  }
  return true;
}

}  // namespace unicode_detail

// UTF-16 to UTF-8; false when a surrogate is unpaired.
template <typename Char16>
bool Utf16ToUtf8(std::basic_string_view<Char16> utf16, std::string& utf8) {
  return unicode_detail::Utf16ToUtf8(utf16, utf8, false);
}

// The same for a text that is only shown: an unpaired surrogate becomes U+FFFD.
template <typename Char16>
std::string Utf16ToUtf8ForDisplay(std::basic_string_view<Char16> utf16) {
  std::string utf8;
  unicode_detail::Utf16ToUtf8(utf16, utf8, true);
  return utf8;
}

inline bool IsUtf8(std::string_view text) {
  char32_t code = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (!unicode_detail::NextCodePoint(text, at, code)) return false;
  }
  return true;
}

// A single-byte code page: the characters of the bytes 0x80 to 0xFF (those
// below are ASCII). Windows gives each byte a character, the few a code
// page leaves undefined the control character of the same number.
struct SingleByteCodePage {
  unsigned number;
  char16_t high[128];
};

// Western European: the language files and the systems the simulator was
// made for.
inline constexpr SingleByteCodePage kCodePage1252 = {
    1252, {u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
           u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
           u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
           u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
           u'\u00A0', u'\u00A1', u'\u00A2', u'\u00A3', u'\u00A4', u'\u00A5', u'\u00A6', u'\u00A7',
           u'\u00A8', u'\u00A9', u'\u00AA', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u00AF',
           u'\u00B0', u'\u00B1', u'\u00B2', u'\u00B3', u'\u00B4', u'\u00B5', u'\u00B6', u'\u00B7',
           u'\u00B8', u'\u00B9', u'\u00BA', u'\u00BB', u'\u00BC', u'\u00BD', u'\u00BE', u'\u00BF',
           u'\u00C0', u'\u00C1', u'\u00C2', u'\u00C3', u'\u00C4', u'\u00C5', u'\u00C6', u'\u00C7',
           u'\u00C8', u'\u00C9', u'\u00CA', u'\u00CB', u'\u00CC', u'\u00CD', u'\u00CE', u'\u00CF',
           u'\u00D0', u'\u00D1', u'\u00D2', u'\u00D3', u'\u00D4', u'\u00D5', u'\u00D6', u'\u00D7',
           u'\u00D8', u'\u00D9', u'\u00DA', u'\u00DB', u'\u00DC', u'\u00DD', u'\u00DE', u'\u00DF',
           u'\u00E0', u'\u00E1', u'\u00E2', u'\u00E3', u'\u00E4', u'\u00E5', u'\u00E6', u'\u00E7',
           u'\u00E8', u'\u00E9', u'\u00EA', u'\u00EB', u'\u00EC', u'\u00ED', u'\u00EE', u'\u00EF',
           u'\u00F0', u'\u00F1', u'\u00F2', u'\u00F3', u'\u00F4', u'\u00F5', u'\u00F6', u'\u00F7',
           u'\u00F8', u'\u00F9', u'\u00FA', u'\u00FB', u'\u00FC', u'\u00FD', u'\u00FE', u'\u00FF'}};

// Bytes of a single-byte code page to UTF-8; every byte has a character.
inline std::string Utf8FromCodePage(std::string_view bytes, const SingleByteCodePage& codePage) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    unicode_detail::AppendUtf8(value < 0x80 ? value : codePage.high[value - 0x80], utf8);
  }
  return utf8;
}

// UTF-8 to a single-byte code page, exactly: false when the text is not
// well formed or holds a character the code page lacks (nothing stands in
// for it, not even a look-alike).
inline bool CodePageFromUtf8(std::string_view utf8, const SingleByteCodePage& codePage,
                             std::string& bytes) {
  bytes.clear();
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    if (!unicode_detail::NextCodePoint(utf8, at, code)) return false;
    if (code < 0x80) {
      bytes += static_cast<char>(code);
      continue;
    }
    bool found = false;
    for (unsigned k = 0; k < 128 && !found; ++k) {
      if (codePage.high[k] == code) {
        bytes += static_cast<char>(0x80 + k);
        found = true;
      }
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace tolmarin::platform
