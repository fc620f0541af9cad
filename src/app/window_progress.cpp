/*
 * Shows the copy's file and percentage in the main window's title, worded in the current language.
 */
#include "app/window_progress.h"

#include "copy/progress.h"

namespace tolmarin::app {

void WindowProgress::ShowCopying(const std::string& name, std::int16_t percent) {
  window_.SetTitle(wording_.Message(31) + " " + name + copy::PercentText(percent));
}

}  // namespace tolmarin::app
