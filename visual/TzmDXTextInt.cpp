/*
 * Shows a percentage as prefix, number and suffix, asked for once per interval through the
 * messager link. It is painted in the second colour once it reaches the warning value.
 */
#include "visual/TzmDXTextInt.h"

#include "visual/MessageQuery.h"
#include "visual/StatusTextPainting.h"

#include <QPainter>

namespace nd {

namespace text_int {

    // Both ends count: 0 and 100 pass, while -1 and 101 do not.
    bool IsPercent(std::int32_t value) { return value >= 0 && value <= 100; }

} // namespace text_int

TzmDXTextInt::TzmDXTextInt(Component* owner, QWidget* parent)
    : TzmDXTextValue(owner, parent)
{
    SetzmDXText1("CPU: ");
    SetzmDXText2("%");
    SetzmDXMessageValue("M_GET_Value");
}

void TzmDXTextInt::SetzmDXWarning(std::int32_t percent)
{
    // Out-of-range or unchanged values return early, so an out-of-range answer keeps the last
    // value shown and an equal one causes no repaint.
    if (!text_int::IsPercent(percent) || percent == warning_)
        return;
    warning_ = percent;
    update();
}

void TzmDXTextInt::SetzmDXValue(std::int32_t percent)
{
    if (!text_int::IsPercent(percent) || percent == value_)
        return;
    value_ = percent;
    update();
}

std::string TzmDXTextInt::ShownText() const
{
    return zmDXText1() + std::to_string(value_) + zmDXText2();
}

void TzmDXTextInt::IntervalElapsed()
{
    // No answer leaves the value as it was.
    if (const auto answer = Query(zmDXMessagerLink(), MessageValue().View()))
        SetzmDXValue(answer->IntValue);
}

void TzmDXTextInt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The warning colour starts at the threshold itself. With the default 95, a value of 94 paints
    // in zmDXColor1 and 95 in zmDXColor2.
    PaintStatusText(painter, rect(), InnerRect(), zmDXBackGroundColor(), zmDXFont(), ShownText(),
        value_ < warning_ ? zmDXColor1() : zmDXColor2());
}

} // namespace nd
