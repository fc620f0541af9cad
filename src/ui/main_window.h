// frmMain: one picture box, picSfondo, filling the client area and holding
// the highlight pictures of both pages and lblSeason.
#pragma once

#include <vector>

#include "platform/windowing.h"
#include "ui/form.h"
#include "ui/main_window_view.h"

namespace tolmarin::ui {

struct MainWindow : MainWindowView {
  MainWindow(platform::Windowing& windowing, platform::WindowEvents& events);

  void SetTitle(const std::string& title) override { form.SetCaption(title); }
  void ShowHourglass(bool busy) override {
    form.SetPointer(busy ? platform::kHourglassPointer : platform::kDefaultPointer);
  }
  bool NoSpaceShown() const override { return imgNoSpace.Visible(); }
  void HideNoSpace() override;
  void ShowNoSpace();

  // The areas the keyboard and a screen reader reach: the season page's or
  // the install page's, the no-space indicator only while it shows.
  void ShowPageAreas(bool seasonPage);
  // The areas of both pages, in their order of Tab.
  std::vector<Control*> Areas();

  Form form;
  Control& picSfondo;
  Control& imgNoSpace;
  Control& imgInstAboutOn;
  Control& ImgInstCessnaOn;
  Control& imgSpringOn;
  Control& imgWinterOn;
  Control& imgSummerOn;
  Control& imgFallOn;
  Control& imgTrashcanOn;
  Control& imgSeasonCessnaOn;
  Control& imgSeasonAboutOn;
  Control& lblSeason;
};

}  // namespace tolmarin::ui
