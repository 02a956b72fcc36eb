#pragma once
// Windows lets a process take the foreground only when the user last worked
// with it, or when the process that has the foreground allows it. A second
// start, which has it, calls this before it asks the running copy to show
// its window.

namespace zor {

// Lets any other process bring its window forward once; false when the
// system refuses (this process does not have the foreground to give).
bool allowAnotherProcessForward();

} // namespace zor
