/*
 * Registers the frame-size property beside the inherited table and window properties, and keeps
 * the frame as a vector of zeroed two-value entries whose size is the published frame size.
 */
#include "nodes/TzmDXAnalyseFFT.h"

#include "engine/ClassInfoBuilder.h"
#include "nodes/NodeProperties.h"

namespace nd {

const ClassInfo& TzmDXAnalyseFFT::StaticClassInfo()
{
    using N = TzmDXAnalyseFFT;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXAnalyseFFT", &TzmDXTransTableWindow::StaticClassInfo());
        b.Integer("zmDXFrameSize", &N::zmDXFrameSize, &N::SetzmDXFrameSize);
        PublishTableProperties(b);
        PublishWindowType(b);
        return b.Build();
    }();
    return info;
}

TzmDXAnalyseFFT::TzmDXAnalyseFFT(Component* owner)
    : TzmDXTransTableWindow(owner)
    , frame_(1024, TDXFFTFrameEntry {})
{
}

void TzmDXAnalyseFFT::SetzmDXFrameSize(std::int32_t size)
{
    if (size < 1 || size > kMaxFrameSize || size == zmDXFrameSize())
        return;
    // Replaces the whole frame, so earlier entries are lost: going from 1024 to 2048 gives 2048
    // zero entries.
    frame_.assign(static_cast<std::size_t>(size), TDXFFTFrameEntry {});
}

} // namespace nd
