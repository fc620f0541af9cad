/*
 * Holds one flush to drop for the whole process; DropFlush sets it and FlushDropped reads it.
 */
#include "log/dropped_flush.h"

namespace tolmarin::log {

namespace {

DroppedFlush plantedDrop = DroppedFlush::kNone;

}  // namespace

void DropFlush(DroppedFlush flush) { plantedDrop = flush; }

DroppedFlush FlushDropped() { return plantedDrop; }

}  // namespace tolmarin::log
