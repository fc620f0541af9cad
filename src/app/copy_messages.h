// What a copy of the program started with administrator rights and the
// program that started it tell each other over their channel: the copy its
// run-log lines and how its work ended, the starter that its own window
// stands again, so that the copy's may go.
#pragma once

#include <cstdint>
#include <string>

namespace tolmarin::app {

struct CopyMessage {
  enum class Kind { kLine, kOutcome, kShown, kUnknown };
  Kind kind = Kind::kUnknown;
  std::string line;            // kLine: the event, unstamped
  std::uint32_t exitCode = 0;  // kOutcome: the copy's
};

std::string LineMessage(const std::string& text);
std::string OutcomeMessage(std::uint32_t exitCode);
std::string ShownMessage();

// What a message says; kUnknown for anything neither side writes.
CopyMessage ReadCopyMessage(const std::string& message);

// How long a copy keeps its window for the starter's to show again: the
// starter shows it at once, and a starter that is gone must not hold the
// copy longer than a user would wait.
inline constexpr std::uint32_t kShownWaitMs = 5000;
// How long a copy's window stands after the starter said its window is
// shown again: the window manager maps it a little later, some tens of
// milliseconds on a busy machine.
inline constexpr std::uint32_t kShownLingerMs = 200;

}  // namespace tolmarin::app
