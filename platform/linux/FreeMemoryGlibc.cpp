#include "platform/core/FreeMemory.h"

#include <malloc.h>

namespace zor {

void returnFreedMemory()
{
    // The C library keeps freed blocks for later allocations; this releases
    // the free pages at the top of the heap and inside it.
    ::malloc_trim(0);
}

} // namespace zor
