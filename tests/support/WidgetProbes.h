// Probes for widget tests: what a performer sees (the grabbed picture), the GUI tick a hub gives
// its controls, and a hub member that records every message with its values.
// Thread: GUI (tests).
#pragma once

#include "engine/TDXMsg.h"
#include "engine/TzmDXComponent.h"
#include "engine/TzmDXMessager.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <string_view>
#include <utility>
#include <vector>

namespace nd::test {

// The widget as it would appear on screen, one pixel per device pixel.
inline QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor PixelAt(QWidget& widget, int x, int y) { return Grab(widget).pixelColor(x, y); }

inline bool PixelIs(const QImage& image, int x, int y, const QColor& color)
{
    return image.valid(x, y) && image.pixelColor(x, y).rgb() == color.rgb();
}

// The first and last row of column x in that colour; (-1, -1) when none is.
inline std::pair<int, int> ColumnSpan(const QImage& image, int x, const QColor& color)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (PixelIs(image, x, y, color)) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return { first, last };
}

// How many pixels of the rectangle have that colour.
inline int CountPixels(const QImage& image, const QRect& area, const QColor& color)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += PixelIs(image, x, y, color) ? 1 : 0;
    return n;
}

// GUI ticks, as the program's timer broadcasts them to every member of the hub.
inline void BroadcastTick(TzmDXMessager& hub, int ticks = 1)
{
    for (int i = 0; i < ticks; ++i) {
        TDXMsg tick = MakeMsg("M_Timer1");
        hub.Broadcast(nullptr, "ALL", tick);
    }
}

// A hub member that keeps every message it is told (ticks aside), with its values and sender.
class MessageRecorder : public TzmDXComponent {
public:
    explicit MessageRecorder(TzmDXMessager& hub)
        : TzmDXComponent(nullptr)
    {
        zmDXMessagerLink().SetMessager(&hub);
    }

    void MessageReceive(Component* sender, TDXMsg& msg) override
    {
        TzmDXComponent::MessageReceive(sender, msg);
        if (msg.Name == "M_Timer1" || msg.Name == "M_Timer2")
            return;
        messages.push_back(msg);
        senders.push_back(sender);
    }

    // The messages of one name, oldest first.
    std::vector<TDXMsg> Named(std::string_view name) const
    {
        std::vector<TDXMsg> found;
        for (const auto& m : messages)
            if (m.Name == name)
                found.push_back(m);
        return found;
    }
    void Clear()
    {
        messages.clear();
        senders.clear();
    }

    std::vector<TDXMsg> messages;
    std::vector<Component*> senders;
};

} // namespace nd::test
