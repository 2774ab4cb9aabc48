// TzmDXTransFileOut: the recorder. A sink the device pulls every cycle; while recording it pulls
// the blocks of its first zmDXRecordChannelCount inputs and hands them, interleaved, to a writer
// thread that stores them in a wave file (8, 16, 24 or 32 bits, optionally continuing an
// existing take) or, for a name ending in ".mp3", in an MP3 file through the encoder library.
// It records in real time once per device cycle (zmDXRecordDSP) or off line once per timer tick
// while the device is stopped (zmDXRecordTimer).
// Thread: GetOutput on the audio thread (lock-free, no allocation, no file I/O); properties,
// Timer1, starting and stopping on the GUI thread (may allocate; stopping waits for the writer
// thread to finish the file).
#pragma once

#include "engine/TDXErrorProc.h"
#include "engine/TzmDXNullCustom.h"
#include "soundfiles/LameLibrary.h"
#include "soundfiles/TWaveFileInfo.h"
#include "soundfiles/TzmDXLameCoder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace nd {

class RecordingWriter;

// The largest data chunk a wave take may reach: the readers of the program keep chunk sizes in
// 32-bit signed integers, so a recording ends cleanly before 2 GiB of sample data.
inline constexpr std::int64_t kMaxWaveDataBytes = 2147483647;

class TzmDXTransFileOut : public TzmDXNullCustom {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransFileOut(Component* owner);
    ~TzmDXTransFileOut() override;

    TDXErrorProc OnzmDXError;

    // Published.
    TzmDXLameCoder& zmDXLameCoder() { return coder_; }
    const TzmDXLameCoder& zmDXLameCoder() const { return coder_; }
    // bps16 for MP3, else the wave format's depth.
    TDXBitsPerSample zmDXBitsPerSample() const;
    void SetzmDXBitsPerSample(TDXBitsPerSample bits);
    // zmDXRecordSamples in seconds at the node's rate.
    double zmDXRecordLength() const;
    void SetzmDXRecordLength(double seconds);
    // Frames after which off-line recording stops; 0 = no limit.
    std::int32_t zmDXRecordSamples() const { return recordSamples_; }
    void SetzmDXRecordSamples(std::int32_t frames);
    // Frames in the file: those of a continued take included. Writing is ignored.
    std::int64_t zmDXRecordedSamples() const
    {
        return recordedFrames_.load(std::memory_order_relaxed);
    }
    void SetzmDXRecordedSamples(std::int64_t) { }
    double zmDXRecordedLenght() const;
    void SetzmDXRecordedLenght(double) { }
    bool zmDXRecordDSP() const { return recordDSP_.load(std::memory_order_relaxed); }
    // Starts (needs a bound device) or stops real-time recording.
    void SetzmDXRecordDSP(bool on);
    bool zmDXRecordTimer() const { return recordTimer_; }
    // Starts or stops off-line recording.
    void SetzmDXRecordTimer(bool on);
    bool zmDXRecordAppend() const { return recordAppend_; }
    void SetzmDXRecordAppend(bool on);
    TDXChannel zmDXRecordChannelCount() const { return recordChannelCount_; }
    void SetzmDXRecordChannelCount(TDXChannel channels);
    std::string zmDXFilename() const { return fileName_; }
    void SetzmDXFilename(const std::string& fileName);
    bool zmDXShift8Bit() const { return shift8Bit_; }
    void SetzmDXShift8Bit(bool on);
    std::uint32_t zmDXLameBitrate() const { return coder_.Bitrate(); }
    void SetzmDXLameBitrate(std::uint32_t kbps);
    std::uint32_t zmDXLameMaxBitrate() const { return coder_.MaxBitrate(); }
    void SetzmDXLameMaxBitrate(std::uint32_t kbps);
    MPEG_QUALITY zmDXLameQuality() const { return coder_.Quality(); }
    void SetzmDXLameQuality(MPEG_QUALITY quality);
    std::int32_t zmDXLameVBRQuality() const { return coder_.VBRQuality(); }
    void SetzmDXLameVBRQuality(std::int32_t quality);
    bool zmDXLameEnableVBR() const { return coder_.EnableVBR(); }
    // Sets EnableVBR and WriteVBRHeader together.
    void SetzmDXLameEnableVBR(bool on);

    // The file name's extension is exactly ".mp3".
    bool IsMp3() const { return isMp3_; }
    bool Recording() const { return zmDXRecordDSP() || recordTimer_; }
    // Lowers the wave size limit (never above kMaxWaveDataBytes), so tests reach it quickly.
    void SetMaxWaveDataBytes(std::int64_t bytes);

    const std::int32_t* GetOutput(int count, bool toggle) override;
    // Finishes a recording that ended by itself, then records one off-line block.
    void Timer1() override;
    void SampleRateChanged() override;
    void InputsChanged() override;
    void Loaded() override;
    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    bool StartRecording();
    void FinishRecording();
    // Finishes, with its message, a recording whose writer ended by itself.
    void FinishEndedRecording();
    void RecordBlock(int count, bool toggle, bool waitForRoom) noexcept;
    // Pulls inputs first .. InputCount()-1 without recording them. The recorder pulls every input
    // in every cycle, recording or not: a node that feeds only the recorder then stays in step
    // with the cycle parity, and a take never begins with a block its input did not compute.
    void PullInputs(int first, int count, bool toggle) noexcept;
    void RecordTimerBlock();
    void LimitChannels();
    void CheckAppending();
    void ReportLameMissing(const std::string& why);

    std::string fileName_;
    TWaveFileInfo wave_; // the format of the next take; the open file belongs to the writer
    bool shift8Bit_ = true;
    bool recordAppend_ = true;
    std::atomic<bool> recordDSP_ { false };
    bool recordTimer_ = false;
    bool timerToggle_ = false;
    std::int32_t recordSamples_ = 0;
    std::atomic<bool> busy_ { false }; // a block is being recorded
    TDXChannel recordChannelCount_ = 1;
    TzmDXLameCoder coder_;
    std::shared_ptr<const LameApi> lame_; // kept loaded until the node goes
    bool isMp3_ = false;
    bool quiet_ = false; // no reports while being destroyed

    std::unique_ptr<RecordingWriter> writer_; // set while recording
    std::int64_t takeStartFrames_ = 0; // frames the file held when the take started
    std::atomic<std::int64_t> recordedFrames_ { 0 };
    std::int64_t maxWaveDataBytes_ = kMaxWaveDataBytes;
};

} // namespace nd
