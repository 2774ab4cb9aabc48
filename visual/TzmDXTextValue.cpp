/*
 * Gives the timed status texts a default size and font, and turns each timer tick into a counter
 * step that calls IntervalElapsed when the counter reports an interval ended.
 */
#include "visual/TzmDXTextValue.h"

#include "visual/ControlFont.h"
#include "visual/StatusTextPainting.h"

namespace nd {

TzmDXTextValue::TzmDXTextValue(Component* owner, QWidget* parent)
    : TzmDXVisual(owner, parent)
{
    resize(60, 30);
    SetzmDXFont(ControlFont(kStatusTextPointSize));
}

void TzmDXTextValue::SetzmDXInterval(std::int32_t ticks)
{
    // Repaints only when the counter took the new interval.
    if (counter_.SetInterval(ticks))
        update();
}

void TzmDXTextValue::TimerStep()
{
    if (counter_.Step())
        IntervalElapsed();
}

} // namespace nd
