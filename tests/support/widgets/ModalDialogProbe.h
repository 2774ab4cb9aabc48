// Answering a modal dialog from a test: the next modal window that opens is handed to a function
// (which clicks, types or reads it) from inside the dialog's own event loop.
// Thread: GUI (tests).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace nd::test {

// Calls act with the active modal window once one is open, then closes it if act left it open;
// polls every few milliseconds and gives up after a few seconds.
inline void WhenModalOpens(std::function<void(QWidget&)> act)
{
    auto* timer = new QTimer;
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, polls, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*polls < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            return;
        act(*modal);
        // A failed check inside act must not leave the test waiting in the dialog's loop.
        if (modal->isVisible())
            modal->close();
    });
    timer->start(5);
}

} // namespace nd::test
