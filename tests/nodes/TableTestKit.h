// Shared pieces of the table, window and delay tests: a window node that counts its hooks and can
// be refused memory, sources that generate known signals, the English texts of the table node's
// errors and small wave files.
// Thread: test main thread (the sources' Process on whichever thread pulls them).
#pragma once

#include "engine/TzmDXTrans.h"
#include "nodes/TzmDXTransDelay.h"
#include "nodes/TzmDXTransTableWindow.h"
#include "soundfiles/WaveBytes.h"
#include "support/TestFolders.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace nd::test {

// Allocations of more than failAbove samples fail, as when memory runs out.
template <class Node> class Starvable : public Node {
public:
    using Node::Node;
    std::atomic<int> failAbove { INT_MAX };

protected:
    std::unique_ptr<std::int32_t[]> AllocateSamples(TDXSampleCount count) override
    {
        if (count > failAbove.load())
            return nullptr;
        return Node::AllocateSamples(count);
    }
};

class ProbedWindow : public Starvable<TzmDXTransTableWindow> {
public:
    using Starvable<TzmDXTransTableWindow>::Starvable;
    void TableResized() override { ++resized; }
    void TableRebuilt() override { ++rebuilt; }
    int resized = 0;
    int rebuilt = 0;
};

using StarvableDelay = Starvable<TzmDXTransDelay>;

// Delivers signal(n) for the n-th sample it generates, block after block.
class SignalSource : public TzmDXTrans {
public:
    SignalSource(Component* owner, std::function<std::int32_t(std::int64_t)> signal)
        : TzmDXTrans(owner)
        , signal_(std::move(signal))
    {
    }
    void Process(const std::int32_t*, TDXBlocks, int count) override
    {
        for (int i = 0; i < count; ++i)
            Buffer()[i] = signal_(frame_ + i);
        frame_ += count;
    }

private:
    std::function<std::int32_t(std::int64_t)> signal_;
    std::int64_t frame_ = 0;
};

// The English texts the table and delay nodes show.
inline constexpr const char* kWrongTableText = "Sorry, but only 16bit-mono Wav-Files are allowed!";
inline constexpr const char* kOutOfMemoryText = "Out of Memory!";
inline constexpr const char* kErrorCaption = "Error";

inline void WriteEnglishTexts(const ScopedDataFolders& folders)
{
    folders.WriteProgramFile("english.lng",
        std::string("[Messages]\nCDX_ErrorCaption=") + kErrorCaption
            + "\nCDX_ErrorWrongTableFilename=" + kWrongTableText
            + "\nCDX_OutOfMemory=" + kOutOfMemoryText + "\n");
}

// A PCM wave file of the given layout whose frames hold samples (of bits / 8 bytes each).
inline void WriteWave(const std::filesystem::path& file, std::uint16_t channels, std::uint16_t bits,
    std::uint32_t rate, const std::vector<std::int16_t>& samples)
{
    std::string data;
    for (std::int16_t s : samples) {
        if (bits == 8)
            data += static_cast<char>(static_cast<std::uint8_t>(s + 128));
        else
            data += Le16(static_cast<std::uint16_t>(s));
    }
    WriteBytes(file, Riff(Chunk("fmt ", Fmt(1, channels, rate, bits)) + Chunk("data", data)));
}

} // namespace nd::test
