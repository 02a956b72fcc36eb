#pragma once
// Handing freed memory back to the system.

namespace zor {

// After a large structure is freed: the memory the allocator keeps free for
// later use goes back to the system, so that the program's resident size
// falls back as well.
void returnFreedMemory();

} // namespace zor
