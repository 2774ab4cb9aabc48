// A glide for kernel benchmarks: a fixed per-64-samples coefficient, as a node with a morph time
// gives its kernels, without a node around it.
// Thread: benchmark thread.
#pragma once

#include "nodes/KernelGlide.h"

#include <cmath>

namespace nd::bench {

class BenchGlide {
public:
    // coefficient 0: nothing glides.
    explicit BenchGlide(double coefficient)
        : coefficient_(coefficient)
    {
    }
    bool Gliding(double& current, double tolerance, double target)
    {
        if (coefficient_ > 0.0 && std::abs(target - current) > tolerance)
            return true;
        current = target;
        return false;
    }
    bool Tick()
    {
        if (++counter_ < 64)
            return false;
        counter_ = 0;
        return true;
    }
    void Step64(double& current, double target) { current += (target - current) * coefficient_; }

private:
    double coefficient_;
    int counter_ = 0;
};

static_assert(KernelGlide<BenchGlide>);

} // namespace nd::bench
