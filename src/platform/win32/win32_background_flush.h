// BackgroundFlush on a few threads of its own: FlushFileBuffers waits for
// the disk, and several waiting at once let it (and Wine's fsync) take the
// writes together while the caller goes on copying.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

class Win32BackgroundFlush : public BackgroundFlush {
 public:
  Win32BackgroundFlush();
  ~Win32BackgroundFlush() override;
  Win32BackgroundFlush(const Win32BackgroundFlush&) = delete;
  Win32BackgroundFlush& operator=(const Win32BackgroundFlush&) = delete;

  void Add(std::unique_ptr<BinaryFile> file) override;
  Status Wait() override;

 private:
  static DWORD WINAPI Work(LPVOID self);
  void FlushQueued();
  // Notes the outcome of the file handed over as number `index`.
  void Done(std::size_t index, Status status);

  CRITICAL_SECTION lock_;
  CONDITION_VARIABLE changed_;
  std::vector<HANDLE> threads_;
  std::deque<std::pair<std::size_t, std::unique_ptr<BinaryFile>>> queue_;
  std::size_t added_ = 0;    // files handed over since the last Wait
  std::size_t pending_ = 0;  // queued or being flushed
  bool stopping_ = false;
  Status first_ = status::kOk;  // the failure of the earliest file that failed
  std::size_t firstIndex_ = 0;
};

}  // namespace tolmarin::platform::win32
