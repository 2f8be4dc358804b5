// Links the same libraries as verdalix and exits at once: the baseline of a batch run.
#include <QGuiApplication>
#include <QWidget>

#include "app/batch.h"

int main(int argc, char**)
{
    // One symbol of each library keeps it linked without running any of its code.
    const void* volatile used[] = {&QWidget::staticMetaObject, &QGuiApplication::staticMetaObject,
                                   reinterpret_cast<const void*>(&qVersion),
                                   reinterpret_cast<const void*>(&verdalix::usageText)};
    return argc > 100 && used[0] != nullptr ? 1 : 0;
}
