#pragma once
// A hint to the processor that memory is read soon. Compilers that have no
// such hint get nothing: the code is correct without it, only slower.

namespace zor {

inline void prefetchForRead([[maybe_unused]] const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#endif
}

} // namespace zor
