/*
 * Pan-out node that spreads its one input over its own output (target 0) and its channels (target
 * k is channel k - 1). The gains for each target live in a fixed array sized kMaxPanTargets. They
 * are recomputed only when the glided pan differs from appliedPan_. The GUI thread changes the
 * target count and resets the gains, and the audio thread glides the pan and applies the gains.
 * Channels beyond the gain list are silenced.
 */
#include "nodes/TzmDXTransPanOut.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXTransChannel.h"
#include "nodes/GainKernel.h"
#include "nodes/MorphProperties.h"
#include "nodes/PanLaw.h"

#include <algorithm>
#include <cmath>

namespace nd {

const ClassInfo& TzmDXTransPanOut::StaticClassInfo()
{
    using N = TzmDXTransPanOut;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransPanOut", &TzmDXTransMultiChannel::StaticClassInfo());
        b.Double("zmDXPan", &N::zmDXPan, &N::SetzmDXPan)
            .String("zmDXMessagePan", &N::zmDXMessagePan, &N::SetzmDXMessagePan);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransPanOut::TzmDXTransPanOut(Component* owner)
    : TzmDXTransMultiChannel(owner)
{
    SetzmDXdbRange(TDXdbRange::dBr60dB);
    SetMaxInputs(1);
    SetAcceptsChannels(true);
}

void TzmDXTransPanOut::SetzmDXPan(double pan)
{
    if (std::isnan(pan))
        return;
    // std::clamp passes a NaN through, hence the check above.
    ChangeValue(pan_, std::clamp(pan, 0.0, 1.0));
}

void TzmDXTransPanOut::SetzmDXMessagePan(const std::string& name)
{
    ChangeValue(messagePan_, ShortString(name));
}

void TzmDXTransPanOut::SetPanCount(int targets)
{
    // Keeps the gain span within gains_, and non-empty.
    panCount_.store(std::clamp(targets, 1, kMaxPanTargets), std::memory_order_relaxed);
}

// The own output plus each channel: two channels give three targets.
void TzmDXTransPanOut::UpdatePanCount() { SetPanCount(static_cast<int>(Channels().size()) + 1); }

void TzmDXTransPanOut::ResetPanGains()
{
    // -1 equals no pan in 0 .. 1, so the next UpdateGains always recomputes.
    appliedPan_.store(-1.0, std::memory_order_relaxed);
    // While running, the audio thread computes the gains at its next block, so the gain array is
    // never written from two threads at once.
    if (!Running())
        UpdateGains(GlidedPan());
}

void TzmDXTransPanOut::UpdateGains(double pan)
{
    if (pan == appliedPan_.load(std::memory_order_relaxed))
        return;
    ComputePanGains(pan, zmDXdb0Level(), Gains());
    appliedPan_.store(pan, std::memory_order_relaxed);
}

void TzmDXTransPanOut::Process(const std::int32_t* input, TDXBlocks, int count)
{
    const double target = zmDXPan();
    double glided = GlidedPan();
    const std::span<const std::int32_t> gains = PanGains();
    const std::vector<TzmDXTransChannel*>& channels = Channels();
    // Target k > 0 is channel k - 1; channels beyond the gain list get silence.
    const std::size_t withGain = std::min(channels.size(), gains.size() - 1);

    if (MorphGliding(glided, kPanGlideTolerance, target)) {
        // The gains must match the glided pan before the first sample.
        UpdateGains(glided);
        for (int i = 0; i < count; ++i) {
            if (GlideEvery64(glided, target))
                UpdateGains(glided);
            const std::int32_t x = input[i];
            Buffer()[i] = ApplyGain(x, gains[0], kPanGainShift);
            // A channel with a smaller buffer gets only the samples it can hold.
            for (std::size_t k = 0; k < withGain; ++k)
                if (i < channels[k]->AllocatedSamples())
                    channels[k]->Buffer()[i] = ApplyGain(x, gains[k + 1], kPanGainShift);
        }
    } else {
        UpdateGains(glided);
        const auto n = static_cast<std::size_t>(count);
        // A gain of zero writes silence instead of scaling.
        if (gains[0] > 0)
            ScaleBlock({ input, n }, { Buffer(), n }, gains[0], kPanGainShift);
        else
            std::fill_n(Buffer(), n, 0);
        for (std::size_t k = 0; k < withGain; ++k) {
            TzmDXTransChannel* channel = channels[k];
            const auto length = std::min(n, static_cast<std::size_t>(channel->AllocatedSamples()));
            if (gains[k + 1] > 0)
                ScaleBlock(
                    { input, length }, { channel->Buffer(), length }, gains[k + 1], kPanGainShift);
            else
                channel->SilenceOnce(count);
        }
    }
    // Channels past the gain list are silenced in both branches.
    for (std::size_t k = withGain; k < channels.size(); ++k)
        channels[k]->SilenceOnce(count);
    StoreGlidedPan(glided);
}

void TzmDXTransPanOut::Loaded()
{
    TzmDXTransMultiChannel::Loaded();
    // Starts the glide at the setting, so a loaded sheet does not glide into place.
    StoreGlidedPan(zmDXPan());
    UpdatePanCount();
    ResetPanGains();
}

void TzmDXTransPanOut::ChannelsChanged()
{
    TzmDXTransMultiChannel::ChannelsChanged();
    // Loaded sets the count and the gains once the load is done.
    if (IsLoading())
        return;
    UpdatePanCount();
    ResetPanGains();
}

void TzmDXTransPanOut::MorphStop()
{
    TzmDXTransMultiChannel::MorphStop();
    // The setting becomes the position reached, so the glide ends where it stands.
    SetzmDXPan(GlidedPan());
}

void TzmDXTransPanOut::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransMultiChannel::MessageReceive(sender, msg);
    if (msg.Name == messagePan_)
        SetzmDXPan(msg.DblValue);
}

void TzmDXTransPanOut::SaveToStream(Stream& s)
{
    TzmDXTransMultiChannel::SaveToStream(s);
    WriteDouble(s, zmDXPan());
}

void TzmDXTransPanOut::LoadFromStream(Stream& s, int version)
{
    TzmDXTransMultiChannel::LoadFromStream(s, version);
    // Goes through the setter, so a stored value outside 0 .. 1 is clamped.
    SetzmDXPan(ReadDouble(s));
}

void TzmDXTransPanOut::AddStreamSize(int& size)
{
    TzmDXTransMultiChannel::AddStreamSize(size);
    // One double, the pan.
    size += 8;
}

} // namespace nd
