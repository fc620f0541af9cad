/*
 * Returns one language's message by number, or a shared empty text when the language or the number
 * is out of range.
 */
#include "lang/message_table.h"

namespace tolmarin::lang {

const std::string& MessageText(const LanguageTexts& texts, int language, int number) {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const std::string kEmpty;
  if (language < 0 || language >= texts::kLanguageCount || number < 1 ||
      number > texts::kMaxMessageNumber) {
    return kEmpty;
  }
  return texts.messageTable[static_cast<std::size_t>(language)][static_cast<std::size_t>(number)];
}

}  // namespace tolmarin::lang
