#include "platform/core/FreeMemory.h"

#include <malloc.h>

namespace zor {

void returnFreedMemory()
{
    // The C library's heap keeps freed blocks for later allocations; this
    // gives its unused pages back to the system.
    ::_heapmin();
}

} // namespace zor
