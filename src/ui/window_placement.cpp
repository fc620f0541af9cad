/*
 * Geometry helpers in twips: centring a window, fitting it around a picture box, choosing the
 * display scale, and moving a control for the screen's twips per pixel.
 */
#include "ui/window_placement.h"

#include <algorithm>

namespace tolmarin::ui {

void CenterOnScreen(Form& window, const platform::ScreenMetrics& screen) {
  window.Move((screen.width - window.Width()) / 2, (screen.height - window.Height()) / 2);
}

void FitWindowToPicture(Form& window, const Control& pictureBox) {
  window.Resize(pictureBox.Width() + 120, pictureBox.Height() + 400);
}

double ChooseScale(const platform::ScreenMetrics& screen) {
  // For example, 144 dots per inch gives 1.5. A work area 1024 pixels wide allows 1024 / (5595 /
  // 15) ≈ 2.75, and one 600 high allows 600 / (7150 / 15) ≈ 1.26, so the result is about 1.26.
  double scale = screen.dotsPerInch / 96;
  if (screen.workPixelsWide > 0) {
    scale = std::min(scale, screen.workPixelsWide / (kLargestWindowWidth / 15));
  }
  if (screen.workPixelsHigh > 0) {
    scale = std::min(scale, screen.workPixelsHigh / (kLargestWindowHeight / 15));
  }
  return std::max(scale, 1.0);
}

void ScaleControlPosition(Control& control, const platform::ScreenMetrics& screen) {
  // At 12 twips per pixel the ratio is 0.8, so a left of 1500 twips (100 pixels) becomes 1200,
  // still 100 pixels.
  const double ratioX = screen.twipsPerPixelX / 15;
  const double ratioY = screen.twipsPerPixelY / 15;
  control.Move(control.Left() * ratioX, control.Top() * ratioY);
}

}  // namespace tolmarin::ui
