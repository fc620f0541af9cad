// What the commands below the main window show in it: the title (which
// doubles as the status line), the mouse pointer, and the no-space
// indicator. The main window implements it; the commands see nothing else
// of the window.
#pragma once

#include <string>

namespace tolmarin::ui {

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual void SetTitle(const std::string& title) = 0;
  // The hourglass pointer while a long step runs, the default pointer after.
  virtual void ShowHourglass(bool busy) = 0;
  virtual bool NoSpaceShown() const = 0;
  virtual void HideNoSpace() = 0;
};

// For work done before the main window exists (finishing what the program
// left unfinished when it last ended): nothing is shown.
class NoMainWindow : public MainWindowView {
 public:
  void SetTitle(const std::string&) override {}
  void ShowHourglass(bool) override {}
  bool NoSpaceShown() const override { return false; }
  void HideNoSpace() override {}
};

// The hourglass for as long as it lives; the default pointer comes back
// however the step ends.
class HourglassPointer {
 public:
  explicit HourglassPointer(MainWindowView& window) : window_(window) {
    window_.ShowHourglass(true);
  }
  ~HourglassPointer() { window_.ShowHourglass(false); }
  HourglassPointer(const HourglassPointer&) = delete;
  HourglassPointer& operator=(const HourglassPointer&) = delete;

 private:
  MainWindowView& window_;
};

}  // namespace tolmarin::ui
