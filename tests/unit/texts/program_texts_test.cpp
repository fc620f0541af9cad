#include "texts/program_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/unicode.h"

namespace tolmarin::lang {
namespace {

constexpr std::array<const char*, texts::kProgramTextLanguages> kLanguageNames = {
    "English", "Italian", "French", "German", "Dutch", "Spanish", "Portuguese"};

// How often each place %1..%9 occurs; index 0 counts a '%' that is not
// followed by 1..9, which would show up in the message as it is.
std::array<int, 10> Places(std::string_view text) {
  std::array<int, 10> counts{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      ++counts[static_cast<std::size_t>(text[i + 1] - '0')];
      ++i;
    } else {
      ++counts[0];
    }
  }
  return counts;
}

long Count(std::string_view text, char c) { return std::count(text.begin(), text.end(), c); }

bool EndsWithFullStop(std::string_view text) { return !text.empty() && text.back() == '.'; }

// English is what the callers were written against: its places run from %1
// without a gap, each once, so every argument lands somewhere.
TEST(ProgramTexts, EnglishUsesEachArgumentOnce) {
  for (int t = 0; t < static_cast<int>(texts::Text::kCount); ++t) {
    const char* english = texts::ProgramTextSource(static_cast<texts::Text>(t), 0);
    ASSERT_NE(english, nullptr) << "text " << t;
    const std::array<int, 10> places = Places(english);
    EXPECT_EQ(places[0], 0) << english;
    bool gap = false;
    for (std::size_t p = 1; p <= 9; ++p) {
      EXPECT_LE(places[p], 1) << english;
      if (places[p] == 0) gap = true;
      EXPECT_FALSE(gap && places[p] != 0) << "%" << p << " after a gap: " << english;
    }
  }
}

// Every translation must be shown as written and be filled like the English
// text: same places, same line breaks, and a full stop only where English
// has one, since reasons and steps are followed by the caller's own ".".
TEST(ProgramTexts, EveryTranslationMatchesEnglish) {
  for (int t = 0; t < static_cast<int>(texts::Text::kCount); ++t) {
    const auto text = static_cast<texts::Text>(t);
    const std::string_view english = texts::ProgramTextSource(text, 0);
    for (int language = 1; language < texts::kProgramTextLanguages; ++language) {
      const char* source = ProgramTextSource(text, language);
      SCOPED_TRACE(std::string(kLanguageNames[static_cast<std::size_t>(language)]) + ", text " +
                   std::to_string(t) + " \"" + std::string(english) + "\"");
      ASSERT_NE(source, nullptr);
      const std::string_view words = source;
      EXPECT_FALSE(words.empty());
      EXPECT_TRUE(platform::IsUtf8(words)) << words;
      EXPECT_EQ(Places(words), Places(english)) << words;
      EXPECT_EQ(Count(words, '\r'), Count(english, '\r')) << words;
      EXPECT_EQ(Count(words, '\n'), 0) << words;
      EXPECT_EQ(EndsWithFullStop(words), EndsWithFullStop(english)) << words;
    }
  }
}

// Each language's texts, byte for byte, as the program shows them: the
// texts come from a file a language, and a fault in reading those (an escape
// taken wrongly, a text cut at a "#", a ";" or a backslash, a byte order mark
// kept) shows here as the language it is in. A text changed on purpose
// changes its language's digest (FNV-1a 64 of every text in the order of
// Text, each followed by a NUL).
TEST(ProgramTexts, EveryTextIsAsShown) {
  constexpr std::array<std::uint64_t, texts::kProgramTextLanguages> kDigests = {
      0xf01fd02a3267df92, 0x4c9ce6df004f1604, 0x7feabc09a2bfb471, 0x922eba93af3ca334,
      0x23bdd828cfdf9f37, 0xdd203c7d69b73df2, 0x82d52fa23e098a9e};
  for (int language = 0; language < texts::kProgramTextLanguages; ++language) {
    std::uint64_t digest = 0xcbf29ce484222325;
    for (int t = 0; t < static_cast<int>(texts::Text::kCount); ++t) {
      const char* source = texts::ProgramTextSource(static_cast<texts::Text>(t), language);
      ASSERT_NE(source, nullptr);
      const std::string_view words(source, std::char_traits<char>::length(source) + 1);
      for (const char byte : words) {
        digest = (digest ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
      }
    }
    EXPECT_EQ(digest, kDigests[static_cast<std::size_t>(language)])
        << kLanguageNames[static_cast<std::size_t>(language)];
  }
}

TEST(ProgramText, FillsPlacesWithTheirTextAsItIs) {
  struct Case {
    texts::Text text;
    int language;
    std::initializer_list<std::string_view> args;
    std::string expected;
  };
  const Case cases[] = {
      {texts::Text::kStepCopy, 0, {"A:\\x", "C:\\y"}, "copying A:\\x to C:\\y"},
      {texts::Text::kStepCopy,
       0,
       {"%2", "B"},
       "copying %2 to B"},  // arguments are not read for places
      {texts::Text::kOutOfMemory, 2, {}, "Mémoire insuffisante."},
      {texts::Text::kFileNotUsable,
       3,
       {"C:\\Игры\\Flüge €.bgl", "Datenträger voll"},
       "Die Datei C:\\Игры\\Flüge €.bgl konnte nicht gelesen werden: Datenträger voll."},
      {texts::Text::kRemovalMore, 6, {"3"}, "... e mais 3."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts::ProgramText(c.text, c.language, c.args), c.expected);
  }
}

// A name is cut in its middle, at whole characters, so that its start and
// its end stay readable and the text keeps its length within a box's reach.
TEST(ProgramText, LongNamesAreShortenedInTheirMiddle) {
  struct Case {
    std::string_view text;
    std::size_t most;
    std::string expected;
  };
  const Case cases[] = {
      {"C:\\short", 9, "C:\\short"},
      {"abcdefghij", 10, "abcdefghij"},
      {"abcdefghijk", 10,
       "abcd\xE2\x80\xA6"
       "ghijk"},
      {"\xD0\x98\xD0\x98\xD0\x98\xD0\x98\xD0\x98\xD0\x98", 5,
       "\xD0\x98\xD0\x98\xE2\x80\xA6\xD0\x98\xD0\x98"},
      {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 3,
       "\xE2\x82\xAC\xE2\x80\xA6\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    const std::string shortened = texts::ShortenedInMiddle(c.text, c.most);
    EXPECT_EQ(shortened, c.expected) << c.text;
    EXPECT_TRUE(platform::IsUtf8(shortened)) << shortened;
  }

  // Filled in, only the places that hold a name are shortened.
  const std::string path = "C:\\" + std::string(70000, 'x') + ".bgl";
  const std::string filled = texts::ProgramText(texts::Text::kStepCopy, 0, {path, "C:\\y"});
  EXPECT_LT(filled.size(), 2 * texts::kLongestShownName);
  EXPECT_EQ(filled.rfind("copying C:\\xxx", 0), 0u);
  EXPECT_NE(filled.find("xx.bgl to C:\\y"), std::string::npos);
  const std::string reason(300, 'r');
  EXPECT_NE(texts::ProgramText(texts::Text::kReasonSystemError, 0, {reason}).find(reason),
            std::string::npos);
}

// A place said to hold a name is one the English text has.
TEST(ProgramTexts, NamePlacesAreTheTextsOwn) {
  for (int t = 0; t < static_cast<int>(texts::Text::kCount); ++t) {
    const auto text = static_cast<texts::Text>(t);
    const std::array<int, 10> places = Places(texts::ProgramTextSource(text, 0));
    for (const char place : std::string_view(texts::NamePlaces(text))) {
      ASSERT_TRUE(place >= '1' && place <= '9') << "text " << t;
      EXPECT_EQ(places[static_cast<std::size_t>(place - '0')], 1) << "text " << t << " %" << place;
    }
  }
}

TEST(ProgramText, LanguageOutsideTheTableGivesEnglish) {
  for (int language : {-1, texts::kProgramTextLanguages, 100}) {
    EXPECT_EQ(texts::ProgramTextSource(texts::Text::kOutOfMemory, language), nullptr) << language;
    EXPECT_EQ(texts::ProgramText(texts::Text::kOutOfMemory, language),
              "There is not enough memory.")
        << language;
    EXPECT_EQ(texts::ProgramText(texts::Text::kReasonSystemError, language, {"5"}),
              "Windows error 5")
        << language;
  }
}

}  // namespace
}  // namespace tolmarin::lang
