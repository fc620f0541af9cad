// Result codes of platform operations.
//
// Every platform call returns the Windows system error code of its outcome
// (0 for success). The real backend passes GetLastError() or the LONG of a
// registry call through unchanged; the in-memory backend produces the same
// numbers, so the core reacts to one set of codes on both.
//
// A Status cannot be dropped without a word: the compiler refuses a call
// whose result nobody looks at. Where a result may go unread, the line says
// why with IgnoreResult and a comment.
#pragma once

#include <cstdint>

namespace tolmarin::platform {

class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  // A Windows error code is a status, and a status compares as its code.
  constexpr Status(std::uint32_t code) : code_(code) {}       // NOLINT(google-explicit-constructor)
  constexpr operator std::uint32_t() const { return code_; }  // NOLINT(google-explicit-constructor)

 private:
  std::uint32_t code_ = 0;
};

// A result the caller does not need; the comment on its line says why.
constexpr void IgnoreResult(Status /*status*/) {}

namespace status {
inline constexpr Status kOk = 0;
inline constexpr Status kFileNotFound = 2;
inline constexpr Status kPathNotFound = 3;
inline constexpr Status kAccessDenied = 5;
inline constexpr Status kInvalidHandle = 6;
inline constexpr Status kNoMoreFiles = 18;
inline constexpr Status kNotReady = 21;
inline constexpr Status kSharingViolation = 32;
inline constexpr Status kLockViolation = 33;
inline constexpr Status kHandleEof = 38;
inline constexpr Status kHandleDiskFull = 39;
inline constexpr Status kFileExists = 80;
inline constexpr Status kInvalidParameter = 87;
inline constexpr Status kBrokenPipe = 109;  // the other end of a channel is gone
inline constexpr Status kDiskFull = 112;
inline constexpr Status kInvalidName = 123;
inline constexpr Status kDirNotEmpty = 145;
inline constexpr Status kBadPathName = 161;
inline constexpr Status kAlreadyExists = 183;
inline constexpr Status kPipeBusy = 231;  // a channel of that name is taken
inline constexpr Status kMoreData = 234;
inline constexpr Status kNoMoreItems = 259;
// A text with no form in the code page or encoding it has to go into.
inline constexpr Status kNoUnicodeTranslation = 1113;
inline constexpr Status kCancelled = 1223;  // the user refused (an elevation prompt)
inline constexpr Status kTimeout = 1460;    // nothing came in the time given
}  // namespace status

}  // namespace tolmarin::platform
