#pragma once

namespace verdalix {

// Clears the floating-point exception flags before a monitored computation.
void clearFloatFlags();

// Throws the run-time's arithmetic error for a raised division-by-zero, overflow or
// invalid-operation flag (in that order of precedence); inexact and underflow pass.
void throwOnFloatFlags();

// Keeps the compiler from moving the computation of value past the next flag test.
template <typename T>
inline void floatBarrier(T& value)
{
    asm volatile("" : "+m"(value) : : "memory");
}

}  // namespace verdalix
