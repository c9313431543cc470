// Private to the layer: what the file watches (pm::watchFiles) tell the
// layer's idleness.
#pragma once

namespace pm::detail {

// True when the kernel holds changes for a watch that its thread has not
// taken yet. Under the tree lock.
bool watchEventsWaitingLocked();

}  // namespace pm::detail
