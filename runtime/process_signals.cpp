#include "runtime/process_signals.h"

#if !defined(_WIN32)
#include <csignal>
#endif

namespace verdalix {

void turnOutputSignalsIntoErrors()
{
#if !defined(_WIN32)
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace verdalix
