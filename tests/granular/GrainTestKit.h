// Shared pieces of the grain engine tests: a granular node whose grains all take fixed settings
// (optionally only one generator sounds), and an offline graph around it with a left output, a
// right channel and optional further channels.
// Thread: test main thread (the node's hooks run on the render device's audio thread).
#pragma once

#include "granular/TzmDXTransGranulCustom.h"
#include "nodes/OfflineGraph.h"

#include "engine/TzmDXTransChannel.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace nd::test {

struct GrainSettings {
    std::int32_t length = 400;
    std::int32_t delay = 0;
    std::int32_t overlap = 99;
    float speed = 1.0f;
    float sweep = 0.0f;
    float volume = 1.0f;
    float pan = 50.0f;
    float filterFreq = 1000.0f;
    float filterQ = 1.0f;
};

// Every grain gets the settings; with soundingGenerator >= 0 the others play at volume 0.
class FixedGrainNode : public TzmDXTransGranulCustom {
public:
    using TzmDXTransGranulCustom::TzmDXTransGranulCustom;

    GrainSettings settings;
    int soundingGenerator = -1;

    void NewGrainParameters(TDXGrainParams& rec, double) override
    {
        rec.Delay = settings.delay;
        rec.Length = settings.length;
        rec.Speed = settings.speed;
        rec.Sweep = settings.sweep;
        const bool sounds = soundingGenerator < 0 || rec.GeneratorIndex == soundingGenerator;
        rec.Volume = sounds ? settings.volume : 0.0f;
        rec.Pan = settings.pan;
        rec.FilterFreq = settings.filterFreq;
        rec.FilterQ = settings.filterQ;
    }
    void BlockParameters(TDXGrainParams& rec, double) override
    {
        rec.Overlap = settings.overlap;
        rec.Length = settings.length;
    }
    // Sizes the ring for the settings.
    void SizeRing()
    {
        const double rate = zmDXSampleRate();
        UpdateRingSize(settings.sweep, std::fabs(settings.speed), settings.delay / rate,
            settings.length / rate);
    }
};

// Source "In0" -> "Grains" (left, output 0) and its channel "GrainsR" (channel 1, output 1);
// extra channels "Chan2", "Chan3", ... on outputs 2, 3, ...
struct GrainGraph {
    explicit GrainGraph(int rate, int blockSize = 64, int extraChannels = 0)
        : graph(rate, blockSize, 2 + extraChannels)
    {
        node = graph.Add<FixedGrainNode>("Grains");
        AddChannel("GrainsR", 1);
        for (int c = 0; c < extraChannels; ++c)
            AddChannel("Chan" + std::to_string(c + 2), c + 2);
        graph.Output("Grains", 0);
        graph.Output("GrainsR", 1);
        for (int c = 0; c < extraChannels; ++c)
            graph.Output("Chan" + std::to_string(c + 2), c + 2);
    }

    // The input signal (before the first render).
    void SetInput(const std::vector<std::int32_t>& input)
    {
        graph.SetSources({ input });
        node->SetzmDXInputList({ "In0" });
    }
    void AddChannel(const std::string& name, int number)
    {
        auto* channel = new TzmDXTransChannel(&graph.form);
        channel->SetName(name);
        channel->SetzmDXChannel(static_cast<TDXChannel>(number));
        channel->SetzmDXTransMultiChannel(node);
        channel->SetzmDXInputList({ "Grains" });
    }
    // Applies the settings (filter bypassed unless mode says otherwise) and sizes the ring.
    void Configure(const GrainSettings& s, int generators = 1,
        TDXIIRMode mode = TDXIIRMode::iirBypass,
        TDXWindowingtype window = TDXWindowingtype::grwSharpRect)
    {
        node->settings = s;
        node->SetzmDXGenerators(generators);
        node->SetzmDXIIRMode(mode);
        node->SetzmDXWindowType(window);
        node->SizeRing();
    }
    std::vector<std::vector<std::int32_t>> Render(std::int64_t frames)
    {
        return graph.Render(frames);
    }

    OfflineGraph graph;
    FixedGrainNode* node = nullptr;
};

// A deterministic, busy test signal on the 16-bit scale.
inline std::vector<std::int32_t> BusySignal(std::size_t frames)
{
    std::vector<std::int32_t> v(frames);
    for (std::size_t n = 0; n < frames; ++n)
        v[n] = static_cast<std::int32_t>(std::lround(9000.0 * std::sin(0.031 * n)
            + 5000.0 * std::sin(0.57 * n + 1.0) + 1000.0 * std::sin(2.3 * n)));
    return v;
}

} // namespace nd::test
