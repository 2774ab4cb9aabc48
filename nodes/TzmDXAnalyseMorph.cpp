#include "nodes/TzmDXAnalyseMorph.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/Numbers.h"
#include "nodes/MorphProperties.h"

namespace nd {
namespace {

    constexpr double kDone = 100.0;
    // The morph counts as arrived this close to 100 %.
    constexpr double kArrivedWithin = 0.5;

} // namespace

const ClassInfo& TzmDXAnalyseMorph::StaticClassInfo()
{
    using N = TzmDXAnalyseMorph;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXAnalyseMorph", &TzmDXTrans::StaticClassInfo());
        b.Integer("zmDXMorphProz", &N::zmDXMorphProz, &N::SetzmDXMorphProz)
            .Boolean("zmDXMorphStart", &N::zmDXMorphStart, &N::SetzmDXMorphStart);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXAnalyseMorph::TzmDXAnalyseMorph(Component* owner)
    : TzmDXTrans(owner)
{
}

std::int32_t TzmDXAnalyseMorph::zmDXMorphProz() const { return RoundToInt(Progress()); }

// The progress is stored at once for readers, and the request makes Process take it even when
// it was in the middle of a step that would write an older value back.
void TzmDXAnalyseMorph::Ask(Request request, double progress)
{
    progress_.store(progress, std::memory_order_relaxed);
    request_.store(request, std::memory_order_release);
}

void TzmDXAnalyseMorph::SetzmDXMorphStart(bool start)
{
    if (!start) {
        locked_ = false;
        return;
    }
    if (locked_)
        return;
    start_.store(true, std::memory_order_relaxed);
    Ask(kRestart, 0.0);
}

void TzmDXAnalyseMorph::MorphStop()
{
    TzmDXTrans::MorphStop();
    locked_ = true;
    Ask(kFinish, kDone);
}

void TzmDXAnalyseMorph::Process(const std::int32_t*, TDXBlocks, int count)
{
    double progress = progress_.load(std::memory_order_relaxed);
    switch (request_.exchange(kNone, std::memory_order_acquire)) {
    case kRestart:
        progress = 0.0;
        break;
    case kFinish:
        progress = kDone;
        break;
    default:
        break;
    }
    const bool gliding = MorphGliding(progress, kArrivedWithin, kDone);
    start_.store(gliding, std::memory_order_relaxed);
    if (gliding)
        GlidePerBlock(progress, kDone);
    progress_.store(progress, std::memory_order_relaxed);
    SilenceOnce(count); // a defined, silent block for whoever pulls it
}

} // namespace nd
