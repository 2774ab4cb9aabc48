// What the 3D structure view offers the nodes it shows: they register with it, and ask it to
// repaint when one of them changed.
// Thread: GUI; may allocate.
#pragma once

namespace nd {

class Component;
class TzmDXTrans;

class TzmDXTangleView {
public:
    virtual ~TzmDXTangleView() = default;
    // The view as a component, for free-notification.
    virtual Component& TangleComponent() = 0;
    virtual void AddTangleNode(TzmDXTrans& node) = 0;
    virtual void RemoveTangleNode(TzmDXTrans& node) = 0;
    // A node's mark turned on: repaint at the next occasion.
    virtual void TangleChanged(TzmDXTrans& node) = 0;
};

} // namespace nd
