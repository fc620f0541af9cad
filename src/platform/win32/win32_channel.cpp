/*
 * Both ends of the pipe between the program and its administrator copy. StarterPipe keeps at most
 * one overlapped operation outstanding in pending_, signalled through event_. Create makes the
 * pipe and calls Listen; each Step or Drain calls Take to collect the finished connect or read,
 * and Take starts the next Listen or Read until the state is kClosed. Messages longer than buffer_
 * arrive in pieces and are joined in message_ before CopyEvents sees them. CopyPipe looks
 * synchronous to its caller, with each Send and Receive waiting on its own overlapped operation,
 * and both ends write through WriteMessage.
 */
#include "platform/win32/win32_channel.h"

#include "platform/win32/last_error.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/wide.h"

// After <windows.h>, which they need.
#include <sddl.h>
#include <tlhelp32.h>

namespace tolmarin::platform::win32 {

namespace {

constexpr DWORD kPipeBuffer = 65536;
// Vista's; older systems refuse the flag and have no remote pipe clients
// of this kind to refuse anyway.
constexpr DWORD kRejectRemoteClients = 0x00000008;  // PIPE_REJECT_REMOTE_CLIENTS
// How long the copy waits for a pipe another client holds for a moment.
constexpr DWORD kBusyWaitMs = 2000;
// Connect makes up to kBusyTries + 1 attempts: with 5, the sixth busy answer fails.
constexpr int kBusyTries = 5;

using PipeProcessId = BOOL(WINAPI*)(HANDLE, PULONG);

// Vista's; null before.
PipeProcessId PipeEndProcess(const char* name) {
  return LateBound<PipeProcessId>(L"kernel32.dll", name);
}

// Writes one message through an overlapped handle and waits for it.
Status WriteMessage(HANDLE pipe, HANDLE event, const std::string& message) {
  // The OVERLAPPED can live on the stack because the wait below finishes the write before return.
  // The event is reset first so an old signal cannot pass for this write.
  OVERLAPPED written{};
  written.hEvent = event;
  ResetEvent(event);
  DWORD done = 0;
  if (!WriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), nullptr, &written) &&
      GetLastError() != ERROR_IO_PENDING) {
    return LastError();
  }
  if (!GetOverlappedResult(pipe, &written, &done, TRUE)) return LastError();
  return done == message.size() ? status::kOk : Status(ERROR_WRITE_FAULT);
}

}  // namespace

// Channel text that is not well formed still gives a name, with U+FFFD in its place.
std::wstring PipeName(const std::string& channel) {
  return L"\\\\.\\pipe\\Tolmarin-" + WideText(channel);
}

// Walks a process snapshot to this process's own entry and reads its parent id from it.
DWORD ParentProcessId() {
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
  }
  return 0;
}

// A pending connect or read is cancelled and waited out, so the system no longer writes into
// pending_ and buffer_ once they are gone.
StarterPipe::~StarterPipe() {
  if (state_ != State::kClosed && pipe_) {
    CancelIo(pipe_.Get());
    DWORD done = 0;
    GetOverlappedResult(pipe_.Get(), &pending_, &done, TRUE);
  }
}

Status StarterPipe::Create(const std::string& channel) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          L"D:P(A;;GA;;;SY)(A;;GA;;;BA)", SDDL_REVISION_1, &descriptor, nullptr)) {
    return LastError();
  }
  SECURITY_ATTRIBUTES security{};
  security.nLength = sizeof security;
  security.lpSecurityDescriptor = descriptor;
  const std::wstring name = PipeName(channel);
  const DWORD open = PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED;
  const DWORD mode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT;
  // One instance only, together with FILE_FLAG_FIRST_PIPE_INSTANCE, so the call fails when the
  // name already exists.
  HANDLE made = CreateNamedPipeW(name.c_str(), open, mode | kRejectRemoteClients, 1, kPipeBuffer,
                                 kPipeBuffer, 0, &security);
  // A system that refuses PIPE_REJECT_REMOTE_CLIENTS answers ERROR_INVALID_PARAMETER and gets the
  // call again without it.
  if (made == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER) {
    made = CreateNamedPipeW(name.c_str(), open, mode, 1, kPipeBuffer, kPipeBuffer, 0, &security);
  }
  const Status error = made == INVALID_HANDLE_VALUE ? LastError() : status::kOk;
  LocalFree(descriptor);
  // Access denied and pipe busy both mean the name is held by someone else's pipe.
  if (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY) return status::kPipeBusy;
  if (error != status::kOk) return error;
  pipe_.Reset(made);
  // Wine makes another instance of a pipe someone made first with room for
  // more, flag or not; the count it keeps is that first maker's.
  DWORD instances = 0;
  if (!GetNamedPipeInfo(pipe_.Get(), nullptr, nullptr, nullptr, &instances)) return LastError();
  if (instances != 1) {
    pipe_.Reset();
    return status::kPipeBusy;
  }
  // Manual-reset events. Send has its own, so that a write's completion never sets the event that
  // stands for the pending connect or read.
  event_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  writeEvent_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event_ || !writeEvent_) return LastError();
  return Listen() ? status::kOk : LastError();
}

