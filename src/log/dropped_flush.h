// A flush the work may be told to leave out, to show that the power-cut
// sweeps notice a line or a file that reaches the disk too late. Only tests
// set it: nothing in the program, its command line or the registry does,
// and it stays kNone.
#pragma once

namespace tolmarin::log {

enum class DroppedFlush {
  kNone,
  // The "move" line is written without being flushed ahead of the move.
  kMoveLine,
  // The patched copy takes the patched file's place without its flush.
  kPatchedCopy,
  // The copies' flush is waited for after the commit line's flush.
  kCopiesAfterCommit,
};

void DropFlush(DroppedFlush flush);
DroppedFlush FlushDropped();

}  // namespace tolmarin::log
