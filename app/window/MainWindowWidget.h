// MainWindowWidget: the main window's top-level widget ("fMain"): paints the striped background,
// asks before closing, reports the slider under the mouse and hands wheel turns that no control
// took to the form.
// Thread: GUI.
#pragma once

#include <QWidget>

#include <functional>

namespace nd {

class TzmDXTrackBarCustom;

class MainWindowWidget : public QWidget {
public:
    MainWindowWidget();

    std::function<bool()> onCloseQuery; // false keeps the window open
    std::function<void()> onClosed;
    std::function<void(TzmDXTrackBarCustom*)> onHover;
    std::function<bool(const QPoint& globalPosition, int delta)> onWheel;

    // Lets every slider inside the window report the mouse moving over it.
    void WatchSliders();
    // Whether the window's controls show their hints.
    void SetShowHints(bool on) { showHints_ = on; }
    bool ShowHints() const { return showHints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showHints_ = true;
};

} // namespace nd