bool StarterPipe::Listen() {
  pending_ = OVERLAPPED{};
  pending_.hEvent = event_.Get();
  ResetEvent(event_.Get());
  state_ = State::kListening;
  connectedAtOnce_ = false;
  // A connect that finishes at once still signals event_ through the OVERLAPPED, so Take handles
  // it like a late one.
  if (ConnectNamedPipe(pipe_.Get(), &pending_)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_PIPE_CONNECTED) {
    // Connected between the making and this call: no completion to wait for.
    connectedAtOnce_ = true;
    SetEvent(event_.Get());
    return true;
  }
  if (error == ERROR_IO_PENDING) return true;
  state_ = State::kClosed;
  return false;
}

// Each call starts one read into buffer_. ERROR_MORE_DATA means the message is longer than the
// buffer, and its remaining bytes come with the next reads.
bool StarterPipe::Read() {
  pending_ = OVERLAPPED{};
  pending_.hEvent = event_.Get();
  ResetEvent(event_.Get());
  state_ = State::kReading;
  connectedAtOnce_ = false;
  // Done at once or later, the event tells.
  if (ReadFile(pipe_.Get(), buffer_, sizeof buffer_, nullptr, &pending_)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) return true;
  state_ = State::kClosed;
  return false;
}

// Looks without waiting; a read still running leaves the state as it is.
bool StarterPipe::Step(DWORD copy, CopyEvents& events) { return Take(copy, events, false); }

bool StarterPipe::Take(DWORD copy, CopyEvents& events, bool wait) {
  DWORD done = 0;
  // With connectedAtOnce_ no operation was queued, so nothing is asked of the system and done
  // stays 0.
  const BOOL completed =
      connectedAtOnce_ || GetOverlappedResult(pipe_.Get(), &pending_, &done, wait ? TRUE : FALSE);
  const DWORD error = completed ? ERROR_SUCCESS : GetLastError();
  if (error == ERROR_IO_INCOMPLETE) return true;
  if (state_ == State::kListening) {
    if (error != ERROR_SUCCESS && error != ERROR_PIPE_CONNECTED) {
      state_ = State::kClosed;
      return false;
    }
    ULONG client = 0;
    // Only the copy started: anyone else who came first is put off.
    if (PipeProcessId clientOf = PipeEndProcess("GetNamedPipeClientProcessId");
        clientOf != nullptr && (!clientOf(pipe_.Get(), &client) || client != copy)) {
      DisconnectNamedPipe(pipe_.Get());
      return Listen();
    }
    return Read();
  }
  if (error != ERROR_SUCCESS && error != ERROR_MORE_DATA) {
    state_ = State::kClosed;  // the copy's end is gone
    return false;
  }
  // A 10000-byte message comes as 4096 and 4096 bytes with ERROR_MORE_DATA, then 1808 bytes with
  // success, and is handed on whole.
  message_.append(buffer_, done);
  if (error == ERROR_SUCCESS) {
    // message_ is emptied before the callback, which gets this pipe and may Send. Once done_ is
    // set it stays set.
    const std::string message = std::move(message_);
    message_.clear();
    done_ = events.Received(message, *this) || done_;
  }
  return Read();
}

