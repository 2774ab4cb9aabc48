// The splash window: borderless and centred on the screen, the program's picture with its title,
// version and subtitle. The window program shows it before it builds the main window and frees
// it once the main window has shown.
// Thread: GUI.
#pragma once

#include <QImage>
#include <QWidget>

namespace nd {

class TfSplash final : public QWidget {
public:
    TfSplash();

    // Shows the window and paints it at once, before the event loop runs.
    void ShowNow();

    // " v e r s i o n 3.21d (3.12)": the version and, in parentheses, the program file's.
    static QString VersionLine();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace nd
