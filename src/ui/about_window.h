// frmAbout: the credits picture in a window sized around it. Built afresh at
// each showing and destroyed when the user closes it.
#pragma once

#include <string>

#include "platform/windowing.h"
#include "ui/form.h"

namespace tolmarin::ui {

class AboutWindow : public platform::WindowEvents {
 public:
  AboutWindow(platform::Windowing& windowing, Form& mainWindow);
  void OnClose() override;
  void OnEscape() override { OnClose(); }

  Form form;
  Control& Picture1;

 private:
  Form& mainWindow_;
};

// Loads frmAbout (fitted around its picture, centred, captioned with
// `caption`: message 1), shows it modally and brings the main window back
// when it is closed.
void ShowAboutWindow(platform::Windowing& windowing, Form& mainWindow, const std::string& caption);

}  // namespace tolmarin::ui
