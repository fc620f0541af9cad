/*
 * Tests conversion between UTF-8 and UTF-16 and between UTF-8 and code page 1252. Each kind of
 * conversion either succeeds exactly or returns false, and the display forms put U+FFFD where the
 * input is not well formed. Round trips must give back the input byte for byte.
 */
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace tolmarin::platform {
namespace {

// One text in both encodings; the label names it in failure messages.
struct Both {
  const char* label;
  std::string utf8;
  std::u16string utf16;
};

// Texts and paths as the program meets them, in several scripts, each in
// both forms.
const Both kTexts[] = {
    {"empty", "", u""},
    {"ASCII path", "C:\\FS95\\SCENERY\\world.vis", u"C:\\FS95\\SCENERY\\world.vis"},
    {"accents", "D:\\Paquet Été\\Café", u"D:\\Paquet \u00C9t\u00E9\\Caf\u00E9"},
    {"Cyrillic", "C:\\Игры\\Симулятор",
     u"C:\\\u0418\u0433\u0440\u044B\\\u0421\u0438\u043C"
     u"\u0443\u043B\u044F\u0442\u043E\u0440"},
    {"Greek", "Ελλάδα", u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1"},
    {"CJK", "東京\\地図", u"\u6771\u4EAC\\\u5730\u56F3"},
    {"outside the basic plane", "🛩 x", u"\U0001F6E9 x"},
    {"a zero inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

// Each text must convert both ways to exactly its other form and pass IsUtf8; the empty text and
// the one holding a zero count as well formed too.
TEST(Unicode, TextsInEveryScriptConvertBothWays) {
  for (const Both& text : kTexts) {
    std::u16string utf16;
    EXPECT_TRUE(Utf8ToUtf16(text.utf8, utf16)) << text.label;
    EXPECT_EQ(utf16, text.utf16) << text.label;
    std::string utf8;
    EXPECT_TRUE(Utf16ToUtf8(std::u16string_view(text.utf16), utf8)) << text.label;
    EXPECT_EQ(utf8, text.utf8) << text.label;
    EXPECT_TRUE(IsUtf8(text.utf8)) << text.label;
  }
}

// What is not well-formed UTF-8 is refused, never passed on changed; shown,
// each stray byte is one replacement character.
TEST(Unicode, BytesThatAreNotUtf8AreRefused) {
  // shown is what the display conversion gives for the same bytes.
  struct Bad {
    const char* label;
    std::string bytes;
    std::u16string shown;
  };
  // Traced: "\xE2\x82x" starts a three-byte sequence that "x" cuts short, so each of the two stray
  // bytes becomes one U+FFFD, then "x"; an overlong or surrogate form gives one U+FFFD per byte.
  const Bad cases[] = {
      {"a lone continuation byte", "a\x80z", u"a\uFFFDz"},
      {"code page 1252", "Caf\xE9", u"Caf\uFFFD"},
      {"cut short at the end", "ab\xD0", u"ab\uFFFD"},
      {"cut short by a plain byte", "\xE2\x82x", u"\uFFFD\uFFFDx"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong in three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a byte UTF-8 never has", "\xFF", u"\uFFFD"},
  };
  for (const Bad& bad : cases) {
    std::u16string utf16;
    EXPECT_FALSE(Utf8ToUtf16(bad.bytes, utf16)) << bad.label;
    EXPECT_FALSE(IsUtf8(bad.bytes)) << bad.label;
    EXPECT_EQ(Utf8ToUtf16ForDisplay<char16_t>(bad.bytes), bad.shown) << bad.label;
  }
}

// Either half of a surrogate pair alone, first, last or between letters, is refused; the display
// form holds U+FFFD, which in UTF-8 is EF BF BD.
TEST(Unicode, UnpairedSurrogatesAreRefused) {
  for (const std::u16string& bad : {std::u16string(u"\xD800"), std::u16string(u"x\xDC00y"),
                                    std::u16string(u"\xDC00\xD800"), std::u16string(u"\xD800x")}) {
    std::string utf8;
    EXPECT_FALSE(Utf16ToUtf8(std::u16string_view(bad), utf8));
    EXPECT_NE(Utf16ToUtf8ForDisplay(std::u16string_view(bad)).find("\xEF\xBF\xBD"),
              std::string::npos);
  }
}

// All 256 byte values go to UTF-8 and back unchanged; the last check shows that 0x81 becomes
// U+0081.
TEST(CodePage1252, EveryByteHasACharacterAndComesBack) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  const std::string utf8 = Utf8FromCodePage(every, kCodePage1252);
  EXPECT_TRUE(IsUtf8(utf8));
  std::string back;
  EXPECT_TRUE(CodePageFromUtf8(utf8, kCodePage1252, back));
  EXPECT_EQ(back, every);
  EXPECT_EQ(Utf8FromCodePage("\x80\x81\x85\x9C\xE9\xFF", kCodePage1252), "€\u0081…œéÿ");
}

// Exactly or not at all: nothing stands in for a character the code page
// lacks, not even one that looks alike.
TEST(CodePage1252, TextsItCannotHoldAreRefused) {
  std::string bytes;
  EXPECT_TRUE(CodePageFromUtf8("C:\\Jeux Été\\FS95 …", kCodePage1252, bytes));
  EXPECT_EQ(bytes, "C:\\Jeux \xC9t\xE9\\FS95 \x85");
  // "Caf\xE9" is not UTF-8 at all, so it is refused like the texts the code page lacks.
  for (const char* text : {"C:\\Игры", "Łódź", "Ā", "🛩", "Caf\xE9"}) {
    EXPECT_FALSE(CodePageFromUtf8(text, kCodePage1252, bytes)) << text;
  }
}

}  // namespace
}  // namespace tolmarin::platform
