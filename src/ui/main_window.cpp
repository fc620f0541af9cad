/*
 * Builds the main window: a fixed-border form whose client area holds one picture box. Inside the
 * box sit the highlight images of the install page and of the season page, and the season label,
 * all placed in twips. Each image takes its Tab position from TabPlace, while AddControl is called
 * in member order. ShowPageAreas then enables only the shown page's images. The no-space image is
 * enabled only while it shows, through ShowNoSpace and HideNoSpace and through the visibility
 * check in ShowPageAreas.
 */
#include "ui/main_window.h"

#include "resources/resource_ids.h"

namespace tolmarin::ui {

namespace {

using platform::ControlKind;
using platform::ControlLayout;

platform::WindowLayout MainWindowLayout() {
  platform::WindowLayout layout;
  layout.caption = "Durirezo ORVANNE launcher program";
  // The picture box at (30, 15), 5475 by 6750, leaves 30 twips on each side horizontally and 45
  // below. kLargestWindowWidth and kLargestWindowHeight reuse that box size.
  layout.clientWidth = 5535;
  layout.clientHeight = 6810;
  layout.border = platform::Border::kFixedSingle;
  return layout;
}

ControlLayout Background() {
  ControlLayout layout;
  layout.kind = ControlKind::kPictureBox;
  layout.name = "picSfondo";
  layout.left = 30;
  layout.top = 15;
  layout.width = 5475;
  layout.height = 6750;
  return layout;
}

// The acting pictures' places in the Tab order: on the install page the
// aircraft, the no-space indicator and the logo; on the season page the four
// seasons, the aircraft, the trash can and the logo.
enum TabPlace {
  // The values run 0 to 9 in this order and are used directly as tab indexes. Areas() lists the
  // controls in the same order.
  kInstallAircraft,
  kNoSpace,
  kInstallLogo,
  kWinter,
  kSpring,
  kSummer,
  kFall,
  kSeasonAircraft,
  kTrashcan,
  kSeasonLogo
};

// Only the fields set here differ from a default ControlLayout. The position is given in twips and
// passed to the form with `container` as the parent control.
ControlLayout Image(platform::ControlId container, const char* name, double left, double top,
                    double width, double height, int bitmap, int tabIndex) {
  ControlLayout layout;
  layout.tabIndex = tabIndex;
  layout.kind = ControlKind::kImage;
  layout.name = name;
  layout.container = container;
  layout.left = left;
  layout.top = top;
  layout.width = width;
  layout.height = height;
  layout.builtinBitmap = bitmap;
  return layout;
}

// The no-space indicator acts while it shows, and is never selected.
ControlLayout NotSelectable(ControlLayout layout) {
  layout.selectable = false;
  return layout;
}

// Arial 10.5 point at weight 700, that is bold.
ControlLayout SeasonLabel(platform::ControlId container) {
  ControlLayout layout;
  layout.kind = ControlKind::kLabel;
  layout.name = "lblSeason";
  layout.container = container;
  layout.left = 3240;
  layout.top = 2175;
  layout.width = 1695;
  layout.height = 360;
  layout.font.face = "Arial";
  layout.font.points = 10.5;
  layout.font.weight = 700;
  return layout;
}

}  // namespace

// Members are initialised in their declaration order in the header, which this list follows.
// picSfondo is declared right after form, so it exists before the images ask for picSfondo.Id() as
// their container. The order of AddControl calls differs from the Tab order, which comes from each
// tabIndex.
MainWindow::MainWindow(platform::Windowing& windowing, platform::WindowEvents& events)
    : form(windowing, MainWindowLayout(), events),
      picSfondo(form.AddControl(Background())),
      imgNoSpace(form.AddControl(NotSelectable(Image(picSfondo.Id(), "imgNoSpace", 2040, 1260, 1320,
                                                     1290, TOLMARIN_BMP_NO_SPACE, kNoSpace)))),
      imgInstAboutOn(form.AddControl(Image(picSfondo.Id(), "imgInstAboutOn", 1875, 0, 1650, 780,
                                           TOLMARIN_BMP_INST_ABOUT_ON, kInstallLogo))),
      ImgInstCessnaOn(form.AddControl(Image(picSfondo.Id(), "ImgInstCessnaOn", 780, 2820, 3915,
                                            1215, TOLMARIN_BMP_INST_CESSNA_ON, kInstallAircraft))),
      imgSpringOn(form.AddControl(Image(picSfondo.Id(), "imgSpringOn", 3630, 990, 660, 1185,
                                        TOLMARIN_BMP_SPRING_ON, kSpring))),
      imgWinterOn(form.AddControl(Image(picSfondo.Id(), "imgWinterOn", 3180, 990, 630, 1185,
                                        TOLMARIN_BMP_WINTER_ON, kWinter))),
      imgSummerOn(form.AddControl(Image(picSfondo.Id(), "imgSummerOn", 4125, 990, 630, 1185,
                                        TOLMARIN_BMP_SUMMER_ON, kSummer))),
      imgFallOn(form.AddControl(
          Image(picSfondo.Id(), "imgFallOn", 4590, 1005, 615, 1185, TOLMARIN_BMP_FALL_ON, kFall))),
      imgTrashcanOn(form.AddControl(Image(picSfondo.Id(), "imgTrashcanOn", 4920, 5775, 435, 540,
                                          TOLMARIN_BMP_TRASHCAN_ON, kTrashcan))),
      imgSeasonCessnaOn(
          form.AddControl(Image(picSfondo.Id(), "imgSeasonCessnaOn", 15, 1905, 2445, 1020,
                                TOLMARIN_BMP_SEASON_CESSNA_ON, kSeasonAircraft))),
      imgSeasonAboutOn(form.AddControl(Image(picSfondo.Id(), "imgSeasonAboutOn", 1995, 60, 1425,
                                             645, TOLMARIN_BMP_SEASON_ABOUT_ON, kSeasonLogo))),
      lblSeason(form.AddControl(SeasonLabel(picSfondo.Id()))) {}

// The same order as the TabPlace values, so the index in this vector equals each control's
// tabIndex.
std::vector<Control*> MainWindow::Areas() {
  return {&ImgInstCessnaOn, &imgNoSpace, &imgInstAboutOn,    &imgWinterOn,   &imgSpringOn,
          &imgSummerOn,     &imgFallOn,  &imgSeasonCessnaOn, &imgTrashcanOn, &imgSeasonAboutOn};
}

// The new page's areas come first: a focus that leaves the other page's
// then finds the first of them.
void MainWindow::ShowPageAreas(bool seasonPage) {
  const std::vector<Control*> installPage = {&ImgInstCessnaOn, &imgNoSpace, &imgInstAboutOn};
  const std::vector<Control*> seasonPageAreas = {
      &imgWinterOn,       &imgSpringOn,   &imgSummerOn,     &imgFallOn,
      &imgSeasonCessnaOn, &imgTrashcanOn, &imgSeasonAboutOn};
  auto enable = [&](const std::vector<Control*>& areas, bool enabled) {
    for (Control* area : areas) {
      // When the install page is shown while the no-space image is hidden, it stays disabled, so
      // neither Tab nor a screen reader lands on an invisible area.
      area->SetEnabled(enabled && (area != &imgNoSpace || imgNoSpace.Visible()));
    }
  };
  enable(seasonPage ? seasonPageAreas : installPage, true);
  enable(seasonPage ? installPage : seasonPageAreas, false);
}

void MainWindow::HideNoSpace() {
  // Hiding and disabling go together, so the hidden indicator cannot keep the focus.
  imgNoSpace.Hide();
  imgNoSpace.SetEnabled(false);
}

void MainWindow::ShowNoSpace() {
  imgNoSpace.Show();
  imgNoSpace.SetEnabled(true);
}

}  // namespace tolmarin::ui
