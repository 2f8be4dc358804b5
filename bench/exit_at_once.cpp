// Links the same libraries as verdalix and exits at once: the baseline of a batch run.
#include <QtGlobal>

#include "app/batch.h"

int main(int argc, char**)
{
    // Keep the libraries linked without running any of their code.
    volatile auto qt = &qVersion;
    volatile auto core = &verdalix::usageText;
    return argc > 100 && qt != nullptr && core != nullptr ? 1 : 0;
}
