#pragma once
// Start-up phases for the start-up benchmark: with MORVEL_STARTUP_TRACE
// naming a file, the first mark of each phase appends one line to it,
//   <phase> <monotonic clock ms> <process CPU ms>
// so that the benchmark can split exec-to-first-frame into the game's own
// steps (the monotonic clock is the one it timed the exec on). Without the
// variable a mark costs one test.

namespace platform {

void MarkStartupPhase(const char* phase);

}  // namespace platform
