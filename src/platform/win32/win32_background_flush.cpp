#include "platform/win32/win32_background_flush.h"

namespace tolmarin::platform::win32 {

namespace {

constexpr std::size_t kWorkers = 4;
// Each file waiting holds a handle: enough to keep the disk busy, few
// enough to stay far from any limit on open files.
constexpr std::size_t kMostPending = 64;

Status FlushAndClose(BinaryFile& file) {
  const Status flushed = file.Flush();
  const Status closed = file.Close();
  return flushed != status::kOk ? flushed : closed;
}

}  // namespace

Win32BackgroundFlush::Win32BackgroundFlush() {
  InitializeCriticalSection(&lock_);
  InitializeConditionVariable(&changed_);
  for (std::size_t i = 0; i < kWorkers; ++i) {
    HANDLE thread =
        CreateThread(nullptr, 64 * 1024, &Work, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    // Without threads the files are flushed as they are handed over.
    if (thread == nullptr) break;
    threads_.push_back(thread);
  }
}

Win32BackgroundFlush::~Win32BackgroundFlush() {
  EnterCriticalSection(&lock_);
  stopping_ = true;
  WakeAllConditionVariable(&changed_);
  LeaveCriticalSection(&lock_);
  for (HANDLE thread : threads_) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  DeleteCriticalSection(&lock_);
}

void Win32BackgroundFlush::Add(std::unique_ptr<BinaryFile> file) {
  EnterCriticalSection(&lock_);
  const std::size_t index = added_++;
  if (threads_.empty()) {
    LeaveCriticalSection(&lock_);
    const Status status = FlushAndClose(*file);
    EnterCriticalSection(&lock_);
    Done(index, status);
    LeaveCriticalSection(&lock_);
    return;
  }
  while (pending_ >= kMostPending) SleepConditionVariableCS(&changed_, &lock_, INFINITE);
  queue_.emplace_back(index, std::move(file));
  ++pending_;
  WakeAllConditionVariable(&changed_);
  LeaveCriticalSection(&lock_);
}

Status Win32BackgroundFlush::Wait() {
  EnterCriticalSection(&lock_);
  while (pending_ > 0) SleepConditionVariableCS(&changed_, &lock_, INFINITE);
  const Status first = first_;
  first_ = status::kOk;
  added_ = 0;
  LeaveCriticalSection(&lock_);
  return first;
}

DWORD WINAPI Win32BackgroundFlush::Work(LPVOID self) {
  static_cast<Win32BackgroundFlush*>(self)->FlushQueued();
  return 0;
}

// Files still queued when the flusher is dropped are flushed all the same:
// dropping it waits, as Wait does.
void Win32BackgroundFlush::FlushQueued() {
  EnterCriticalSection(&lock_);
  for (;;) {
    while (queue_.empty() && !stopping_) SleepConditionVariableCS(&changed_, &lock_, INFINITE);
    if (queue_.empty()) break;
    auto [index, file] = std::move(queue_.front());
    queue_.pop_front();
    LeaveCriticalSection(&lock_);
    const Status status = FlushAndClose(*file);
    file.reset();
    EnterCriticalSection(&lock_);
    Done(index, status);
    --pending_;
    WakeAllConditionVariable(&changed_);
  }
  LeaveCriticalSection(&lock_);
}

void Win32BackgroundFlush::Done(std::size_t index, Status status) {
  if (status == status::kOk) return;
  if (first_ == status::kOk || index < firstIndex_) {
    first_ = status;
    firstIndex_ = index;
  }
}

}  // namespace tolmarin::platform::win32
