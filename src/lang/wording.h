// What the user reads, in one language: the language files' messages by
// number, and the program's own texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "lang/message_table.h"
#include "texts/program_texts.h"

namespace tolmarin::lang {

class Wording {
 public:
  Wording(const LanguageTexts& texts, int language) : texts_(texts), language_(language) {}

  // Message n of the language files; empty when the file does not define it.
  const std::string& Message(int number) const { return MessageText(texts_, language_, number); }
  // The program's own text, with %1.. filled from `args`.
  std::string Say(texts::Text text, std::initializer_list<std::string_view> args = {}) const {
    return texts::ProgramText(text, language_, args);
  }
  int Language() const { return language_; }

 private:
  const LanguageTexts& texts_;
  int language_;
};

}  // namespace tolmarin::lang
