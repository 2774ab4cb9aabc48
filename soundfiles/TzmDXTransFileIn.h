// TzmDXTransFileIn: the file player. It plays a window of a sound file into the graph at the
// file's own rate, optionally looping it; its output carries the chosen file channel and its
// channel outputs (TzmDXTransChannel) the file channels of their numbers. Opening another file
// or choosing another channel cross-fades over the morph time, with up to zmDXMaxFades files
// sounding at once. Each file is held by a TzmDXTransFileInReader that reads ahead on its own
// disk thread, so the audio thread never waits for the disk; for an offline render the readers
// read ahead on demand instead (SetReadAheadOnDemand), so the render never waits for them either.
// Thread: Process and GetOutput on the audio thread (lock-free, no allocation, no file I/O);
// properties, messages, Timer1, the stream operations and FillReadAhead on the GUI thread (may
// allocate, open and read files and wait for a reader's disk thread).
#pragma once

#include "engine/AudioShared.h"
#include "engine/TDXErrorProc.h"
#include "engine/TzmDXNullCustom.h"
#include "soundfiles/TzmDXTransFileInReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nd {

// A node that plays the player's sound at a rate of its own (a resampler linked to the player):
// told, on the GUI thread, as soon as the rate of the newest file changes, so that no block plays
// at a rate known too late.
class FileRateFollower {
public:
    // rate: the newest file's rate, which sounds last (0 without a file).
    virtual void FileRateChanged(std::int32_t rate) = 0;

protected:
    ~FileRateFollower() = default;
};

class TzmDXTransFileIn : public TzmDXNullCustom {
    ND_COMPONENT_CLASS
public:
    // Opens a reader for a file; raises EAudioReadError like the reader's constructor.
    using ReaderFactory = std::function<std::unique_ptr<TzmDXTransFileInReader>(
        const std::string& fileName, TzmDXTransFileIn& owner)>;

    explicit TzmDXTransFileIn(Component* owner);
    ~TzmDXTransFileIn() override;

    TDXErrorProc OnzmDXError;

    // Published. Those of the current reader answer 0, false or empty without one (a describing
    // player: what its block holds), and their setters then do nothing.
    std::string zmDXFilename() const { return fileName_; }
    // Opens the file (searched with FindFileInPaths) and cross-fades to it; an empty name fades
    // the current file out. A failure is reported and changes nothing.
    void SetzmDXFilename(const std::string& name);
    bool zmDXPlay() const;
    void SetzmDXPlay(bool on);
    bool zmDXLoop() const;
    void SetzmDXLoop(bool on);
    bool zmDXLoopLock() const { return loopLock_; }
    void SetzmDXLoopLock(bool on);
    TDXChannel zmDXPlayChannel() const;
    // Re-opens the file with the current settings and cross-fades to the new channel.
    void SetzmDXPlayChannel(TDXChannel channel);
    std::int64_t zmDXStartSampleCount() const;
    void SetzmDXStartSampleCount(std::int64_t frame);
    std::int64_t zmDXStopSampleCount() const;
    void SetzmDXStopSampleCount(std::int64_t frame);
    std::int64_t zmDXPlayedSamples() const;
    void SetzmDXPlayedSamples(std::int64_t) { }
    std::int32_t zmDXPlayedPerCent() const;
    void SetzmDXPlayedPerCent(std::int32_t) { }
    std::int32_t zmDXFileSampleRate() const;
    void SetzmDXFileSampleRate(std::int32_t) { }
    std::int64_t zmDXFileSampleCount() const;
    void SetzmDXFileSampleCount(std::int64_t) { }
    std::int32_t zmDXFileChannels() const;
    void SetzmDXFileChannels(std::int32_t) { }
    TDXBitsPerSample zmDXBitsPerSample() const;
    void SetzmDXBitsPerSample(TDXBitsPerSample) { }
    std::uint8_t zmDXMaxFades() const { return maxFades_; }
    void SetzmDXMaxFades(std::uint8_t count);
    std::string zmDXAlternativePath() const { return alternativePath_; }
    void SetzmDXAlternativePath(const std::string& path);
    // A looping window shorter than this many frames is played from memory; held within
    // 16 .. kMaxLoopBufferFrames (EngineLimits.h).
    TDXSampleCount zmDXLoopBufferSampleCount() const { return loopBufferFrames_; }
    void SetzmDXLoopBufferSampleCount(TDXSampleCount frames);

