// NodeGlide: hands a node's morph glide (MorphGliding, MorphTick, GlidePer64) to a kernel.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/TzmDXTrans.h"
#include "nodes/KernelGlide.h"

namespace nd {

class NodeGlide {
public:
    explicit NodeGlide(TzmDXTrans& node) noexcept
        : node_(node)
    {
    }
    bool Gliding(double& current, double tolerance, double target) noexcept
    {
        return node_.MorphGliding(current, tolerance, target);
    }
    bool Tick() noexcept { return node_.MorphTick(); }
    void Step64(double& current, double target) noexcept { node_.GlidePer64(current, target); }

private:
    TzmDXTrans& node_;
};

static_assert(KernelGlide<NodeGlide>);

} // namespace nd
