/*
 * Fills the texts of each language whose file is found in the current folder. Each file is read
 * whole and turned from code page 1252 into UTF-8. It is then cut into lines, and every line is
 * offered both to the language-name rule and to the numbered-message rule. A read failure throws
 * FileFailure with the status and the path. A language without a file is not marked available, and
 * its texts are left as they were.
 */
#include "lang/language_file.h"

#include <cstdint>
#include <memory>

#include "files/file_failure.h"
#include "files/file_helpers.h"
#include "lang/leading_number.h"
#include "platform/letter_case.h"
#include "platform/unicode.h"

namespace tolmarin::lang {

namespace {

// Only the space character is trimmed, not tabs. A line that is empty or all spaces gives "".
std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The name is found in any letter case and anywhere in the line.
bool ContainsLanguageName(std::string_view line) {
  return platform::AsciiLower(line).find("languagename") != std::string::npos;
}

std::string ReadWholeFile(platform::FileSystem& files, const std::string& path) {
  std::string contents;
  std::uint32_t length = 0;
  if (platform::Status status = files::ReadWholeFile(files, path, contents, length);
      status != platform::status::kOk) {
    throw files::FileFailure(status, path);
  }
  return contents;
}

}  // namespace

void ApplyLanguageLine(std::string_view line, int language, LanguageTexts& texts) {
  const auto index = static_cast<std::size_t>(language);
  // The name is what follows the first '=', trimmed: "LanguageName = English" gives "English".
  // With no '=', the whole trimmed line is taken.
  if (ContainsLanguageName(line)) {
    const std::size_t equals = line.find('=');
    texts.languageNames[index] =
        std::string(TrimSpaces(equals == std::string_view::npos ? line : line.substr(equals + 1)));
  }
  // One line can set both the name and a message. The message is the text after the first space,
  // trimmed: "12 Copying files" stores "Copying files" at 12. A number with no space after it
  // stores nothing.
  if (std::optional<int> message = LeadingInteger(line, 1, texts::kMaxMessageNumber)) {
    const std::size_t space = line.find(' ');
    if (space != std::string_view::npos) {
      texts.messageTable[index][static_cast<std::size_t>(*message)] =
          std::string(TrimSpaces(line.substr(space)));
    }
  }
}

void ReadLanguageFile(platform::FileSystem& files, const std::string& path, int language,
                      LanguageTexts& texts) {
  const std::string contents =
      platform::Utf8FromCodePage(ReadWholeFile(files, path), platform::kCodePage1252);
  // Lines end with CR LF; a lone CR or LF ends a line too.
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      end = contents.size();
    }
    ApplyLanguageLine(std::string_view(contents).substr(start, end - start), language, texts);
    start = end;
    // A CR, then an LF, is skipped at most once each, so "\r\n" is one break. "\n\r" is two, and
    // the empty line between them is applied too.
    if (start < contents.size() && contents[start] == '\r') ++start;
    if (start < contents.size() && contents[start] == '\n') ++start;
  }
}

void LoadLanguages(platform::FileSystem& files, LanguageTexts& texts) {
  for (int language = 0; language < texts::kLanguageCount; ++language) {
    const std::string path = files::InCurrentFolder(files, texts::LanguageFileName(language));
    // The flag is set before the file is read, so a read that throws leaves it set.
    if (files::PlainFileExists(files, path)) {
      texts.languageAvailable[static_cast<std::size_t>(language)] = true;
      ReadLanguageFile(files, path, language, texts);
    }
  }
}

}  // namespace tolmarin::lang
