#include "runtime/thread_precision.h"

namespace verdalix {

#if defined(__i386__) || defined(__x86_64__)
namespace {

unsigned short controlWord()
{
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void loadControlWord(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

constexpr unsigned short kPrecisionMask = 0x0300;

}  // namespace

int x87PrecisionControl() { return (controlWord() & kPrecisionMask) >> 8; }

void setX87PrecisionControl(int field)
{
    loadControlWord(static_cast<unsigned short>((controlWord() & ~kPrecisionMask) | ((field & 3) << 8)));
}

void useExtendedPrecision() { setX87PrecisionControl(3); }
#else
int x87PrecisionControl() { return -1; }
void setX87PrecisionControl(int) {}
void useExtendedPrecision() {}
#endif

}  // namespace verdalix
