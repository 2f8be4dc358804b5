#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The shown top-level windows of one class, in the application's order.
template <typename Window>
std::vector<Window*> shownWindows()
{
    std::vector<Window*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible())
            windows.push_back(window);
    return windows;
}

// Deletes every top-level window of one class. They are collected first: deleting a
// window deletes its menus, which are top-level too.
template <typename Window>
void deleteWindows()
{
    std::vector<QPointer<Window>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget))
            windows.emplace_back(window);
    for (const QPointer<Window>& window : windows)
        delete window.data();
}

}  // namespace verdalix::test
