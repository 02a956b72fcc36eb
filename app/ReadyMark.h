#pragma once
// For scripts/bench-footprint: with ZOR_FOOTPRINT_READY set in the
// environment, the program writes the steady clock's reading in seconds
// (CLOCK_MONOTONIC on Linux) and a newline to stderr when its event loop
// first turns, the moment it starts answering. Without it, nothing.

namespace zor {

// Called just before the event loop starts.
void markReadyAtFirstTurn();

} // namespace zor
