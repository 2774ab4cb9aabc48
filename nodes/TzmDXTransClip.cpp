/*
 * Clips a single input between a bottom and a top sample limit. The limits can be set as raw
 * levels or as dB relative to the node's 0 dB level. The dB setters convert through DbToLevel and
 * store into the atomic limits. Process reads both limits once per block and hands them to
 * ClipBlock.
 */
#include "nodes/TzmDXTransClip.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/LevelFunctions.h"
#include "nodes/MixKernel.h"

#include <cmath>

namespace nd {

const ClassInfo& TzmDXTransClip::StaticClassInfo()
{
    using N = TzmDXTransClip;
    static const ClassInfo info
        = ClassInfoBuilder<N>("TzmDXTransClip", &TzmDXTransInput::StaticClassInfo())
              .Integer("zmDXClipTop", &N::zmDXClipTop, &N::SetzmDXClipTop)
              .Integer("zmDXClipBottom", &N::zmDXClipBottom, &N::SetzmDXClipBottom)
              .Double("zmDXClipTopdB", &N::zmDXClipTopdB, &N::SetzmDXClipTopdB)
              .Double("zmDXClipBottomdB", &N::zmDXClipBottomdB, &N::SetzmDXClipBottomdB)
              .Integer("zmDXdB0Level", &TzmDXTrans::zmDXdb0Level, &TzmDXTrans::SetzmDXdb0Level)
              .Build();
    return info;
}

TzmDXTransClip::TzmDXTransClip(Component* owner)
    : TzmDXTransInput(owner)
{
    SetMaxInputs(1);
}

TDXdb TzmDXTransClip::zmDXClipTopdB() const { return LevelToDb(zmDXClipTop(), zmDXdb0Level()); }

void TzmDXTransClip::SetzmDXClipTopdB(TDXdb dB)
{
    // A NaN leaves the limit unchanged.
    if (!std::isnan(dB))
        SetzmDXClipTop(DbToLevel(zmDXdb0Level(), dB));
}

TDXdb TzmDXTransClip::zmDXClipBottomdB() const
{
    return LevelToDb(zmDXClipBottom(), zmDXdb0Level());
}

void TzmDXTransClip::SetzmDXClipBottomdB(TDXdb dB)
{
    if (!std::isnan(dB))
        SetzmDXClipBottom(-DbToLevel(zmDXdb0Level(), dB));
}

void TzmDXTransClip::Process(const std::int32_t* input, TDXBlocks, int count)
{
    const auto n = static_cast<std::size_t>(count);
    ClipBlock({ input, n }, { Buffer(), n }, zmDXClipBottom(), zmDXClipTop());
}

} // namespace nd
