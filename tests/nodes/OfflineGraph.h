// A small sound graph rendered offline: capture channels as sources, nodes built by name, and
// output channels read back after rendering.
// Thread: test thread (the render device runs its own audio thread inside Render).
#pragma once

#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXTransInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace nd::test {

class OfflineGraph {
public:
    explicit OfflineGraph(int rate = 44100, int blockSize = 256, int outputs = 2)
    {
        device->SetzmDXSampleRate(rate);
        device->SetzmDXSampleCountDSP(blockSize);
        device->SetzmDXOutputChannels(outputs);
    }
    ~OfflineGraph() { device->SetzmDXDSPOn(false); }

    // Capture sources "In0", "In1", ...: one node per channel. Every Render plays the samples
    // from their start, and silence after them.
    void SetSources(const std::vector<std::vector<std::int32_t>>& channels)
    {
        std::size_t frames = 0;
        for (const auto& c : channels)
            frames = std::max(frames, c.size());
        std::vector<std::int32_t> interleaved(frames * channels.size(), 0);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            for (std::size_t n = 0; n < channels[c].size(); ++n)
                interleaved[n * channels.size() + c] = channels[c][n];
            const std::string name = "In" + std::to_string(c);
            if (!form.FindComponent(name)) {
                auto* in = new TzmDXIn(&form);
                in->SetName(name);
                in->SetzmDXChannel(static_cast<TDXChannel>(c));
                in->SetzmDXDSP(device);
            }
        }
        device->SetCapture(std::move(interleaved), static_cast<int>(channels.size()));
    }

    // A node of class T named name, fed by inputs (which must exist already).
    template <class T> T* Add(const std::string& name, const std::vector<std::string>& inputs = {})
    {
        auto* node = new T(&form);
        node->SetName(name);
        if constexpr (std::is_base_of_v<TzmDXTransInput, T>)
            node->SetzmDXInputList(inputs);
        return node;
    }

    // Device output channel fed by the node named input.
    void Output(const std::string& input, int channel)
    {
        auto* out = new TzmDXOut(&form);
        out->SetName("Out" + std::to_string(channel));
        out->SetzmDXInputList({ input });
        out->SetzmDXChannel(static_cast<TDXChannel>(channel));
        out->SetzmDXDSP(device);
    }

    // Renders frames more (the device keeps running between calls, as in a live session) and
    // returns what each output channel delivered.
    std::vector<std::vector<std::int32_t>> Render(std::int64_t frames)
    {
        EXPECT_EQ(device->Render(frames), 0) << "no block may be skipped";
        std::vector<std::vector<std::int32_t>> channels;
        for (int c = 0; c < device->zmDXOutputChannels(); ++c)
            channels.push_back(device->OutputChannel(c));
        return channels;
    }

    Component form { nullptr };
    TzmDXRenderDevice* device = new TzmDXRenderDevice(&form);
};

} // namespace nd::test
