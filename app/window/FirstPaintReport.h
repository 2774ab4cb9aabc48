// FirstPaintReport: says how long after the program's start its window was first painted, and the
// processor time spent by then (which a busy machine does not stretch), then closes the window as
// the user would (close query, start sheet kept). The start-up benchmark and the program's window
// test ask for it by setting ND_FIRST_PAINT_THEN_CLOSE.
// Thread: GUI.
#pragma once

#include <QObject>

#include <cstdio>

class QWidget;

namespace nd {

class FirstPaintReport : public QObject {
public:
    // Watches window when the environment asks for the report; otherwise does nothing.
    FirstPaintReport(QWidget& window, std::FILE* out);

    static bool Asked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::FILE* out_;
    bool painted_ = false;
};

} // namespace nd