    // Stops and drops every file at once and empties zmDXFilename.
    void Clear();
    // Frames of the current file in seconds at its rate; 0 without a rate.
    double FileFramesToSeconds(std::int64_t frames) const;
    // Seconds in frames of the current file, rounded.
    std::int64_t SecondsToFileFrames(double seconds) const;

    // The rate of the newest file, fading out or not: the one that sounds last (0: none).
    std::int32_t NewestFileRate() const { return newestFileRate_; }
    // Followers are told of every change of NewestFileRate until removed.
    void AddRateFollower(FileRateFollower& follower);
    void RemoveRateFollower(FileRateFollower& follower);

    // The readers held now, fading ones included.
    int ReaderCount() const { return static_cast<int>(readers_.size()); }
    // Whether every sounding reader has read ahead as far as it can (see the reader's).
    bool ReadAheadReady() const;
    // Frames the current reader's read-ahead holds (0 without one or before it played).
    std::int64_t ReadAheadFrames() const;
    // Frames the current reader found missing since it was opened.
    std::int64_t MissedFrames() const;
    // How readers are made; the default opens the file with the decoder.
    void SetReaderFactory(ReaderFactory factory);
    // On demand (an offline render): the readers have no disk threads and read ahead only in
    // FillReadAhead, on the calling thread. Off (the default, for live devices): each reader
    // reads ahead on its own disk thread. Switching keeps every reader's place.
    bool ReadAheadOnDemand() const { return readAheadOnDemand_; }
    void SetReadAheadOnDemand(bool on);
    // On demand: fills every reader's read-ahead as far as it reaches (ReadAheadFramesFor), so
    // that ReadAheadReady holds on return. Call while no cycle runs. Live: does nothing.
    void FillReadAhead();

    // A valid input of other nodes, though the device runs it every cycle.
    bool IsSink() const override { return false; }
    // The plain node's pull: computes once per cycle, pulls no inputs.
    const std::int32_t* GetOutput(int count, bool toggle) override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void BufferResized() override;
    // Reports decoding failures of the disk threads.
    void Timer1() override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    TzmDXTransFileInReader* CurrentReader() const;
    bool OpenReader(const std::string& name, bool copySettings);
    // Deletes readers that have fallen silent, and the oldest while more than zmDXMaxFades are
    // held; with all, every reader.
    void PruneReaders(bool all);
    // Hands the reader list to the audio thread; after it returns, no cycle sees a reader that
    // is no longer listed. Then tells the rate followers of a changed newest file rate.
    void PublishReaders();
    void DeleteReaders(std::vector<std::unique_ptr<TzmDXTransFileInReader>> readers);
    // With translate, text is a language key.
    void ReportError(
        std::uint32_t code, const std::string& name, const std::string& text, bool translate);

    // What the block a player read while a sheet was only described holds (DescribingSheet);
    // its getters answer these while it has no reader.
    struct Described {
        bool play = false;
        bool loop = false;
        TDXChannel channel = 0;
        std::int64_t start = 0;
        std::int64_t stop = 0;
    };

    std::string fileName_;
    Described described_;
    std::string alternativePath_;
    bool loopLock_ = false;
    TDXSampleCount loopBufferFrames_ = kMinSampleCount;
    std::uint8_t maxFades_ = 16;
    ReaderFactory factory_;
    bool readAheadOnDemand_ = false;
    // Oldest first; the last is the current reader unless it is retiring.
    std::vector<std::unique_ptr<TzmDXTransFileInReader>> readers_;
    AudioShared<std::vector<TzmDXTransFileInReader*>> audioReaders_;
    std::int32_t newestFileRate_ = 0;
    std::vector<FileRateFollower*> rateFollowers_;
};

} // namespace nd
