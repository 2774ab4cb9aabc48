// TzmDXDesigner: the design-time wiring view of a form. Drawing is a design-time aid that this
// program does not build; at run time the designer stays idle and only keeps the cache that
// wiring changes reset.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmDXCustomTimer.h"

#include <cstdint>
#include <optional>

namespace nd {

class TzmDXDesigner : public TzmDXCustomTimer {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXDesigner(Component* owner);

    bool zmDXShow() const { return show_; }
    void SetzmDXShow(bool show);
    bool zmDXRealTimeOnly() const { return realTimeOnly_; }
    void SetzmDXRealTimeOnly(bool realTimeOnly);
    bool zmDXShowStream() const { return showStream_; }
    void SetzmDXShowStream(bool show);
    bool zmDXShowTangle() const { return showTangle_; }
    void SetzmDXShowTangle(bool show);

    // Forgets the cached position sums, so the wiring is redrawn at the next tick.
    void ResetCache() { positionSums_.reset(); }
    bool HasCachedPositionSums() const { return positionSums_.has_value(); }

protected:
    // The summed positions of the form's components when the wiring was last drawn.
    std::optional<std::int64_t> positionSums_;

private:
    bool show_ = true;
    bool realTimeOnly_ = false;
    bool showStream_ = true;
    bool showTangle_ = true;
};

} // namespace nd
