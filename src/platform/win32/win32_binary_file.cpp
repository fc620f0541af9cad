/*
 * Wraps one kernel32 file handle as a BinaryFile. Reads, writes and positioning go straight to
 * ReadFile, WriteFile and SetFilePointer, with sizes and positions held to 32 bits. Each failure
 * comes back as the thread's last Win32 error through LastError, so that is read right after the
 * call that set it. Attribute, path, delete, move, protection and stamp queries hand the owned
 * handle to the shared Handle* helpers.
 */
#include "platform/win32/win32_binary_file.h"

#include <utility>

#include "platform/win32/bench_flushes.h"
#include "platform/win32/last_error.h"

namespace tolmarin::platform::win32 {

Win32BinaryFile::Win32BinaryFile(KernelHandle handle) : handle_(std::move(handle)) {}

// No OVERLAPPED is passed, so the call is synchronous. At the end of the file ReadFile succeeds
// with done 0, and done is set even when the call fails.
Status Win32BinaryFile::Read(void* buffer, std::uint32_t size, std::uint32_t& done) {
  DWORD read = 0;
  BOOL ok = ReadFile(handle_.Get(), buffer, size, &read, nullptr);
  done = read;
  return ok ? status::kOk : LastError();
}

Status Win32BinaryFile::Write(const void* buffer, std::uint32_t size, std::uint32_t& done) {
  DWORD written = 0;
  BOOL ok = WriteFile(handle_.Get(), buffer, size, &written, nullptr);
  done = written;
  return ok ? status::kOk : LastError();
}

Status Win32BinaryFile::Seek(std::uint32_t position) {
  // With a high part given, the low part counts as unsigned: the whole 32-bit range works.
  LONG high = 0;
  // INVALID_SET_FILE_POINTER is also the low part of a real position. The last error is cleared
  // first, so only an error the call itself set counts as a failure.
  SetLastError(ERROR_SUCCESS);
  DWORD low = SetFilePointer(handle_.Get(), static_cast<LONG>(position), &high, FILE_BEGIN);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return LastError();
  return status::kOk;
}

Status Win32BinaryFile::Length(std::uint32_t& length) {
  DWORD high = 0;
  SetLastError(ERROR_SUCCESS);
  // The same check as in Seek: INVALID_FILE_SIZE can be a real low part, so only a last error set
  // by the call tells a failure.
  DWORD low = GetFileSize(handle_.Get(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return LastError();
  // Example: for a 5 GB file high is 1, so the answer is kInvalidParameter and `length` is left
  // untouched.
  if (high != 0) return status::kInvalidParameter;  // 4 GB or more: no 32-bit length
  length = low;
  return status::kOk;
}

// The position stays where it was, as it does for the other calls.
Status Win32BinaryFile::Truncate(std::uint32_t length) {
  LONG high = 0;
  SetLastError(ERROR_SUCCESS);
  // A move of 0 from FILE_CURRENT reads the position without changing it, so it can be put back
  // after the cut.
  const DWORD position = SetFilePointer(handle_.Get(), 0, &high, FILE_CURRENT);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return LastError();
  std::uint32_t size = 0;
  if (Status status = Length(size); status != status::kOk) return status;
  // Only shortens. For a 100-byte file, Truncate(120) is refused. Truncate(40) with the position
  // at 80 cuts at 40 and then seeks back to 80, past the new end.
  if (length > size) return status::kInvalidParameter;
  if (Status status = Seek(length); status != status::kOk) return status;
  const Status cut = SetEndOfFile(handle_.Get()) ? status::kOk : LastError();
  // The position is restored even when SetEndOfFile failed, and the cut's failure is reported
  // ahead of the seek's.
  const Status back = Seek(position);
  return cut != status::kOk ? cut : back;
}

Status Win32BinaryFile::Flush() {
  // When flushes are skipped the call answers kOk without reaching the disk.
  if (kFlushesSkipped) return status::kOk;
  return FlushFileBuffers(handle_.Get()) ? status::kOk : LastError();
}

Status Win32BinaryFile::Close() {
  // A second Close on the same object finds the handle empty and answers kInvalidHandle.
  if (!handle_) return status::kInvalidHandle;
  return handle_.Close() ? status::kOk : LastError();
}

Status Win32BinaryFile::Attributes(std::uint32_t& attributes) {
  return HandleAttributes(handle_.Get(), attributes);
}

Status Win32BinaryFile::FinalPath(std::string& path) {
  return HandleFinalPath(handle_.Get(), path);
}

Status Win32BinaryFile::SetAttributes(std::uint32_t attributes) {
  return HandleSetAttributes(handle_.Get(), attributes);
}

// Wine deletes by the name the file was opened by: only while it leads here.
Status Win32BinaryFile::Delete() {
  // HandleDelete runs only after the name is checked to still lead to this handle's file.
  if (Status status = CheckNameLeadsToIt(handle_.Get()); status != status::kOk) return status;
  return HandleDelete(handle_);
}

Status Win32BinaryFile::MoveInto(FileEntry& folder, const std::string& name, bool replace) {
  return HandleMoveInto(handle_.Get(), folder, name, replace);
}

Status Win32BinaryFile::ReadProtection(Protection& protection) {
  return HandleProtection(handle_.Get(), protection);
}

Status Win32BinaryFile::Stamp(FileStamp& stamp) { return HandleStamp(handle_.Get(), stamp); }

}  // namespace tolmarin::platform::win32
