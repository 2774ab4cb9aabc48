// TzmDXTransReSample: plays its input at another rate. It pulls as many input blocks as the ratio
// needs (two per block at ratio 2, one every second block at 0.5) and reads them at a fractional
// position, holding the sample below it; at ratio 1 it hands its input on. Linked to a file
// player, the ratio is taken relative to the file's own rate.
// Thread: setters, messages, Timer1, MorphStop and the stream operations on the GUI thread (may
// allocate). GetOutput and Process on the audio thread while running (lock-free, no allocation).
#pragma once

#include "engine/TzmDXTransInput.h"
#include "nodes/ResampleReader.h"
#include "soundfiles/TzmDXTransFileIn.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXTransReSample : public TzmDXTransInput, private FileRateFollower {
    ND_COMPONENT_CLASS
public:
    static constexpr double kMinRatio = 0.00001;
    static constexpr double kMaxRatio = 10000.0;

    explicit TzmDXTransReSample(Component* owner);
    ~TzmDXTransReSample() override;

    // The playback ratio, clamped to kMinRatio .. kMaxRatio; with a fixed input rate it is always
    // zmDXSampleRateInput / zmDXSampleRate. Sends the value under zmDXMessageReSample (undoable).
    // A value that is no number is ignored.
    double zmDXReSample() const { return ratio_.load(std::memory_order_relaxed); }
    void SetzmDXReSample(double ratio);
    // The rate everything upstream runs at: the fixed rate, else max(1, Round(zmDXSampleRate *
    // zmDXReSample)). Setting it sets zmDXReSample = rate / zmDXSampleRate.
    TDXSampleRate zmDXSampleRateInput() const;
    void SetzmDXSampleRateInput(TDXSampleRate rate);
    bool zmDXSampleRateInputFixed() const { return inputRateFixed_; }
    // Keeps the input rate when the output rate changes; the ratio follows.
    void SetzmDXSampleRateInputFixed(bool fixed);
    TzmDXTransFileIn* zmDXTransFileIn() const { return fileIn_; }
    void SetzmDXTransFileIn(TzmDXTransFileIn* fileIn);
    // The linked file player by name among the owner's components (empty: none).
    std::string zmDXTransFileInName() const;
    void SetzmDXTransFileInName(const std::string& name);
    std::string zmDXMessageReSample() const { return messageReSample_.Str(); }
    void SetzmDXMessageReSample(const std::string& name);

    // The ratio actually played, gliding toward the target (audio thread's value).
    double GlidedRatio() const { return glidedRatio_.load(std::memory_order_relaxed); }
    // The rate of the linked file player's newest file, as the player last told it (0: none).
    std::int32_t LinkedFileRate() const { return fileRate_.load(std::memory_order_relaxed); }

    // Hands the input on at a ratio of exactly 1, else reads it at the ratio.
    const std::int32_t* GetOutput(int count, bool toggle) override;
    // Used only at ratio 1: pass the input through.
    int InputMode() const override { return imBypass; }
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    // Upstream runs at the input rate.
    void CopySampleRateTo(TzmDXTrans& target) override;
    void SampleRateChanged() override;
    void MorphStop() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Loaded() override;
    void Notification(Component* component, Operation operation) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    // The linked player opened or dropped a file: the next block plays at its rate.
    void FileRateChanged(std::int32_t rate) override;
    // The ratio the glide heads for: relative to the linked file's rate when it has one.
    double TargetRatio() const noexcept;
    void RefreshFileRate();
    void RememberInputRate();

    std::atomic<double> ratio_ { 1.0 };
    std::atomic<TDXSampleRate> inputRate_ { 44100 };
    bool inputRateFixed_ = false;
    TzmDXTransFileIn* fileIn_ = nullptr;
    Component* fileInComponent_ = nullptr; // the same object, for free-notification
    std::string pendingFileInName_; // named while the form loads
    std::atomic<std::int32_t> fileRate_ { 0 };
    TDXMsgString messageReSample_ = "M_ValueDouble";

    ResampleReader reader_; // audio thread
    bool pullToggle_ = false; // audio thread: the parity of this node's own pulls
    std::atomic<double> glidedRatio_ { 1.0 };
};

} // namespace nd
