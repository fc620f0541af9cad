// The running program, for tests: fixed arguments, recorded starts, and an
// end that unwinds to the test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"

namespace tolmarin::platform::memory {

// Thrown by EndProgram. Not a std::exception, so no handler in the core
// that catches those can swallow the end of the program.
struct ProgramEnded {
  std::uint32_t exitCode = 0;
};

// Plays the copy of the program started with administrator rights: gets its
// arguments and gives its exit code.
using ElevatedRun = std::function<std::uint32_t(const std::string& arguments)>;

class MemoryProcess : public Process {
 public:
  explicit MemoryProcess(std::string arguments = "");

  std::string Arguments() override;
  std::string ProgramPath() override;
  [[noreturn]] void EndProgram(std::uint32_t exitCode) override;
  // Records the path as given and answers with the result set (kOk at first).
  Status StartProgram(const std::string& path) override;
  // Records the ticket and answers with the result set (kOk at first);
  // nothing is started, nothing removed.
  Status RemoveAfterExit(const std::string& ticket) override;
  // Answers as set (true at first), the same for the whole run as on the
  // real system.
  bool ClaimSingleInstance() override;
  void ActivateRunningInstance() override;
  // As set (true at first: the tests' process holds every right).
  bool Elevated() override;
  // Records the arguments. Answers with the result set, kOk at first; then
  // calls `started` and the copy set with SetElevatedRun, whose exit code
  // it gives (0 without one).
  Status RunElevated(const std::string& arguments, const std::function<void()>& started,
                     std::uint32_t& exitCode) override;

  const std::vector<std::string>& Started() const;
  void SetStartResult(Status result);
  bool Ended() const;                                   // EndProgram was called
  std::uint32_t ExitCode() const { return exitCode_; }  // given to EndProgram
  void SetProgramPath(std::string path);
  // The tickets of the removals asked for, refused ones included.
  const std::vector<std::string>& RemovalRequests() const { return removals_; }
  void SetRemoveResult(Status result) { removeResult_ = result; }
  // Another instance runs: the first ClaimSingleInstance answers false.
  void SetOtherInstanceRunning(bool running) { otherInstance_ = running; }
  int ClaimCount() const { return claims_; }
  int ActivateCount() const { return activations_; }
  void SetElevated(bool elevated) { elevated_ = elevated; }
  void SetElevatedResult(Status result) { elevatedResult_ = result; }
  void SetElevatedRun(ElevatedRun run) { elevatedRun_ = std::move(run); }
  // The arguments of every elevated start asked for, refused ones included.
  const std::vector<std::string>& ElevatedStarts() const { return elevatedStarts_; }

 private:
  std::string arguments_;
  std::string programPath_ = "D:\\TOLMARIN.EXE";  // started from the package's medium
  std::vector<std::string> started_;
  Status startResult_ = status::kOk;
  bool ended_ = false;
  std::uint32_t exitCode_ = 0;
  bool elevated_ = true;
  Status elevatedResult_ = status::kOk;
  ElevatedRun elevatedRun_;
  std::vector<std::string> elevatedStarts_;
  std::vector<std::string> removals_;
  Status removeResult_ = status::kOk;
  bool otherInstance_ = false;
  bool claimed_ = false;
  int claims_ = 0;
  int activations_ = 0;
};

}  // namespace tolmarin::platform::memory
