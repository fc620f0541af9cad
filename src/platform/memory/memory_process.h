// The running program, for tests: fixed arguments, recorded starts, and an
// end that unwinds to the test.
#pragma once

#include <cstdint>
#include <deque>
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

// The starter of a copy ended while the copy's message was delivered to it.
struct StarterEnded {
  ProgramEnded end;
};

// The channel between a program and the copy of it it started: the copy's
// messages reach the starter's events at once, in order; the starter's wait
// for the copy to read them.
class MemoryChannel : public CopyChannel {
 public:
  MemoryChannel(std::string name, CopyEvents& events) : name_(std::move(name)), events_(events) {}

  const std::string& Name() const { return name_; }
  // The starter's message to the copy; kBrokenPipe once the copy is gone.
  Status Send(const std::string& message) override;
  // The copy's message to the starter. The starter's own end, when its
  // answer ends it, unwinds past the copy to its RunElevated.
  void FromCopy(const std::string& message);
  // The starter's next message, if one waits.
  bool NextForCopy(std::string& message);
  // The copy has ended: nothing more reaches it.
  void Close() { open_ = false; }

 private:
  std::string name_;
  CopyEvents& events_;
  std::deque<std::string> forCopy_;
  bool open_ = true;
};

// Plays the copy of the program started with administrator rights: gets its
// arguments and the channel its starter made, and gives its exit code.
using ElevatedRun =
    std::function<std::uint32_t(const std::string& arguments, MemoryChannel& channel)>;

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
  // Records the arguments and the channel's name. Answers with the result
  // set, kOk at first; then tells `events` that the copy runs and runs the
  // copy set with SetElevatedRun, whose exit code it gives (0 without one:
  // a copy that ends at once, saying nothing).
  Status RunElevated(const std::string& arguments, const std::string& channel, CopyEvents& events,
                     std::uint32_t& exitCode) override;
  // The copy's end: the channel its starter made, set with SetStarter
  // (kFileNotFound for another name or none); kAccessDenied as the
  // system's check of the starter would give it, when set.
  Status ConnectToStarter(const std::string& channel) override;
  Status SendToStarter(const std::string& message) override;
  // What the starter sent, or kTimeout at once: in a test nothing comes later.
  Status ReceiveFromStarter(std::string& message, std::uint32_t milliseconds) override;
  // kOk, but kAccessDenied for a folder that matches a pattern of
  // SetHiddenFromStarter (a case-insensitive wildcard over the full path).
  Status StarterMayList(const std::string& folder) override;
  void SetHiddenFromStarter(std::vector<std::string> patterns) { hidden_ = std::move(patterns); }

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
  // The channel this process, a copy, was started with.
  void SetStarter(MemoryChannel* channel) { starter_ = channel; }
  void SetConnectResult(Status result) { connectResult_ = result; }
  bool Connected() const { return connected_; }
  // Every message this process sent to its starter, and got from it.
  const std::vector<std::string>& SentToStarter() const { return sent_; }
  const std::vector<std::string>& ReceivedFromStarter() const { return received_; }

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
  MemoryChannel* starter_ = nullptr;
  Status connectResult_ = status::kOk;
  bool connected_ = false;
  std::vector<std::string> sent_;
  std::vector<std::string> received_;
  std::vector<std::string> hidden_;
  std::vector<std::string> removals_;
  Status removeResult_ = status::kOk;
  bool otherInstance_ = false;
  bool claimed_ = false;
  int claims_ = 0;
  int activations_ = 0;
};

}  // namespace tolmarin::platform::memory
