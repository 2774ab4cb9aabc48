/*
 * Builds a dB slider whose caption label, value label, bevel frame and group buttons are separate
 * widgets on the slider's parent, not children of the slider. Setters store a field and then call
 * SyncParts for visibility, enabling and font, or Layout for placement, or both. Move, resize,
 * parent, enable and font changes rerun the same pair. A group comes from a button click or a
 * group message and goes through SetzmDXGroup, which checks the matching button and sends the
 * group. A received group is parked in a pending slot and applied only when the timer message
 * arrives.
 */
#include "visual/TzmDXTrackBarCombo.h"

#include "engine/LevelFunctions.h"
#include "visual/ControlFont.h"
#include "visual/MulDiv.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace nd {
namespace track_bar_combo {

    constexpr double kFontPoints = 7.0;
    // A click on the value label sends the level below every range's floor: silence.
    constexpr double kMuteDb = -192.0;
    constexpr int kButtonGapBelow = 2; // pixels between the slider (or value label) and buttons
    constexpr int kBevelMargin = 2;

} // namespace track_bar_combo

TzmDXTrackBarCombo::TzmDXTrackBarCombo(Component* owner, QWidget* parent)
    : TzmDXTrackBardB(owner, parent)
{
    setFont(ControlFont(track_bar_combo::kFontPoints));
    bevel_ = new QFrame(parent);
    bevel_->setObjectName("zmDXTrackBarBevel");
    captionLabel_ = new TzmDXTrackBarComboLabel(parent);
    captionLabel_->setObjectName("zmDXTrackBarCaption");
    // Clicking the caption sets the level to 0 dB.
    captionLabel_->OnClick = [this] { SetzmDXValuedB(0.0); };
    valueLabel_ = new TzmDXTrackBarComboLabel(parent);
    valueLabel_->setObjectName("zmDXTrackBarUnit");
    valueLabel_->OnClick = [this] { SetzmDXValuedB(track_bar_combo::kMuteDb); };
    // The labels exist by now, so these calls fill their text. SetCaption and RefreshValueLabel do
    // nothing while a label pointer is null.
    SetCaption(caption_);
    RefreshValueLabel();
    SyncParts();
    Layout();
}

TzmDXTrackBarCombo::~TzmDXTrackBarCombo()
{
    // The parts belong to the parent, not to this widget, so they are deleted here. A QPointer
    // whose widget the parent already freed yields null, and deleting null does nothing.
    delete captionLabel_.data();
    delete valueLabel_.data();
    delete bevel_.data();
    for (auto& b : buttons_)
        delete b.data();
}

void TzmDXTrackBarCombo::SetzmDXUnit(const std::string& unit)
{
    unit_ = unit;
    RefreshValueLabel();
}

void TzmDXTrackBarCombo::SetzmDXValueShowdB(bool on)
{
    valueShowdB_ = on;
    // Only the default unit is swapped. A unit such as "%" survives both directions.
    if (on && unit_.empty())
        unit_ = "dB";
    if (!on && unit_ == "dB")
        unit_.clear();
    RefreshValueLabel();
}

void TzmDXTrackBarCombo::SetzmDXShowCaption(bool on)
{
    showCaption_ = on;
    SyncParts();
    Layout();
}

void TzmDXTrackBarCombo::SetzmDXShowValue(bool on)
{
    showValue_ = on;
    SyncParts();
    Layout();
}

void TzmDXTrackBarCombo::SetzmDXShowBewel(bool on)
{
    showBewel_ = on;
    SyncParts();
    Layout();
}

void TzmDXTrackBarCombo::SetzmDXBevelShape(QFrame::Shape shape)
{
    bevelShape_ = shape;
    SyncParts();
}

void TzmDXTrackBarCombo::SetzmDXBevelStyle(QFrame::Shadow style)
{
    bevelStyle_ = style;
    SyncParts();
}

void TzmDXTrackBarCombo::SetzmDXGroup(int group)
{
    // An equal group returns before anything is sent, so setting the group it already has never
    // repeats the message.
    if (group == group_)
        return;
    group_ = group;
    ShowGroupOnButtons();
    // The message goes out after the buttons already show the new group.
    zmDXMessagerLink().SendInt(messageGroup_, group_);
}

void TzmDXTrackBarCombo::SetzmDXGroupButtons(int count)
{
    // A negative count makes no buttons. Every change of count, size, caption or index rebuilds
    // all buttons, because number, index and text are fixed when a button is made.
    buttonCount_ = std::max(0, count);
    RebuildButtons();
}

void TzmDXTrackBarCombo::SetzmDXGroupButtonsHeight(int size)
{
    buttonSize_ = std::max(1, size);
    RebuildButtons();
}

