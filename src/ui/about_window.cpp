/*
 * Builds the credits window from a fixed layout holding one picture. ShowAboutWindow creates it on
 * the stack, fits it around the picture, centres, captions and shows it modally; closing or Escape
 * hides it and shows the main window again.
 */
#include "ui/about_window.h"

#include "resources/resource_ids.h"
#include "ui/window_placement.h"

namespace tolmarin::ui {

namespace {

platform::WindowLayout AboutWindowLayout() {
  platform::WindowLayout layout;
  layout.caption = "Durirezo ORVANNE credits";
  layout.clientWidth = 5550;
  layout.clientHeight = 6840;
  layout.border = platform::Border::kFixedDialog;
  return layout;
}

platform::ControlLayout CreditsPicture() {
  platform::ControlLayout layout;
  layout.kind = platform::ControlKind::kPictureBox;
  layout.name = "Picture1";
  layout.left = 12;
  layout.top = 24;
  layout.width = 5475;
  layout.height = 6750;
  layout.builtinBitmap = TOLMARIN_BMP_CREDITS;
  return layout;
}

}  // namespace

// Picture1 is declared after form, so form already exists when AddControl is called on it.
AboutWindow::AboutWindow(platform::Windowing& windowing, Form& mainWindow)
    : form(windowing, AboutWindowLayout(), *this),
      Picture1(form.AddControl(CreditsPicture())),
      mainWindow_(mainWindow) {}

void AboutWindow::OnClose() {
  form.Hide();
  mainWindow_.Show();
}

void ShowAboutWindow(platform::Windowing& windowing, Form& mainWindow, const std::string& caption) {
  AboutWindow about(windowing, mainWindow);
  // Fitting comes before centring, so the centre is worked out from the fitted size.
  FitWindowToPicture(about.form, about.Picture1);
  CenterOnScreen(about.form, windowing.Screen());
  // This replaces the caption set in AboutWindowLayout.
  about.form.SetCaption(caption);
  about.form.ShowModal();
}

}  // namespace tolmarin::ui
