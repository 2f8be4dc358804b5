#include "runtime/thread_precision.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace verdalix;

// 1 + 2^-63 needs all 64 bits of the mantissa: at 53 bits it rounds to 1.
bool addsInSixtyFourBits()
{
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-63L;
    const long double sum = one + tiny;
    return sum != 1.0L;
}

TEST(ThreadPrecision, AThreadStartedAtDoublePrecisionComputesInAllSixtyFourBits)
{
    if (x87PrecisionControl() < 0)
        GTEST_SKIP() << "no x87 unit";
    bool lowered = true;
    bool restored = false;
    std::thread worker([&] {
        setX87PrecisionControl(2);  // as a Windows x64 thread may start
        lowered = addsInSixtyFourBits();
        useExtendedPrecision();
        restored = addsInSixtyFourBits() && x87PrecisionControl() == 3;
    });
    worker.join();
    EXPECT_FALSE(lowered);
    EXPECT_TRUE(restored);
}

}  // namespace
