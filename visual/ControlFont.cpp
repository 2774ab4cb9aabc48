#include "visual/ControlFont.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace nd {

namespace {

    std::atomic<double> interfaceScale { 1.0 };

} // namespace

double InterfaceScale() { return interfaceScale.load(std::memory_order_relaxed); }

void SetInterfaceScale(double scale)
{
    // A scale from a damaged options file must not make the controls unreadable or huge.
    if (!std::isfinite(scale))
        scale = 1.0;
    interfaceScale.store(std::clamp(scale, 0.5, 4.0), std::memory_order_relaxed);
}

QFont ControlFont(double designPointSize)
{
    QFont font(kControlFontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(std::max(1.0, designPointSize * InterfaceScale()));
    return font;
}

} // namespace nd
