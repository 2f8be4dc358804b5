#pragma once

namespace verdalix {

// Clears the watched floating-point flags (division by zero, overflow, invalid
// operation) before a monitored computation.
void clearFloatFlags();

// True when a division by zero, an overflow or an invalid operation was raised.
bool floatFlagsRaised();

// Throws the run-time's arithmetic error for a raised division-by-zero, overflow or
// invalid-operation flag (in that order of precedence); inexact and underflow pass.
void throwOnFloatFlags();

// Keeps the compiler from moving the computation of value past the next flag test.
template <typename T>
inline void floatBarrier(T& value)
{
    __asm__ volatile("" : "+m"(value) : : "memory");
}

}  // namespace verdalix
