#include "log/dropped_flush.h"

namespace tolmarin::log {

namespace {

DroppedFlush dropped = DroppedFlush::kNone;

}  // namespace

void DropFlush(DroppedFlush flush) { dropped = flush; }

DroppedFlush FlushDropped() { return dropped; }

}  // namespace tolmarin::log
