// Probes for dialog tests: a dialog's control found by its object name, and a click on it.
// Thread: GUI (tests).
#pragma once

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace nd::test {

// The child of that object name and type; throws when there is none, so a renamed control fails
// the test that reaches for it.
template <typename T> T& FindControl(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name);
    return *widget;
}

// A left click on the button of that name, near its left end: a check box that its layout
// widens takes clicks on its box and text only, not in the empty rest.
inline void ClickControl(QWidget& dialog, const char* name)
{
    QAbstractButton& button = FindControl<QAbstractButton>(dialog, name);
    const QPoint point(std::min(button.width() / 2, 8), button.height() / 2);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, point);
}

} // namespace nd::test
