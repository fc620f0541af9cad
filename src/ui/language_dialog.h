// frmLanguage: one button per language whose file was found, each captioned
// with the language's own name. Created once and hidden after use.
#pragma once

#include <array>

#include "lang/message_table.h"
#include "platform/windowing.h"
#include "texts/language_table.h"
#include "ui/form.h"

namespace tolmarin::ui {

class LanguageDialog : public platform::WindowEvents {
 public:
  LanguageDialog(platform::Windowing& windowing, lang::LanguageFields& language);

  // Shows the dialog modally; a language button sets CurrentLanguage. When
  // no language file was found there is nothing to choose and the dialog is
  // not shown; closing it keeps the language as it was.
  void ShowModal();

  Form form;
  std::array<Control*, texts::kLanguageCount> btnLanguage{};

  void OnClick(platform::ControlId control) override;
  void OnClose() override;

 private:
  void Load();

  platform::Windowing& windowing_;
  lang::LanguageFields& language_;
  bool loaded_ = false;
};

}  // namespace tolmarin::ui
