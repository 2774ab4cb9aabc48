// QtColor: a stored colour (0x00BBGGRR) as Qt paints it.
// Thread: any.
#pragma once

#include "engine/TColor.h"

#include <QColor>

namespace nd {

inline QColor ToQColor(TColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
        static_cast<int>((c >> 16) & 0xFF));
}

} // namespace nd
