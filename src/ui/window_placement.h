// Placing windows and controls. All geometry is in twips; the layouts are
// drawn for 15 twips per pixel.
#pragma once

#include "platform/windowing.h"
#include "ui/form.h"

namespace tolmarin::ui {

// Moves the window to the middle of the screen, exactly (no rounding, no
// clamping: a window larger than the screen gets a negative left or top).
void CenterOnScreen(Form& window, const platform::ScreenMetrics& screen);

// Sizes the window around the picture box: 120 twips for the frame and 400
// for the frame and title bar.
void FitWindowToPicture(Form& window, const Control& pictureBox);

// Moves the control so that it keeps the pixel offset it has at 15 twips
// per pixel. Its size stays as it is.
void ScaleControlPosition(Control& control, const platform::ScreenMetrics& screen);

// The largest window of the program as laid out: the main window fitted
// around its picture box, as the credits window is too.
inline constexpr double kLargestWindowWidth = 5475 + 120;
inline constexpr double kLargestWindowHeight = 6750 + 400;

// How many screen pixels a pixel of the layouts takes: the user's text size
// (1.25 at 120 dots per inch, 2 at 192), less where the largest window would
// not fit the screen's work area at that size, and never less than 1.
double ChooseScale(const platform::ScreenMetrics& screen);

}  // namespace tolmarin::ui