void StarterPipe::Drain(DWORD copy, CopyEvents& events) {
  // Its end is closed: every read ends at once, the last with the pipe
  // broken. A client that never came leaves nothing to read.
  while (state_ != State::kClosed) {
    // A listen still waiting will never see its client now, so it is cancelled rather than waited
    // on forever.
    if (state_ == State::kListening && !connectedAtOnce_ && !HasOverlappedIoCompleted(&pending_)) {
      CancelIo(pipe_.Get());
      DWORD done = 0;
      GetOverlappedResult(pipe_.Get(), &pending_, &done, TRUE);
      state_ = State::kClosed;
      return;
    }
    if (!Take(copy, events, true)) return;
  }
}

// Only a connection that was accepted and is being read may be written to.
Status StarterPipe::Send(const std::string& message) {
  if (state_ != State::kReading) return status::kBrokenPipe;
  return WriteMessage(pipe_.Get(), writeEvent_.Get(), message);
}

Status CopyPipe::Connect(const std::string& channel) {
  const std::wstring name = PipeName(channel);
  HANDLE opened = INVALID_HANDLE_VALUE;
  for (int tries = 0; opened == INVALID_HANDLE_VALUE; ++tries) {
    // For identification only: the starter learns who this is, and cannot
    // act as this.
    opened = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                         nullptr);
    if (opened != INVALID_HANDLE_VALUE) break;
    if (GetLastError() != ERROR_PIPE_BUSY || tries == kBusyTries ||
        !WaitNamedPipeW(name.c_str(), kBusyWaitMs)) {
      return LastError();
    }
  }
  KernelHandle pipe(opened);
  DWORD mode = PIPE_READMODE_MESSAGE;
  // A client handle starts in byte mode; message mode makes each read end at a message's end.
  if (!SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr)) return LastError();
  const DWORD parent = ParentProcessId();
  if (PipeProcessId serverOf = PipeEndProcess("GetNamedPipeServerProcessId"); serverOf != nullptr) {
    ULONG server = 0;
    // A failed call, a server id of 0 or an unknown parent (0) all lead to kAccessDenied.
    if (!serverOf(pipe.Get(), &server) || server == 0 || server != parent) {
      return status::kAccessDenied;
    }
    // The starter's window comes back in front of this one's.
    AllowSetForegroundWindow(server);
  }
  starter_ = parent;
  event_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event_) return LastError();
  // pipe_ is set only once everything succeeded, so a failed Connect leaves Send and Receive
  // answering kInvalidHandle.
  pipe_ = std::move(pipe);
  return status::kOk;
}

Status CopyPipe::Send(const std::string& message) {
  if (!pipe_) return status::kInvalidHandle;
  return WriteMessage(pipe_.Get(), event_.Get(), message);
}

// The timeout applies to each piece, so a message longer than `buffer` may take several timeouts'
// time.
Status CopyPipe::Receive(std::string& message, DWORD milliseconds) {
  if (!pipe_) return status::kInvalidHandle;
  message.clear();
  char buffer[4096];
  for (;;) {
    OVERLAPPED read{};
    read.hEvent = event_.Get();
    ResetEvent(event_.Get());
    DWORD done = 0;
    if (!ReadFile(pipe_.Get(), buffer, sizeof buffer, nullptr, &read)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) return status::kBrokenPipe;
      if (error != ERROR_IO_PENDING && error != ERROR_MORE_DATA) return error;
    }
    // The read is cancelled and waited out before return, because `read` and `buffer` live on this
    // stack.
    if (WaitForSingleObject(event_.Get(), milliseconds) == WAIT_TIMEOUT) {
      CancelIo(pipe_.Get());
      GetOverlappedResult(pipe_.Get(), &read, &done, TRUE);
      return status::kTimeout;
    }
    const BOOL completed = GetOverlappedResult(pipe_.Get(), &read, &done, TRUE);
    const DWORD error = completed ? ERROR_SUCCESS : GetLastError();
    if (error == ERROR_BROKEN_PIPE) return status::kBrokenPipe;
    if (error != ERROR_SUCCESS && error != ERROR_MORE_DATA) return error;
    message.append(buffer, done);
    if (error == ERROR_SUCCESS) return status::kOk;
  }
}

}  // namespace tolmarin::platform::win32
