// TzmDXTrackBarCombo: the level slider of the main window and its frames: a dB slider with a
// caption label above, a value label below, numbered group buttons and a bevel behind them, all
// placed on the slider's parent and following its bounds, visibility, enabling and font.
// Thread: GUI; MessageReceive from any thread (see TzmDXTrackBarMessager.h).
#pragma once

#include "visual/TzmDXTrackBarComboParts.h"
#include "visual/TzmDXTrackBardB.h"

#include <QFrame>
#include <QPointer>

#include <vector>

namespace nd {

class TzmDXTrackBarCombo : public TzmDXTrackBardB {
public:
    explicit TzmDXTrackBarCombo(Component* owner = nullptr, QWidget* parent = nullptr);
    ~TzmDXTrackBarCombo() override;

    std::string zmDXUnit() const { return unit_; }
    void SetzmDXUnit(const std::string& unit);
    // Setting true fills an empty unit with "dB"; false empties a unit that is "dB".
    bool zmDXValueShowdB() const { return valueShowdB_; }
    void SetzmDXValueShowdB(bool on);
    bool zmDXShowCaption() const { return showCaption_; }
    void SetzmDXShowCaption(bool on);
    bool zmDXShowValue() const { return showValue_; }
    void SetzmDXShowValue(bool on);
    bool zmDXShowBewel() const { return showBewel_; }
    void SetzmDXShowBewel(bool on);
    QFrame::Shape zmDXBevelShape() const { return bevelShape_; }
    void SetzmDXBevelShape(QFrame::Shape shape);
    QFrame::Shadow zmDXBevelStyle() const { return bevelStyle_; }
    void SetzmDXBevelStyle(QFrame::Shadow style);

    // The slider's group (0 none): puts down exactly that button and sends the group message.
    int zmDXGroup() const { return group_; }
    void SetzmDXGroup(int group);
    int zmDXGroupButtons() const { return buttonCount_; }
    void SetzmDXGroupButtons(int count);
    int zmDXGroupButtonsHeight() const { return buttonSize_; }
    void SetzmDXGroupButtonsHeight(int size);
    int zmDXGroupButtonsSpace() const { return buttonSpace_; }
    void SetzmDXGroupButtonsSpace(int space);
    int zmDXGroupButtonsColumns() const { return buttonColumns_; }
    void SetzmDXGroupButtonsColumns(int columns);
    bool zmDXGroupButtonsCaption() const { return buttonCaption_; }
    void SetzmDXGroupButtonsCaption(bool on);
    int zmDXGroupButtonsIndex() const { return buttonIndex_; }
    void SetzmDXGroupButtonsIndex(int index);
    bool zmDXGroupButtonsVisible() const { return buttonsVisible_; }
    void SetzmDXGroupButtonsVisible(bool on);
    std::string zmDXMessageGroup() const { return messageGroup_.Str(); }
    void SetzmDXMessageGroup(const std::string& name);
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // The parts, for layout checks and clicks in tests (null when not shown or not made).
    TzmDXTrackBarComboLabel* CaptionLabel() const { return captionLabel_; }
    TzmDXTrackBarComboLabel* ValueLabel() const { return valueLabel_; }
    QFrame* Bevel() const { return bevel_; }
    std::vector<TzmDXTrackBarComboGroupButton*> GroupButtons() const;

    void ValueText(std::string& s) const override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Loaded() override;
    void ScaleBy(int m, int d) override;
    void setVisible(bool visible) override;

protected:
    void PositionChanged() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RebuildButtons();
    void ShowGroupOnButtons();
    void RefreshValueLabel();
    void SyncParts(); // visibility, enabling, font
    void Layout();
    int LabelHeight() const;

    std::string unit_ = "dB";
    bool valueShowdB_ = true;
    bool showCaption_ = false;
    bool showValue_ = false;
    bool showBewel_ = false;
    QFrame::Shape bevelShape_ = QFrame::Box;
    QFrame::Shadow bevelStyle_ = QFrame::Sunken;
    int group_ = 0;
    int buttonCount_ = 0;
    int buttonSize_ = 10;
    int buttonSpace_ = 2;
    int buttonColumns_ = 3;
    bool buttonCaption_ = false;
    int buttonIndex_ = 1;
    bool buttonsVisible_ = true;
    TDXMsgString messageGroup_ = "M_Group";
    std::string caption_ = "Vol";
    PendingMessage pendingGroup_;

    // The parts live on the parent; QPointer notices when the parent freed them first.
    QPointer<TzmDXTrackBarComboLabel> captionLabel_;
    QPointer<TzmDXTrackBarComboLabel> valueLabel_;
    QPointer<QFrame> bevel_;
    std::vector<QPointer<TzmDXTrackBarComboGroupButton>> buttons_;
};

} // namespace nd
