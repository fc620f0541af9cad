#include "app/main_window_behaviour.h"

#include <string>
#include <vector>

#include "app/commands.h"
#include "registry/product.h"
#include "texts/program_texts.h"

namespace tolmarin::app {

namespace {

// Strictly inside: a point on an edge is outside.
bool PointInControl(const ui::Control& control, double x, double y) {
  return control.Left() < x && x < control.Left() + control.Width() && control.Top() < y &&
         y < control.Top() + control.Height();
}

void SetTitle(App& app, int message) { app.frmMain().form.SetCaption(app.Message(message)); }

// What a press on `area` selects: its picture shown (a season's alone) and
// the title it gives.
void SelectArea(App& app, const ui::Control& area) {
  ui::MainWindow& w = app.frmMain();
  const ui::Control* seasons[] = {&w.imgWinterOn, &w.imgSpringOn, &w.imgSummerOn, &w.imgFallOn};
  for (std::int16_t n = 1; n <= 4; ++n) {
    if (&area == seasons[n - 1]) {
      HighlightSeason(app, n);
      return;
    }
  }
  if (&area == &w.imgTrashcanOn) {
    w.imgTrashcanOn.Show();
    SetTitle(app, 27);
  } else if (&area == &w.imgSeasonCessnaOn) {
    w.imgSeasonCessnaOn.Show();
    SetTitle(app, 28);
  } else if (&area == &w.imgSeasonAboutOn) {
    SetTitle(app, 29);
    w.imgSeasonAboutOn.Show();
  } else if (&area == &w.ImgInstCessnaOn) {
    w.ImgInstCessnaOn.Show();
    SetTitle(app, 30);
  } else if (&area == &w.imgInstAboutOn) {
    SetTitle(app, 29);
    w.imgInstAboutOn.Show();
  }
}

// The areas a press tests, in the order it tests them: the first whose
// rectangle holds the point is pressed.
std::vector<ui::Control*> PressedInOrder(App& app) {
  ui::MainWindow& w = app.frmMain();
  if (app.state.Installed) {
    return {&w.imgWinterOn,   &w.imgSpringOn,       &w.imgSummerOn,     &w.imgFallOn,
            &w.imgTrashcanOn, &w.imgSeasonCessnaOn, &w.imgSeasonAboutOn};
  }
  return {&w.ImgInstCessnaOn, &w.imgInstAboutOn};
}

// A press on no area: the highlights of the page go, the season selection
// and lblSeason stay as they are.
void SelectNothing(App& app) {
  ui::MainWindow& w = app.frmMain();
  if (app.state.Installed) {
    w.imgSeasonAboutOn.Hide();
    w.imgTrashcanOn.Hide();
    w.imgSeasonCessnaOn.Hide();
  } else {
    w.imgInstAboutOn.Hide();
    w.ImgInstCessnaOn.Hide();
  }
  SetTitle(app, 6);
}

// The name of an area: its title's message, or the program's own words
// when the language file has none.
std::string AreaName(App& app, int message, texts::Text fallback) {
  const std::string& words = app.Message(message);
  if (!words.empty()) return words;
  return texts::ProgramText(fallback, app.state.CurrentLanguage, {product::kProductName});
}

}  // namespace

void HighlightSeason(App& app, std::int16_t season) {
  ui::MainWindow& w = app.frmMain();
  ui::Control* pictures[] = {&w.imgWinterOn, &w.imgSpringOn, &w.imgSummerOn, &w.imgFallOn};
  for (int n = 1; n <= 4; ++n) {
    pictures[n - 1]->SetVisible(n == season);
  }
  app.state.SelectedSeasonName = app.state.SeasonNames.at(static_cast<std::size_t>(season));
  app.state.SelectedSeason = season;
  w.lblSeason.Show();
  w.lblSeason.SetCaption(app.state.SelectedSeasonName);
  w.form.SetCaption(app.Message(22) + " " + app.state.SelectedSeasonName);
}

// Any mouse button selects; a press over a shown picture belongs to that
// picture (its click runs the command) and selects nothing.
void MainWindowMouseDown(App& app, platform::ControlId control, int /*button*/, int /*shift*/,
                         double x, double y) {
  if (control != app.frmMain().picSfondo.Id()) {
    return;
  }
  for (ui::Control* area : PressedInOrder(app)) {
    if (PointInControl(*area, x, y)) {
      SelectArea(app, *area);
      return;
    }
  }
  SelectNothing(app);
}

void MainWindowMouseMove(App& app, platform::ControlId control, int /*button*/, int /*shift*/,
                         double /*x*/, double /*y*/) {
  if (control == app.frmMain().imgNoSpace.Id()) {
    SetTitle(app, 21);
  }
}

void MainWindowClick(App& app, platform::ControlId control) {
  ui::MainWindow& w = app.frmMain();
  const auto is = [&](const ui::Control& c) { return c.Id() == control && c.Visible(); };
  if (is(w.imgNoSpace)) {
    ChooseInstallFolder(app);
  } else if (is(w.imgInstAboutOn) || is(w.imgSeasonAboutOn)) {
    ShowCredits(app);
  } else if (is(w.ImgInstCessnaOn)) {
    InstallScenery(app);
  } else if (is(w.imgWinterOn) || is(w.imgSpringOn) || is(w.imgSummerOn) || is(w.imgFallOn)) {
    InstallASeason(app);
  } else if (is(w.imgTrashcanOn)) {
    UninstallScenery(app);
  } else if (is(w.imgSeasonCessnaOn)) {
    LaunchSimulator(app);
  }
}

// The keyboard takes the mouse's two steps: Enter or Space on an idle area
// selects it as a press does, and on a selected one (its picture shown) runs
// what a click on the picture runs.
void MainWindowActivate(App& app, platform::ControlId control) {
  ui::Control* area = app.frmMain().form.FindControl(control);
  if (area == nullptr || !area->Enabled()) return;
  if (area->Visible()) {
    MainWindowClick(app, control);
  } else {
    SelectArea(app, *area);
  }
}

void NameAreas(App& app) {
  using texts::Text;
  ui::MainWindow& w = app.frmMain();
  w.ImgInstCessnaOn.SetCaption(AreaName(app, 30, Text::kAreaInstall));
  w.imgNoSpace.SetCaption(AreaName(app, 21, Text::kAreaChooseFolder));
  w.imgInstAboutOn.SetCaption(AreaName(app, 29, Text::kAreaCredits));
  w.imgSeasonAboutOn.SetCaption(AreaName(app, 29, Text::kAreaCredits));
  w.imgSeasonCessnaOn.SetCaption(AreaName(app, 28, Text::kAreaStartSimulator));
  w.imgTrashcanOn.SetCaption(AreaName(app, 27, Text::kAreaUninstall));
  w.imgWinterOn.SetCaption(AreaName(app, 10, Text::kAreaWinter));
  w.imgSpringOn.SetCaption(AreaName(app, 7, Text::kAreaSpring));
  w.imgSummerOn.SetCaption(AreaName(app, 8, Text::kAreaSummer));
  w.imgFallOn.SetCaption(AreaName(app, 9, Text::kAreaFall));
}

}  // namespace tolmarin::app
