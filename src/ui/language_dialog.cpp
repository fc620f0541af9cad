/*
 * Creates one button for every language slot when the dialog is built, and on the first show
 * captions and shows only the languages that are available. A click writes that button's index
 * into CurrentLanguage and hides the form. The close box hides the form and leaves the language as
 * it was.
 */
#include "ui/language_dialog.h"

#include "ui/window_placement.h"

namespace tolmarin::ui {

namespace {

platform::WindowLayout LanguageDialogLayout() {
  platform::WindowLayout layout;
  layout.caption = "LANGUAGE SELECTION";
  layout.clientWidth = 3240;
  layout.clientHeight = 4065;
  layout.border = platform::Border::kFixedDialog;
  return layout;
}

}  // namespace

LanguageDialog::LanguageDialog(platform::Windowing& windowing, lang::LanguageFields& language)
    : form(windowing, LanguageDialogLayout(), *this), windowing_(windowing), language_(language) {
  for (int i = 0; i < texts::kLanguageCount; ++i) {
    platform::ControlLayout layout;
    layout.kind = platform::ControlKind::kButton;
    layout.name = "btnLanguage(";
    layout.name += std::to_string(i);
    layout.name += ")";
    layout.left = 720;
    // The buttons stack 480 apart from 360 down, so button 2 sits at 1320.
    layout.top = 360 + 480 * i;
    layout.width = 1695;
    layout.height = 375;
    layout.tabIndex = i;
    btnLanguage[static_cast<std::size_t>(i)] = &form.AddControl(layout);
  }
}

void LanguageDialog::Load() {
  CenterOnScreen(form, windowing_.Screen());
  for (int i = 0; i < texts::kLanguageCount; ++i) {
    Control& button = *btnLanguage[static_cast<std::size_t>(i)];
    if (language_.Texts.languageAvailable[static_cast<std::size_t>(i)]) {
      button.SetCaption(language_.Texts.languageNames[static_cast<std::size_t>(i)]);
      button.Show();
      // Only the buttons that are shown get scaled; hidden buttons keep their unscaled positions.
      ScaleControlPosition(button, windowing_.Screen());
    } else {
      button.Hide();
    }
  }
  loaded_ = true;
}

void LanguageDialog::ShowModal() {
  bool anyLanguage = false;
  for (bool available : language_.Texts.languageAvailable) anyLanguage = anyLanguage || available;
  // With no language available, the dialog is neither loaded nor shown.
  if (!anyLanguage) {
    return;
  }
  if (!loaded_) {
    Load();
  }
  form.ShowModal();
}

void LanguageDialog::OnClick(platform::ControlId control) {
  for (int i = 0; i < texts::kLanguageCount; ++i) {
    if (btnLanguage[static_cast<std::size_t>(i)]->Id() == control) {
      // A button's index in btnLanguage is the language number it sets.
      language_.CurrentLanguage = static_cast<std::int16_t>(i);
      form.Hide();
      return;
    }
  }
}

void LanguageDialog::OnClose() { form.Hide(); }

}  // namespace tolmarin::ui
