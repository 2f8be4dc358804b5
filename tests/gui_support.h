#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace verdalix::test {

// The standard lines the error box puts under its message.
inline const std::string kErrorBoxLines =
    "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";

// Controls are found by their object names, as a user's tools would find them.
template <typename W>
W* findControl(const QWidget* parent, const char* name)
{
    W* widget = parent->findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr)
        ADD_FAILURE() << "no control " << name;
    return widget;
}

}  // namespace verdalix::test
