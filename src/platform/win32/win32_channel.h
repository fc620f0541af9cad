// The channel between the program and the copy of it it starts with
// administrator rights: a named pipe the starter makes for that one copy.
//
// The starter makes it as the first of its name (a name someone made before
// is not used), for one client, local only, open to Administrators and
// SYSTEM alone, whose rights the copy holds; and it talks only with the
// process it started (a client with another process id is put off). The
// copy opens it for identification only (the starter cannot act with its
// rights) and checks that the pipe's server is the process that started it.
// Messages go whole, in order.
#pragma once

#include <string>

#include "platform/process.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// The pipe's full name for a channel's name.
std::wstring PipeName(const std::string& channel);

// The starter's end.
class StarterPipe : public CopyChannel {
 public:
  StarterPipe() = default;
  StarterPipe(const StarterPipe&) = delete;
  StarterPipe& operator=(const StarterPipe&) = delete;
  ~StarterPipe() override;

  // Makes the pipe and waits for its client; kPipeBusy when the name is
  // taken.
  Status Create(const std::string& channel);
  // Set when a client connected or a message came.
  HANDLE Event() const { return event_.Get(); }
  // Takes what came: a client other than process `copy` is put off and
  // another waited for; a message goes to `events`. False once the copy's
  // end is gone.
  bool Step(DWORD copy, CopyEvents& events);
  // `events` wants nothing more of the copy.
  bool Done() const { return done_; }
  // After the copy's end: hands on what it sent before it ended.
  void Drain(DWORD copy, CopyEvents& events);

  Status Send(const std::string& message) override;

 private:
  enum class State { kListening, kReading, kClosed };
  bool Listen();
  bool Read();
  bool Take(DWORD copy, CopyEvents& events, bool wait);

  KernelHandle pipe_;
  KernelHandle event_;
  KernelHandle writeEvent_;
  OVERLAPPED pending_{};
  State state_ = State::kClosed;
  bool connectedAtOnce_ = false;  // a client came before the wait for one
  bool done_ = false;
  std::string message_;  // the message read so far
  char buffer_[4096] = {};
};

// The copy's end.
class CopyPipe {
 public:
  // Connects to `channel`; kAccessDenied when its server is not the process
  // that started this one.
  Status Connect(const std::string& channel);
  Status Send(const std::string& message);
  Status Receive(std::string& message, DWORD milliseconds);
  // The starter, as checked at the connection; 0 before it.
  DWORD Starter() const { return starter_; }

 private:
  KernelHandle pipe_;
  KernelHandle event_;
  DWORD starter_ = 0;
};

// The id of the process that started this one, 0 when it cannot be had.
DWORD ParentProcessId();

}  // namespace tolmarin::platform::win32
