// A component owner that is a form tells its height, so the 3D view can turn design positions
// (counted from the top) upright.
// Thread: GUI; no allocation.
#pragma once

namespace nd {

class TzmDXDesignSurface {
public:
    virtual ~TzmDXDesignSurface() = default;
    virtual int DesignHeight() const = 0;
};

} // namespace nd
