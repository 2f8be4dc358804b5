#pragma once

namespace verdalix {

// Sets the x87 unit of the calling thread to round long doubles to all 64 bits of
// their mantissa. Linux starts every thread so; Windows x64 may start new threads at
// 53 bits, which would round every long double result as a double. Every thread that
// computes calls it first. Nothing on other processors.
void useExtendedPrecision();

// The x87 precision-control field of the calling thread: 0 (24 bits), 2 (53) or 3 (64);
// -1 where there is no x87 unit.
int x87PrecisionControl();

// Sets that field (for tests that stand for a thread started at a lower precision).
void setX87PrecisionControl(int field);

}  // namespace verdalix
