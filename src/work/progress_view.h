// What the commands show while they work: which file a copy is at and how
// far it got, the hourglass, and the no-space indicator the install hides.
// It is told what happened; whoever implements it words it and draws it.
#pragma once

#include <cstdint>
#include <string>

namespace tolmarin::work {

class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // The copy is at the file `name`, `percent` of the package's files counted.
  virtual void ShowCopying(const std::string& name, std::int16_t percent) = 0;
  // The hourglass pointer while a long step runs, the default pointer after.
  virtual void ShowHourglass(bool busy) = 0;
  virtual bool NoSpaceShown() const = 0;
  virtual void HideNoSpace() = 0;
};

// For work done where nothing can be seen (finishing what the program left
// unfinished when it last ended, before its window exists).
class NothingShown : public ProgressView {
 public:
  void ShowCopying(const std::string&, std::int16_t) override {}
  void ShowHourglass(bool) override {}
  bool NoSpaceShown() const override { return false; }
  void HideNoSpace() override {}
};

// The hourglass for as long as it lives; the default pointer comes back
// however the step ends.
class HourglassPointer {
 public:
  explicit HourglassPointer(ProgressView& view) : view_(view) { view_.ShowHourglass(true); }
  ~HourglassPointer() { view_.ShowHourglass(false); }
  HourglassPointer(const HourglassPointer&) = delete;
  HourglassPointer& operator=(const HourglassPointer&) = delete;

 private:
  ProgressView& view_;
};

}  // namespace tolmarin::work
