// The parts a level slider places beside itself on its parent: the caption and value labels
// (TzmDXTrackBarComboLabel) and the numbered group buttons (TzmDXTrackBarComboGroupButton, small
// gradient toggle buttons; buttons on one parent with the same group index exclude each other,
// and all may be up).
// Thread: GUI.
#pragma once

#include <QAbstractButton>
#include <QLabel>

#include <functional>

namespace nd {

// The cursor over a level slider's labels: a click there resets the level.
inline constexpr int kResetCursorNumber = 103;
// Registers it under its number unless something already did.
void RegisterResetCursor();

class TzmDXTrackBarComboLabel : public QLabel {
public:
    explicit TzmDXTrackBarComboLabel(QWidget* parent = nullptr);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TzmDXTrackBarComboGroupButton : public QAbstractButton {
public:
    TzmDXTrackBarComboGroupButton(int number, int groupIndex, QWidget* parent = nullptr);

    // The button's number (1 .. N).
    int Tag() const { return tag_; }
    int GroupIndex() const { return groupIndex_; }
    // Called after a click has put the button down or up.
    std::function<void()> OnClick;

    QSize sizeHint() const override;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    int tag_;
    int groupIndex_;
};

} // namespace nd
