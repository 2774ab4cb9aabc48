// The glide a node lends its kernels: Gliding(current, tolerance, target) tells once per block
// whether a value still glides (else snaps it to target), Tick() is true on every 64th sample, and
// Step64(current, target) takes one per-64-samples glide step.
// Thread: audio; lock-free, no allocation.
#pragma once

#include <concepts>

namespace nd {

template <class G>
concept KernelGlide = requires(G g, double& v)
{
    {
        g.Gliding(v, 1.0, 1.0)
        } -> std::same_as<bool>;
    {
        g.Tick()
        } -> std::same_as<bool>;
    g.Step64(v, 1.0);
};

} // namespace nd