void TzmDXTrackBarCombo::SetzmDXGroupButtonsSpace(int space)
{
    buttonSpace_ = std::max(0, space);
    Layout();
}

void TzmDXTrackBarCombo::SetzmDXGroupButtonsColumns(int columns)
{
    buttonColumns_ = std::max(1, columns);
    Layout();
}

void TzmDXTrackBarCombo::SetzmDXGroupButtonsCaption(bool on)
{
    buttonCaption_ = on;
    RebuildButtons();
}

void TzmDXTrackBarCombo::SetzmDXGroupButtonsIndex(int index)
{
    buttonIndex_ = index;
    RebuildButtons();
}

void TzmDXTrackBarCombo::SetzmDXGroupButtonsVisible(bool on)
{
    buttonsVisible_ = on;
    SyncParts();
}

void TzmDXTrackBarCombo::SetzmDXMessageGroup(const std::string& name)
{
    RebindMessage(messageGroup_, name, pendingGroup_);
}

void TzmDXTrackBarCombo::SetCaption(const std::string& caption)
{
    caption_ = caption;
    if (captionLabel_)
        captionLabel_->setText(QString::fromStdString(caption_));
}

std::vector<TzmDXTrackBarComboGroupButton*> TzmDXTrackBarCombo::GroupButtons() const
{
    std::vector<TzmDXTrackBarComboGroupButton*> result;
    for (const auto& b : buttons_)
        if (b)
            result.push_back(b.data());
    return result;
}

void TzmDXTrackBarCombo::RebuildButtons()
{
    for (auto& b : buttons_)
        delete b.data();
    buttons_.clear();
    for (int number = 1; number <= buttonCount_; ++number) {
        // Buttons are numbered from 1, placed on the slider's parent, and share buttonIndex_ as
        // their exclusion index.
        auto* button = new TzmDXTrackBarComboGroupButton(number, buttonIndex_, parentWidget());
        if (buttonCaption_)
            button->setText(QString::number(number));
        // A click that left the button up clears the group to 0, and one that put it down selects
        // its number. For example, clicking button 2 while the group is 2 puts it up and sets
        // group 0.
        button->OnClick = [this, button] { SetzmDXGroup(button->isChecked() ? button->Tag() : 0); };
        buttons_.emplace_back(button);
    }
    // New buttons start up, so the current group is reapplied before they are shown and placed.
    ShowGroupOnButtons();
    SyncParts();
    Layout();
}

void TzmDXTrackBarCombo::ShowGroupOnButtons()
{
    for (auto* b : GroupButtons())
        b->setChecked(b->Tag() == group_);
}

void TzmDXTrackBarCombo::ValueText(std::string& s) const
{
    // Without dB the plain value is shown with the unit: 50 and "%" give "50%".
    if (!valueShowdB_)
        s = std::to_string(zmDXValue()) + unit_;
    else if (zmDXPosition() == 0)
        s = "Mute";
    else
        s = DbText(zmDXValuedB(), false, true) + unit_;
}

void TzmDXTrackBarCombo::RefreshValueLabel()
{
    // The label may not exist yet during construction, or may already be freed by the parent.
    if (!valueLabel_)
        return;
    std::string text;
    ValueText(text);
    valueLabel_->setText(QString::fromStdString(text));
}

void TzmDXTrackBarCombo::PositionChanged()
{
    // The base handling runs first, so the label reads the updated value.
    TzmDXTrackBardB::PositionChanged();
    RefreshValueLabel();
}

void TzmDXTrackBarCombo::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTrackBardB::MessageReceive(sender, msg);
    // A group message is only posted here. It is applied later, when the timer message arrives.
    if (msg.Name == messageGroup_)
        pendingGroup_.Post(msg);
    if (msg.Name == kTimerMessage) {
        // Only the latest posted group is taken. It is applied inside the scope of a MutedSend on
        // the same messager link that SetzmDXGroup sends through.
        if (const auto told = pendingGroup_.Take()) {
            const MutedSend muted(zmDXMessagerLink());
            SetzmDXGroup(told->integer);
        }
    }
}

void TzmDXTrackBarCombo::Loaded()
{
    TzmDXTrackBardB::Loaded();
    // Properties set while loading are in place now, so the label text and the layout are
    // refreshed.
    RefreshValueLabel();
    Layout();
}

void TzmDXTrackBarCombo::ScaleBy(int m, int d)
{
    TzmDXTrackBardB::ScaleBy(m, d);
    // The spacing is scaled directly. The size goes through its setter, so the buttons are rebuilt
    // and laid out at the new size: m 3 and d 2 turn size 10 into 15.
    buttonSpace_ = MulDiv(buttonSpace_, m, d);
    SetzmDXGroupButtonsHeight(MulDiv(buttonSize_, m, d));
}

