/*
 * Pan-in node that reuses the pan base's pan setting and glide but turns them to the inputs: one
 * pan target per input. GetOutput pulls nothing itself and lets Process pick the input, or the
 * pair of inputs, around the glided pan. Process pulls those inputs with the cycle's parity and
 * either passes one input's block through or crossfades two into the node's buffer.
 */
#include "nodes/TzmDXTransPanIn.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/Numbers.h"
#include "nodes/GainKernel.h"
#include "nodes/PanLaw.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXTransPanIn::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXTransPanIn>("TzmDXTransPanIn", &TzmDXTransPanOut::StaticClassInfo())
              .Build();
    return info;
}

TzmDXTransPanIn::TzmDXTransPanIn(Component* owner)
    : TzmDXTransPanOut(owner)
{
    SetAcceptsChannels(false);
    // SetPanCount still clamps the targets to kMaxPanTargets.
    SetMaxInputs(1024);
}

void TzmDXTransPanIn::UpdatePanCount() { SetPanCount(InputCount()); }

void TzmDXTransPanIn::InputsChanged()
{
    TzmDXTransPanOut::InputsChanged();
    // During loading the base's Loaded calls this virtual UpdatePanCount once all inputs are in
    // place.
    if (!IsLoading())
        UpdatePanCount();
}

const std::int32_t* TzmDXTransPanIn::GetOutput(int count, bool toggle)
{
    // A repeated toggle means this cycle is already computed.
    if (toggle == LastToggle() || InputCount() <= 1)
        return Current();
    SetLastToggle(toggle);
    // Passing this cycle's parity to the inputs lets each one compute at most once per cycle.
    pullToggle_ = toggle;
    ProcessBlock(nullptr, {}, count);
    SetzmDXOutputReady(true);
    return Current();
}

const std::int32_t* TzmDXTransPanIn::PullInput(int index, int count) const
{
    TzmDXTrans* input = Input(index);
    return input ? input->GetOutput(count, pullToggle_) : nullptr;
}

void TzmDXTransPanIn::Process(const std::int32_t*, TDXBlocks, int count)
{
    const int n = InputCount();
    const double s = PanSpacing(n);
    const double target = zmDXPan();
    double glided = GlidedPan();
    // Taken before the glide moves anything.
    const int lo = std::clamp(TruncToInt(glided / s), 0, n - 1);
    const double f = (glided - lo * s) / s;
    const bool gliding = MorphGliding(glided, kPanGlideTolerance, target);

    // One input alone is delivered as its own block, without a copy; here the glide moves once per
    // block, not per 64 samples.
    if (f == 0.0 || lo == n - 1) {
        if (gliding)
            GlidePerBlock(glided, target);
        SetCurrent(PullInput(lo, count));
        StoreGlidedPan(glided);
        return;
    }
    const std::int32_t* a = PullInput(lo, count);
    const std::int32_t* b = PullInput(lo + 1, count);
    // If either neighbour delivers nothing, the node delivers nothing.
    if (!a || !b) {
        SetCurrent(nullptr);
        StoreGlidedPan(glided);
        return;
    }
    const double unity = zmDXdb0Level();
    std::int32_t* out = Buffer();
    if (gliding) {
        double g = f;
        std::int32_t gainA = RoundToInt(unity - unity * g);
        std::int32_t gainB = RoundToInt(g * unity);
        for (int i = 0; i < count; ++i) {
            // The gains change only when the glide moves, at most once per 64 samples; lo stays
            // fixed for the block.
            if (GlideEvery64(glided, target)) {
                g = (glided - lo * s) / s;
                gainA = RoundToInt(unity - unity * g);
                gainB = RoundToInt(g * unity);
            }
            out[i] = CrossfadeSample(a[i], b[i], gainA, gainB, kPanGainShift);
        }
    } else {
        const auto length = static_cast<std::size_t>(count);
        CrossfadeBlock({ a, length }, { b, length }, { out, length }, RoundToInt(unity - f * unity),
            RoundToInt(f * unity), kPanGainShift);
    }
    SetSilent(false);
    SetCurrent(out);
    StoreGlidedPan(glided);
}

} // namespace nd
