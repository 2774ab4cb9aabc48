// TzmDXVisualBuffered: a view that paints its content into a back buffer of the inner size and
// copies it inside the border in one step. The content comes from PaintContent, which the views
// override; painter coordinates there are relative to the inner area.
// Thread: GUI.
#pragma once

#include "visual/TzmDXVisual.h"

#include <functional>

namespace nd {

class TzmDXVisualBuffered : public TzmDXVisual {
public:
    explicit TzmDXVisualBuffered(Component* owner = nullptr, QWidget* parent = nullptr);

    // Asks for a paint of the content (replacing a message text on show).
    void Redraw() override;

    // Draws the content onto the back buffer, already filled with the background colour and
    // given the view's font. Here: fires OnzmDXPaintBuffered.
    virtual void PaintContent(QPainter& painter);
    std::function<void(QPainter&)> OnzmDXPaintBuffered;

protected:
    // Whether the view is larger than twice its border both ways, so there is an inside.
    bool HasInner() const;
    void paintEvent(QPaintEvent* event) override;

private:
    bool painting_ = false; // a paint under way ignores a nested one
};

} // namespace nd
