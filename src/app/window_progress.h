// The main window as what the commands show while they work: the copy's
// file and percentage in its title, the hourglass and the no-space
// indicator.
#pragma once

#include <cstdint>
#include <string>

#include "lang/wording.h"
#include "ui/main_window.h"
#include "work/progress_view.h"

namespace tolmarin::app {

class WindowProgress : public work::ProgressView {
 public:
  WindowProgress(ui::MainWindow& window, const lang::Wording& wording)
      : window_(window), wording_(wording) {}
  // Message 31, a space, the name and the percentage (" 45%").
  void ShowCopying(const std::string& name, std::int16_t percent) override;
  void ShowHourglass(bool busy) override { window_.ShowHourglass(busy); }
  bool NoSpaceShown() const override { return window_.NoSpaceShown(); }
  void HideNoSpace() override { window_.HideNoSpace(); }

 private:
  ui::MainWindow& window_;
  const lang::Wording& wording_;
};

}  // namespace tolmarin::app
