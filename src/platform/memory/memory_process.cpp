/*
 * Stands in for the running process in tests. It records starts, removals, elevated starts and
 * messages, and answers each call with the result a test set. RunElevated runs the copy's callback
 * at once with a MemoryChannel. The copy's messages reach the starter's events inside
 * SendToStarter, while the starter's messages queue in the channel until the copy reads them. An
 * end of the starter during that delivery is carried through the copy as StarterEnded and raised
 * again as the starter's own end.
 */
#include "platform/memory/memory_process.h"

#include <utility>

#include "platform/memory/wildcard.h"

namespace tolmarin::platform::memory {

MemoryProcess::MemoryProcess(std::string arguments) : arguments_(std::move(arguments)) {}

std::string MemoryProcess::Arguments() { return arguments_; }

std::string MemoryProcess::ProgramPath() { return programPath_; }

void MemoryProcess::SetProgramPath(std::string path) { programPath_ = std::move(path); }

// Both fields are set before the throw, so the test can still read them once the stack has
// unwound.
void MemoryProcess::EndProgram(std::uint32_t exitCode) {
  ended_ = true;
  exitCode_ = exitCode;
  throw ProgramEnded{exitCode};
}

Status MemoryProcess::StartProgram(const std::string& path) {
  started_.push_back(path);
  return startResult_;
}

Status MemoryProcess::RemoveAfterExit(const std::string& ticket) {
  removals_.push_back(ticket);
  return removeResult_;
}

// The post-increment makes only the first call decide; a later SetOtherInstanceRunning(true) no
// longer changes the answer.
bool MemoryProcess::ClaimSingleInstance() {
  // The first answer holds for the run, as the real claim does.
  if (claims_++ == 0) claimed_ = !otherInstance_;
  return claimed_;
}

void MemoryProcess::ActivateRunningInstance() { ++activations_; }

bool MemoryProcess::Elevated() { return elevated_; }

Status MemoryProcess::RunElevated(const std::string& arguments, const std::string& channel,
                                  CopyEvents& events, std::uint32_t& exitCode) {
  elevatedStarts_.push_back(arguments);
  // A refused start is still recorded, but `events` never hears of it and the copy never runs.
  if (elevatedResult_ != status::kOk) return elevatedResult_;
  events.Started();
  MemoryChannel link(channel, events);
  // EndProgram never returns, so kOk below is reached only when the copy ran to its end.
  try {
    exitCode = elevatedRun_ ? elevatedRun_(arguments, link) : 0;
  } catch (const StarterEnded& ended) {
    EndProgram(ended.end.exitCode);
  }
  return status::kOk;
}

Status MemoryProcess::ConnectToStarter(const std::string& channel) {
  // The name is checked first, so a wrong channel gives kFileNotFound even when a connect result
  // is set.
  if (starter_ == nullptr || starter_->Name() != channel) return status::kFileNotFound;
  if (connectResult_ != status::kOk) return connectResult_;
  connected_ = true;
  return status::kOk;
}

Status MemoryProcess::SendToStarter(const std::string& message) {
  if (!connected_) return status::kInvalidHandle;
  sent_.push_back(message);
  // Delivery happens within this call and may throw StarterEnded.
  starter_->FromCopy(message);
  return status::kOk;
}

Status MemoryProcess::ReceiveFromStarter(std::string& message, std::uint32_t /*milliseconds*/) {
  if (!connected_) return status::kInvalidHandle;
  // The wait is not simulated: an empty queue answers kTimeout at once.
  if (!starter_->NextForCopy(message)) return status::kTimeout;
  received_.push_back(message);
  return status::kOk;
}

void MemoryChannel::FromCopy(const std::string& message) {
  try {
    // The copy runs on to its end here all the same, as a copy does that
    // is no longer waited for.
    static_cast<void>(events_.Received(message, *this));
  } catch (const ProgramEnded& end) {
    throw StarterEnded{end};
  }
}

Status MemoryProcess::StarterMayList(const std::string& folder) {
  // The first matching pattern refuses; with no patterns every folder is allowed.
  for (const std::string& pattern : hidden_) {
    if (GlobMatch(pattern, folder)) return status::kAccessDenied;
  }
  return status::kOk;
}

Status MemoryChannel::Send(const std::string& message) {
  if (!open_) return status::kBrokenPipe;
  forCopy_.push_back(message);
  return status::kOk;
}

bool MemoryChannel::NextForCopy(std::string& message) {
  if (forCopy_.empty()) return false;
  message = forCopy_.front();
  forCopy_.pop_front();
  return true;
}

const std::vector<std::string>& MemoryProcess::Started() const { return started_; }

void MemoryProcess::SetStartResult(Status result) { startResult_ = result; }

bool MemoryProcess::Ended() const { return ended_; }

}  // namespace tolmarin::platform::memory
