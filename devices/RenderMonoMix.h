// RenderMonoMix: a one-channel render file fed with stereo blocks, each frame written as the
// mean of its two channels, (L + R) / 2. A centred source keeps its level, a source panned hard
// to one side is 6 dB lower than on its own side, and the mix can never clip where the two
// channels did not.
// Thread: as the file it wraps.
#pragma once

#include "devices/RenderOutputFile.h"

#include <memory>
#include <vector>

namespace nd {

class RenderMonoMix final : public RenderOutputFile {
public:
    // mono has one channel.
    explicit RenderMonoMix(std::unique_ptr<RenderOutputFile> mono)
        : mono_(std::move(mono))
    {
    }

    // Two: Append takes stereo frames.
    int Channels() const override { return 2; }
    std::int64_t MaxFrames() const override { return mono_->MaxFrames(); }
    void Append(std::span<const std::int32_t> stereo) override
    {
        mixed_.resize(stereo.size() / 2);
        for (std::size_t frame = 0; frame < mixed_.size(); ++frame) {
            const std::int64_t sum
                = std::int64_t { stereo[2 * frame] } + std::int64_t { stereo[2 * frame + 1] };
            mixed_[frame] = static_cast<std::int32_t>(sum / 2);
        }
        mono_->Append(mixed_);
    }
    void Finish() override { mono_->Finish(); }

private:
    std::unique_ptr<RenderOutputFile> mono_;
    std::vector<std::int32_t> mixed_;
};

} // namespace nd