void TzmDXTrackBarCombo::setVisible(bool visible)
{
    TzmDXTrackBardB::setVisible(visible);
    // The parts are separate widgets, so hiding or showing the slider must reach them here.
    SyncParts();
}

void TzmDXTrackBarCombo::moveEvent(QMoveEvent* event)
{
    TzmDXTrackBardB::moveEvent(event);
    Layout();
}

void TzmDXTrackBarCombo::resizeEvent(QResizeEvent* event)
{
    TzmDXTrackBardB::resizeEvent(event);
    Layout();
}

void TzmDXTrackBarCombo::changeEvent(QEvent* event)
{
    TzmDXTrackBardB::changeEvent(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        // The parts follow the slider to its new parent; otherwise they would stay on the old one.
        for (QWidget* part : std::initializer_list<QWidget*> { bevel_, captionLabel_, valueLabel_ })
            if (part)
                part->setParent(parentWidget());
        for (auto* b : GroupButtons())
            b->setParent(parentWidget());
        SyncParts();
        Layout();
        break;
    case QEvent::EnabledChange:
    case QEvent::FontChange:
        SyncParts();
        Layout();
        break;
    default:
        break;
    }
}

void TzmDXTrackBarCombo::SyncParts()
{
    // Parts are only ever shown on a parent: a parentless one would open as a window.
    const bool shown = parentWidget()
        && !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
    const auto sync = [&](QWidget* part, bool visible) {
        if (!part)
            return;
        part->setEnabled(isEnabled());
        part->setFont(font());
        part->setVisible(shown && visible);
    };
    sync(captionLabel_, showCaption_);
    sync(valueLabel_, showValue_);
    if (bevel_) {
        // Shape and shadow are applied even while the bevel is hidden, so it is correct as soon as
        // it is turned on.
        bevel_->setFrameShape(bevelShape_);
        bevel_->setFrameShadow(bevelStyle_);
    }
    sync(bevel_, showBewel_);
    for (auto* b : GroupButtons())
        sync(b, buttonsVisible_);
}

// Two pixels above the font's line height.
int TzmDXTrackBarCombo::LabelHeight() const { return QFontMetrics(font()).height() + 2; }

void TzmDXTrackBarCombo::Layout()
{
    const QRect slider = geometry();
    const int labelHeight = LabelHeight();
    // The caption sits just above the slider and the value label just below, both as wide as the
    // slider.
    if (captionLabel_)
        captionLabel_->setGeometry(
            slider.x(), slider.y() - labelHeight, slider.width(), labelHeight);
    if (valueLabel_)
        valueLabel_->setGeometry(
            slider.x(), slider.y() + slider.height(), slider.width(), labelHeight);
    // Buttons start below the value label when it shows. For a slider at y 20 with height 150 and
    // a label of 14: below is 184, and the first row is 184 + 2 + 2 = 188 with the default
    // spacing.
    const int below = slider.y() + slider.height() + (showValue_ ? labelHeight : 0);
    const int firstRow = below + track_bar_combo::kButtonGapBelow + buttonSpace_;
    const int pitch = buttonSize_ + buttonSpace_;
    const auto buttons = GroupButtons();
    // Buttons fill rows left to right, offset one pixel in. With 3 columns and size 10 plus
    // spacing 2 (pitch 12), index 3 goes to column 0 of the second row, 12 pixels below the first.
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        buttons[static_cast<std::size_t>(i)]->setGeometry(
            slider.x() + 1 + (i % buttonColumns_) * pitch, firstRow + (i / buttonColumns_) * pitch,
            buttonSize_, buttonSize_);
    if (bevel_) {
        // Rows round up, so 4 buttons in 3 columns make 2 rows.
        const int rows = (static_cast<int>(buttons.size()) + buttonColumns_ - 1) / buttonColumns_;
        const int top
            = slider.y() - (showCaption_ ? labelHeight : 0) - track_bar_combo::kBevelMargin;
        // The bevel spans the shown labels, the slider and every button row, plus a 2-pixel margin
        // on each side.
        const int height = (showCaption_ ? labelHeight : 0) + (showValue_ ? labelHeight : 0)
            + slider.height() + rows * pitch + 2 * track_bar_combo::kBevelMargin;
        bevel_->setGeometry(slider.x() - track_bar_combo::kBevelMargin, top,
            slider.width() + 2 * track_bar_combo::kBevelMargin, height);
        // Lowering keeps the bevel behind the slider and the other parts that share the parent.
        bevel_->lower();
    }
}

} // namespace nd
