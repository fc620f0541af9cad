/*
 * Encodes and decodes the messages on the copy channel as one tag character followed by a payload.
 * 'L' is followed by a log line, 'O' by a decimal exit code, and 'S' stands alone. ReadCopyMessage
 * undoes the three writers and returns kUnknown for anything it cannot read.
 */
#include "app/copy_messages.h"

namespace tolmarin::app {

namespace {

constexpr char kLine = 'L';
constexpr char kOutcome = 'O';
constexpr char kShown = 'S';

}  // namespace

std::string LineMessage(const std::string& text) { return kLine + text; }

std::string OutcomeMessage(std::uint32_t exitCode) { return kOutcome + std::to_string(exitCode); }

std::string ShownMessage() { return std::string(1, kShown); }

CopyMessage ReadCopyMessage(const std::string& message) {
  CopyMessage read;
  // An empty message has no tag and reads as kUnknown.
  if (message.empty()) return read;
  const std::string rest = message.substr(1);
  switch (message[0]) {
    case kLine:
      read.kind = CopyMessage::Kind::kLine;
      read.line = rest;
      return read;
    case kShown:
      // An 'S' with anything after it stays kUnknown.
      if (rest.empty()) read.kind = CopyMessage::Kind::kShown;
      return read;
    case kOutcome: {
      // At most ten digits, since 4294967295 has ten. A 64-bit sum cannot overflow on ten digits,
      // and the bound below rejects, for example, "O4294967296".
      if (rest.empty() || rest.size() > 10) return read;
      std::uint64_t code = 0;
      for (char c : rest) {
        if (c < '0' || c > '9') return read;
        code = code * 10 + static_cast<std::uint64_t>(c - '0');
      }
      if (code > 0xFFFFFFFFull) return read;
      read.kind = CopyMessage::Kind::kOutcome;
      read.exitCode = static_cast<std::uint32_t>(code);
      return read;
    }
    default:
      return read;
  }
}

}  // namespace tolmarin::app
