// A file player in an offline graph, the wave files it plays, and rendering that waits for the
// players' read-ahead before each piece, so that what the disk threads do never changes what
// the test hears.
// Thread: test thread (the render device and the players' disk threads run their own threads).
#pragma once

#include "nodes/OfflineGraph.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "soundfiles/WaveFile.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace nd::test {

// Sample n of a test file: no two neighbours alike and no period below 30000 frames, so a frame
// out of place shows.
inline std::int16_t Ramp(std::int64_t n)
{
    return static_cast<std::int16_t>((n * 7919) % 30011 - 15005);
}

inline std::vector<std::int16_t> RampFrames(std::int64_t frames)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (std::int64_t n = 0; n < frames; ++n)
        samples[static_cast<std::size_t>(n)] = Ramp(n);
    return samples;
}

// Writes interleaved 16-bit frames as a wave file at 44100 Hz.
inline void WriteWave(
    const std::string& path, int channels, const std::vector<std::int16_t>& interleaved)
{
    TWaveFileInfo info;
    info.Format.Channels = static_cast<std::uint16_t>(channels);
    info.Format.SampleRate = 44100;
    info.Format.BitsPerSample = 16;
    ASSERT_TRUE(WaveCreate(path, info, false)) << path;
    info.Stream->Write(interleaved.data(), interleaved.size() * sizeof(std::int16_t));
    info.FrameCount = static_cast<std::int32_t>(interleaved.size() / channels);
    ASSERT_TRUE(WaveUpdateHeader(info));
    WaveClose(info);
}

// Waits until the player has read ahead as far as it can. The deadline only keeps a broken
// player from hanging the suite.
inline void WaitForReadAhead(const TzmDXTransFileIn& player)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!player.ReadAheadReady()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << player.Name() << " never finished its read-ahead";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FilePlayerGraph {
public:
    // Frames rendered between two waits: less than the smallest read-ahead (a quarter second).
    static constexpr std::int64_t kPiece = 4096;

    FilePlayerGraph() { graph.device->SetzmDXOutputChannels(4); }

    // A player bound to the device, its output on device channel outputChannel.
    TzmDXTransFileIn* AddPlayer(const std::string& name, int outputChannel)
    {
        auto* player = graph.Add<TzmDXTransFileIn>(name);
        player->SetzmDXDSP(graph.device);
        graph.Output(name, outputChannel);
        players.push_back(player);
        return player;
    }

    std::string Wave(const std::string& name, int channels, const std::vector<std::int16_t>& s)
    {
        const std::string path = (folder.Path() / name).string();
        WriteWave(path, channels, s);
        return path;
    }

    // Renders frames in pieces, each after every player finished its read-ahead; answers what
    // each device channel delivered.
    std::vector<std::vector<std::int32_t>> Render(std::int64_t frames)
    {
        return RenderWaitingFor(players, frames);
    }
    std::vector<std::vector<std::int32_t>> RenderWaitingFor(
        const std::vector<TzmDXTransFileIn*>& waitFor, std::int64_t frames)
    {
        std::vector<std::vector<std::int32_t>> all(
            static_cast<std::size_t>(graph.device->zmDXOutputChannels()));
        while (frames > 0) {
            for (const TzmDXTransFileIn* p : waitFor)
                WaitForReadAhead(*p);
            const std::int64_t n = std::min(frames, kPiece);
            const auto piece = graph.Render(n);
            for (std::size_t c = 0; c < all.size(); ++c)
                all[c].insert(all[c].end(), piece[c].begin(), piece[c].end());
            frames -= n;
        }
        return all;
    }

    TempFolder folder;
    OfflineGraph graph;
    std::vector<TzmDXTransFileIn*> players;
};

} // namespace nd::test
