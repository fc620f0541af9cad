// frmMain: one picture box, picSfondo, filling the client area and holding
// the highlight pictures of both pages and lblSeason.
#pragma once

#include <string>
#include <vector>

#include "platform/windowing.h"
#include "ui/form.h"

namespace tolmarin::ui {

struct MainWindow {
  MainWindow(platform::Windowing& windowing, platform::WindowEvents& events);

  void SetTitle(const std::string& title) { form.SetCaption(title); }
  void ShowHourglass(bool busy) {
    form.SetPointer(busy ? platform::kHourglassPointer : platform::kDefaultPointer);
  }
  bool NoSpaceShown() const { return imgNoSpace.Visible(); }
  void HideNoSpace();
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
