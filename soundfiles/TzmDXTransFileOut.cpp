/*
 * Records the inputs of a TzmDXTransFileOut into a wave or MP3 file. StartRecording builds a
 * RecordingTarget for the chosen format and hands it to a RecordingWriter, which takes blocks
 * through a ring and writes them on its own. Blocks reach the writer in one of two ways: on the
 * audio thread through GetOutput while recordDSP_ is set, or off-line from Timer1 through
 * RecordTimerBlock while the device is stopped. The busy_ flag lets FinishRecording wait out a
 * block in progress before it stops and drops the writer. The setters refuse format changes during
 * a take, and LimitChannels and CheckAppending keep the channel count and the append flag
 * consistent with the file name, the inputs and the existing file.
 */
#include "soundfiles/TzmDXTransFileOut.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/LevelFunctions.h"
#include "engine/Numbers.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXDSPCustom.h"
#include "soundfiles/FileErrorReport.h"
#include "soundfiles/Mp3RecordingTarget.h"
#include "soundfiles/RecordingWriter.h"
#include "soundfiles/WaveFile.h"
#include "soundfiles/WaveRecordingTarget.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

namespace nd {
namespace {

    // Frames the writer converts and writes at once.
    constexpr int kWriteChunkFrames = 4096;
    // Seconds of sound the ring between the audio thread and the writer holds: a disk that
    // stalls for less costs nothing.
    constexpr int kRingSeconds = 2;

    // The English text of the end of a take at the size limit; the one place to switch to the
    // language tables.
    std::string SizeLimitText()
    {
        return "Recording stopped: a wave file holds at most 2 GB of sample data. The file is "
               "complete up to this point.";
    }

    bool EndsInMp3(const std::string& fileName)
    {
        // The extension is compared exactly, so a name ending in ".MP3" is taken as a wave file.
        return std::filesystem::path(fileName).extension() == ".mp3";
    }

    using FileOut = TzmDXTransFileOut;

    void AddCoderProperties(ClassInfoBuilder<FileOut>& b)
    {
        // These properties go straight to the coder; the four version integers are read-only,
        // having no setter. The unary plus turns each capture-less lambda into a plain function
        // pointer.
        b.Boolean(
             "zmDXLameCoder.Private", [](const FileOut& n) { return n.zmDXLameCoder().Private(); },
             +[](FileOut& n, bool v) { n.zmDXLameCoder().SetPrivate(v); })
            .Boolean(
                "zmDXLameCoder.CRC", [](const FileOut& n) { return n.zmDXLameCoder().CRC(); },
                +[](FileOut& n, bool v) { n.zmDXLameCoder().SetCRC(v); })
            .Boolean(
                "zmDXLameCoder.Copyright",
                [](const FileOut& n) { return n.zmDXLameCoder().Copyright(); },
                +[](FileOut& n, bool v) { n.zmDXLameCoder().SetCopyright(v); })
            .Boolean(
                "zmDXLameCoder.Original",
                [](const FileOut& n) { return n.zmDXLameCoder().Original(); },
                +[](FileOut& n, bool v) { n.zmDXLameCoder().SetOriginal(v); })
            .Boolean(
                "zmDXLameCoder.WriteVBRHeader",
                [](const FileOut& n) { return n.zmDXLameCoder().WriteVBRHeader(); },
                +[](FileOut& n, bool v) { n.zmDXLameCoder().SetWriteVBRHeader(v); })
            .Integer(
                "zmDXLameCoder.LameVersion.DLLMajorVersion",
                [](const FileOut& n) { return n.zmDXLameCoder().LameVersion().DLLMajorVersion(); },
                nullptr)
            .Integer(
                "zmDXLameCoder.LameVersion.DLLMinorVersion",
                [](const FileOut& n) { return n.zmDXLameCoder().LameVersion().DLLMinorVersion(); },
                nullptr)
            .Integer(
                "zmDXLameCoder.LameVersion.MajorVersion",
                [](const FileOut& n) { return n.zmDXLameCoder().LameVersion().MajorVersion(); },
                nullptr)
            .Integer(
                "zmDXLameCoder.LameVersion.MinorVersion",
                [](const FileOut& n) { return n.zmDXLameCoder().LameVersion().MinorVersion(); },
                nullptr);
    }

} // namespace

const ClassInfo& TzmDXTransFileOut::StaticClassInfo()
{
    // Built once, on the first call, and shared by every instance afterwards.
    static const ClassInfo info = [] {
        ClassInfoBuilder<FileOut> b("TzmDXTransFileOut", &TzmDXNullCustom::StaticClassInfo());
        // The enumeration names follow the order of TDXBitsPerSample, 0 to 3; LoadFromStream
        // rejects any stored index above bps32 against the same order.
        b.Enumeration("zmDXBitsPerSample", &FileOut::zmDXBitsPerSample,
             &FileOut::SetzmDXBitsPerSample, { "bps8", "bps16", "bps24", "bps32" })
            .Double("zmDXRecordLength", &FileOut::zmDXRecordLength, &FileOut::SetzmDXRecordLength)
            .Integer(
                "zmDXRecordSamples", &FileOut::zmDXRecordSamples, &FileOut::SetzmDXRecordSamples)
            .Integer("zmDXRecordedSamples", &FileOut::zmDXRecordedSamples,
                &FileOut::SetzmDXRecordedSamples)
            .Double(
                "zmDXRecordedLenght", &FileOut::zmDXRecordedLenght, &FileOut::SetzmDXRecordedLenght)
            .Boolean("zmDXRecordDSP", &FileOut::zmDXRecordDSP, &FileOut::SetzmDXRecordDSP)
            .Boolean("zmDXRecordTimer", &FileOut::zmDXRecordTimer, &FileOut::SetzmDXRecordTimer)
            .Boolean("zmDXRecordAppend", &FileOut::zmDXRecordAppend, &FileOut::SetzmDXRecordAppend)
            .Integer("zmDXRecordChannelCount", &FileOut::zmDXRecordChannelCount,
                &FileOut::SetzmDXRecordChannelCount)
            .String("zmDXFilename", &FileOut::zmDXFilename, &FileOut::SetzmDXFilename)
            .Boolean("zmDXShift8Bit", &FileOut::zmDXShift8Bit, &FileOut::SetzmDXShift8Bit)
            .Integer("zmDXLameBitrate", &FileOut::zmDXLameBitrate, &FileOut::SetzmDXLameBitrate)
            .Integer(
                "zmDXLameMaxBitrate", &FileOut::zmDXLameMaxBitrate, &FileOut::SetzmDXLameMaxBitrate)
            .Enumeration("zmDXLameQuality", &FileOut::zmDXLameQuality, &FileOut::SetzmDXLameQuality,
                { "NORMAL_QUALITY", "LOW_QUALITY", "HIGH_QUALITY", "VOICE_QUALITY" })
            .Integer(
                "zmDXLameVBRQuality", &FileOut::zmDXLameVBRQuality, &FileOut::SetzmDXLameVBRQuality)
            .Boolean(
                "zmDXLameEnableVBR", &FileOut::zmDXLameEnableVBR, &FileOut::SetzmDXLameEnableVBR);
        AddCoderProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransFileOut::TzmDXTransFileOut(Component* owner)
    : TzmDXNullCustom(owner)
{
    // Defaults before any sheet is loaded. The take's channel count comes from
    // recordChannelCount_, not from this field.
    wave_.Format.Channels = 1;
    wave_.Format.BitsPerSample = 16;
}

TzmDXTransFileOut::~TzmDXTransFileOut()
{
    // Set first, so that the FinishRecording below reports nothing while the object is being torn
    // down.
    quiet_ = true;
    // Out of the device's cycle first, so no audio thread reaches a half-destroyed recorder.
    SetzmDXDSP(nullptr);
    FinishRecording();
}

// ---- Properties ----

TDXBitsPerSample TzmDXTransFileOut::zmDXBitsPerSample() const
{
    // An MP3 take always reports 16 bits. The stored wave setting stays as it is and applies again
    // once the name ends in something other than .mp3.
    return isMp3_ ? TDXBitsPerSample::bps16 : BitsToFormat(wave_.Format.BitsPerSample);
}

void TzmDXTransFileOut::SetzmDXBitsPerSample(TDXBitsPerSample bits)
{
    // The unsigned cast turns a negative value into a very large one, so a single comparison
    // rejects values out of range at both ends.
    if (static_cast<unsigned>(bits) > static_cast<unsigned>(TDXBitsPerSample::bps32))
        return;
    ChangeValue(wave_.Format.BitsPerSample, static_cast<std::uint16_t>(FormatToBits(bits)));
}

double TzmDXTransFileOut::zmDXRecordLength() const { return SamplesToSeconds(recordSamples_); }

void TzmDXTransFileOut::SetzmDXRecordLength(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    const std::int32_t samples = SecondsToSamples(seconds);
    // A negative length, or one that saturates at the int32 maximum, leaves the setting unchanged.
    if (samples >= 0 && samples < std::numeric_limits<std::int32_t>::max())
        SetzmDXRecordSamples(samples);
}

void TzmDXTransFileOut::SetzmDXRecordSamples(std::int32_t frames)
{
    // Zero means no length limit: RecordTimerBlock stops a take only when this value is above
    // zero.
    ChangeValue(recordSamples_, std::max(frames, 0));
}

double TzmDXTransFileOut::zmDXRecordedLenght() const
{
    return SamplesToSeconds(static_cast<double>(zmDXRecordedSamples()));
}

void TzmDXTransFileOut::SetzmDXRecordDSP(bool on)
{
    // Closing and reporting a take the writer ended by itself (overflow or size limit) comes
    // first, so a request to switch on then starts a new take rather than being seen as no change.
    FinishEndedRecording();
    if (on == zmDXRecordDSP())
        return;
    // Without a device nothing starts. The two recording modes exclude each other, and recordDSP_
    // is set only once the writer exists, so the audio thread never sees the flag without a
    // writer.
    if (on && zmDXDSP()) {
        SetzmDXRecordTimer(false);
        if (StartRecording())
            recordDSP_.store(true);
    } else {
        FinishRecording();
    }
}

void TzmDXTransFileOut::SetzmDXRecordTimer(bool on)
{
    FinishEndedRecording();
    if (on == recordTimer_)
        return;
    if (on) {
        SetzmDXRecordDSP(false);
        // The off-line blocks later use zmDXSampleCountDSP() as their size.
        ForceBufferSize(zmDXSampleCountDSP());
        // Continues the parity of the device's last cycle, which the inputs saw, so the first
        // off-line block is computed afresh rather than repeated.
        timerToggle_ = LastToggle();
        // Stays false when the take cannot start.
        recordTimer_ = StartRecording();
    } else {
        FinishRecording();
    }
}

void TzmDXTransFileOut::SetzmDXRecordAppend(bool on)
{
    // The append flag and file name are fixed for the length of a take, so changes are refused
    // while one runs.
    if (Recording() || on == recordAppend_)
        return;
    BeforeChange();
    recordAppend_ = on;
    // This may switch the flag straight back off when the existing file cannot take appended
    // frames.
    CheckAppending();
    AfterChange();
}

void TzmDXTransFileOut::SetzmDXRecordChannelCount(TDXChannel channels)
{
    if (Recording() || !ChangeValue(recordChannelCount_, ClampChannel(channels)))
        return;
    // During sheet loading the inputs may not be final, so the limit is applied later from Loaded.
    if (!IsLoading())
        LimitChannels();
}

void TzmDXTransFileOut::SetzmDXFilename(const std::string& fileName)
{
    if (Recording() || fileName == fileName_)
        return;
    BeforeChange();
    fileName_ = fileName;
    isMp3_ = EndsInMp3(fileName_);
    // MP3 takes hold at most two channels.
    if (isMp3_ && recordChannelCount_ > 2)
        recordChannelCount_ = 2;
    CheckAppending();
    AfterChange();
}

void TzmDXTransFileOut::SetzmDXShift8Bit(bool on) { ChangeValue(shift8Bit_, on); }

void TzmDXTransFileOut::SetzmDXLameBitrate(std::uint32_t kbps)
{
    if (kbps == coder_.Bitrate())
        return;
    BeforeChange();
    coder_.SetBitrate(kbps);
    AfterChange();
}

void TzmDXTransFileOut::SetzmDXLameMaxBitrate(std::uint32_t kbps)
{
    if (kbps == coder_.MaxBitrate())
        return;
    BeforeChange();
    coder_.SetMaxBitrate(kbps);
    AfterChange();
}

void TzmDXTransFileOut::SetzmDXLameQuality(MPEG_QUALITY quality)
{
    if (static_cast<unsigned>(quality) > static_cast<unsigned>(MPEG_QUALITY::VOICE_QUALITY)
        || quality == coder_.Quality())
        return;
    BeforeChange();
    coder_.SetQuality(quality);
    AfterChange();
}

void TzmDXTransFileOut::SetzmDXLameVBRQuality(std::int32_t quality)
{
    // Clamping before the comparison makes an out-of-range request that clamps to the current
    // value a no-op.
    quality = std::clamp(quality, 0, kMaxVbrQuality);
    if (quality == coder_.VBRQuality())
        return;
    BeforeChange();
    coder_.SetVBRQuality(quality);
    AfterChange();
}

void TzmDXTransFileOut::SetzmDXLameEnableVBR(bool on)
{
    // VBR and its header are switched together; the setter acts when either one differs from the
    // request.
    if (on == coder_.EnableVBR() && on == coder_.WriteVBRHeader())
        return;
    BeforeChange();
    coder_.SetEnableVBR(on);
    coder_.SetWriteVBRHeader(on);
    AfterChange();
}

void TzmDXTransFileOut::SetMaxWaveDataBytes(std::int64_t bytes)
{
    // StartRecording divides this value by the block align to get the frame limit; at 0, every
    // wave take is refused with the size-limit text.
    maxWaveDataBytes_ = std::clamp<std::int64_t>(bytes, 0, kMaxWaveDataBytes);
}

// ---- Channels and appending ----

void TzmDXTransFileOut::LimitChannels()
{
    if (Recording())
        return;
    // The count can be lowered here but never raised. Example: 4 requested, 3 inputs, an MP3 name
    // gives min(4, 3) = 3, then min(3, 2) = 2.
    int limit = std::min<int>(recordChannelCount_, InputCount());
    if (isMp3_)
        limit = std::min(limit, 2);
    recordChannelCount_ = static_cast<TDXChannel>(limit);
    CheckAppending();
}

void TzmDXTransFileOut::CheckAppending()
{
    if (!recordAppend_ || Recording())
        return;
    // Appending is never used for MP3 names.
    if (isMp3_) {
        recordAppend_ = false;
        return;
    }
    TWaveFileInfo wanted;
    wanted.Format.Channels = recordChannelCount_;
    wanted.Format.SampleRate = static_cast<std::uint32_t>(zmDXSampleRate());
    try {
        // WaveCanAppend judges whether the existing file fits the take's channel count and sample
        // rate; when it throws, the flag keeps its previous value.
        recordAppend_ = WaveCanAppend(fileName_, wanted);
    } catch (const std::exception&) {
        // A file that cannot be read now is left alone: creating the take will say why.
    }
}

void TzmDXTransFileOut::SampleRateChanged()
{
    TzmDXNullCustom::SampleRateChanged();
    CheckAppending();
}

void TzmDXTransFileOut::InputsChanged() { LimitChannels(); }

void TzmDXTransFileOut::Loaded()
{
    TzmDXNullCustom::Loaded();
    LimitChannels();
}

// ---- Starting and finishing ----

void TzmDXTransFileOut::ReportLameMissing(const std::string& why)
{
    if (quiet_)
        return;
    const std::string text = LangText("CLAME_LameDllNotFound");
    // A handler set on OnzmDXError receives the report; otherwise it is shown as an error dialog.
    if (OnzmDXError)
        OnzmDXError(0, "MP3", text, why);
    else
        CurrentDialogs().ShowError(
            text, LangText("CLAME_LameDllNotFoundCaption"), EngineLanguageIndex());
}

bool TzmDXTransFileOut::StartRecording()
{
    // A non-null writer_ means a take is already running, so a second start fails.
    if (fileName_.empty() || recordChannelCount_ == 0 || writer_)
        return false;
    const int channels = recordChannelCount_;
    const int rate = zmDXSampleRate();
    std::unique_ptr<RecordingTarget> target;
    std::int64_t existingFrames = 0;
    std::int64_t frameLimit = std::numeric_limits<std::int64_t>::max();
    try {
        if (isMp3_) {
            // Nothing is touched on disk before the encoder is loaded and has taken the settings.
            std::string why;
            std::shared_ptr<const LameApi> lame = LameLoadDLL(&why);
            if (!lame) {
                ReportLameMissing(why);
                return false;
            }
            // Holding the shared_ptr keeps the loaded encoder API alive for as long as the coder
            // may use it.
            lame_ = lame;
            coder_.SetSampleRate(rate);
            if (!coder_.Open(lame, fileName_, channels, kWriteChunkFrames, why)) {
                if (!quiet_)
                    ReportFileError(OnzmDXError, kWaveErrorCreateFailed, "File",
                        WaveErrorMessage(kWaveErrorCreateFailed, fileName_) + " (" + why + ")");
                return false;
            }
            target = std::make_unique<Mp3RecordingTarget>(coder_, channels, kWriteChunkFrames);
        } else {
            TWaveFileInfo info;
            info.Format.Channels = static_cast<std::uint16_t>(channels);
            info.Format.SampleRate = static_cast<std::uint32_t>(rate);
            info.Format.BitsPerSample = wave_.Format.BitsPerSample;
            info.FrameCount = 0;
            if (!WaveCreate(fileName_, info, recordAppend_)) {
                if (!quiet_)
                    ReportWaveError(OnzmDXError, info.ErrorCode, fileName_);
                return false;
            }
            existingFrames = info.FrameCount;
            // Example: a 1,000,000-byte limit, a block align of 4 and 50,000 frames already in the
            // file give 250,000 - 50,000 = 200,000 frames left for this take.
            frameLimit = maxWaveDataBytes_ / info.Format.BlockAlign - existingFrames;
            if (frameLimit <= 0) {
                // The file is closed before refusing, so a take that has no room left leaves it as
                // it was opened.
                WaveClose(info);
                if (!quiet_)
                    ReportFileError(OnzmDXError, 0, "File", fileName_ + ": " + SizeLimitText());
                return false;
            }
            target = std::make_unique<WaveRecordingTarget>(
                std::move(info), shift8Bit_, kWriteChunkFrames);
        }
        // Computed wide: a rate from a sheet may be far beyond any sound card's.
        const int ringFrames = static_cast<int>(std::max<std::int64_t>(
            std::min<std::int64_t>(std::int64_t { rate } * kRingSeconds, kMaxRingSamples),
            zmDXSampleCountDSP() * 4));
        // Example: at 48000 Hz the ring holds 96000 frames, capped at kMaxRingSamples and never
        // fewer than four device blocks.
        auto writer = std::make_unique<RecordingWriter>(
            std::move(target), channels, ringFrames, frameLimit);
        writer->Start();
        // Assigned only after Start has returned, so a throw from it leaves writer_ null and the
        // take counted as not started.
        writer_ = std::move(writer);
    } catch (const std::exception&) {
        // A target not yet handed over is closed as it stands: a new file with its empty header,
        // a continued one unchanged.
        target.reset();
        coder_.Close();
        if (!quiet_)
            ReportFileError(OnzmDXError, 0, "File", fileName_ + ": " + LangText("CDX_OutOfMemory"));
        return false;
    }
    // The count of an appended take begins at the frames already in the file.
    takeStartFrames_ = existingFrames;
    recordedFrames_.store(existingFrames, std::memory_order_relaxed);
    return true;
}

void TzmDXTransFileOut::FinishRecording()
{
    // The flags are cleared before the wait, so any block that begins after this sees recording as
    // off.
    recordDSP_.store(false);
    recordTimer_ = false;
    // A block the audio thread is recording right now ends first; after this no producer
    // touches the writer.
    while (busy_.load())
        std::this_thread::yield();
    if (!writer_)
        return;
    // The end reason and the file's frame count are taken before the writer is destroyed, since
    // both are needed afterwards for the report and the stored count.
    const RecordingEnd ended = writer_->Ended();
    const std::uint32_t error = writer_->Stop();
    const std::int64_t frames = writer_->FileFrames();
    writer_.reset();
    recordedFrames_.store(frames, std::memory_order_relaxed);
    if (!isMp3_)
        wave_.FrameCount = static_cast<std::int32_t>(frames);
    if (quiet_)
        return;
    // At most one report: a write error comes first, then a ring overflow, then the size limit.
    if (error != 0)
        ReportWaveError(OnzmDXError, error, fileName_);
    else if (ended == RecordingEnd::Overflow)
        ReportWaveError(OnzmDXError, kWaveErrorOverload, fileName_);
    else if (ended == RecordingEnd::LimitReached)
        ReportFileError(OnzmDXError, 0, "File", fileName_ + ": " + SizeLimitText());
}

void TzmDXTransFileOut::FinishEndedRecording()
{
    if (writer_ && writer_->Ended() != RecordingEnd::None)
        FinishRecording();
}

// ---- Recording blocks ----

void TzmDXTransFileOut::RecordBlock(int count, bool toggle, bool waitForRoom) noexcept
{
    // Precondition: writer_ is set and busy_ is held by the caller. Each writer channel gets its
    // input's block, or null where no input is connected.
    RecordingWriter& writer = *writer_;
    const std::int32_t** blocks = writer.BlockTable();
    const int inputs = InputCount();
    const int channels = writer.Channels();
    for (int c = 0; c < channels; ++c) {
        TzmDXTrans* input = c < inputs ? Input(c) : nullptr;
        blocks[c] = input ? input->GetOutput(count, toggle) : nullptr;
    }
    // Inputs beyond the recorded channels are still pulled, so every input advances on this
    // toggle.
    PullInputs(channels, count, toggle);
    writer.Push(count, waitForRoom);
    recordedFrames_.store(takeStartFrames_ + writer.Produced(), std::memory_order_relaxed);
}

void TzmDXTransFileOut::PullInputs(int first, int count, bool toggle) noexcept
{
    for (int c = first; c < InputCount(); ++c)
        if (TzmDXTrans* input = Input(c))
            input->GetOutput(count, toggle);
}

const std::int32_t* TzmDXTransFileOut::GetOutput(int count, bool toggle)
{
    // A toggle equal to the last one means this cycle was already handled. The recorder has no
    // output of its own, so every path returns null.
    if (toggle == LastToggle())
        return nullptr;
    SetLastToggle(toggle);
    // A relaxed load is enough for the common case of not recording; the exact check happens after
    // busy_ is set.
    if (!recordDSP_.load(std::memory_order_relaxed)) {
        PullInputs(0, count, toggle);
        return nullptr;
    }
    // Busy first, then the flag: a stop that cleared the flag either is seen here or waits for
    // this block to end.
    if (busy_.exchange(true))
        return nullptr;
    // Checked again after busy_ is set: FinishRecording clears the flag before it waits on busy_,
    // so either this block sees the flag off, or the stop waits for the block to end.
    if (recordDSP_.load())
        RecordBlock(count, toggle, false);
    else
        PullInputs(0, count, toggle);
    busy_.store(false);
    return nullptr;
}

void TzmDXTransFileOut::RecordTimerBlock()
{
    // Pulling the graph beside a running audio thread would race it: off-line blocks wait for
    // the device to stop.
    if (const TzmDXDSPCustom* device = zmDXDSP(); device && device->zmDXDSPOn())
        return;
    if (busy_.exchange(true))
        return;
    // Flipping the toggle makes every input compute a new block rather than return the previous
    // one.
    timerToggle_ = !timerToggle_;
    // waitForRoom is true here: off-line, the producer may wait for the writer to free ring space
    // instead of losing frames.
    RecordBlock(zmDXSampleCountDSP(), timerToggle_, true);
    busy_.store(false);
    if (writer_->Ended() != RecordingEnd::None)
        FinishRecording();
    else if (recordSamples_ > 0 && zmDXRecordedSamples() >= recordSamples_)
        SetzmDXRecordTimer(false);
}

void TzmDXTransFileOut::Timer1()
{
    TzmDXNullCustom::Timer1();
    FinishEndedRecording();
    // One off-line block per timer tick, and only while a timed take has a writer.
    if (recordTimer_ && writer_)
        RecordTimerBlock();
}

// ---- Sheet data ----

void TzmDXTransFileOut::SaveToStream(Stream& s)
{
    TzmDXNullCustom::SaveToStream(s);
    // Layout after the base data: the file name, one byte for the bits-per-sample index, and four
    // bytes for the record length. AddStreamSize counts the same fields.
    WriteString(s, fileName_);
    const auto bitsIndex = static_cast<std::uint8_t>(BitsToFormat(wave_.Format.BitsPerSample));
    s.Write(&bitsIndex, 1);
    WriteInt(s, recordSamples_);
}

void TzmDXTransFileOut::LoadFromStream(Stream& s, int version)
{
    TzmDXNullCustom::LoadFromStream(s, version);
    const std::string fileName = ReadString(s);
    std::uint8_t bitsIndex = 0;
    s.ReadExact(&bitsIndex, 1);
    // The index is checked before any setter runs, so a bad index throws before the file name, bit
    // depth or length are changed.
    if (bitsIndex > static_cast<std::uint8_t>(TDXBitsPerSample::bps32))
        throw StreamError("TzmDXTransFileOut " + Name() + ": bits-per-sample index "
            + std::to_string(bitsIndex) + " is not 0 .. 3");
    const std::int32_t recordSamples = ReadInt(s);
    // The file name is set first because it decides isMp3_ and may lower the channel count.
    SetzmDXFilename(fileName);
    SetzmDXBitsPerSample(static_cast<TDXBitsPerSample>(bitsIndex));
    SetzmDXRecordSamples(recordSamples);
}

void TzmDXTransFileOut::AddStreamSize(int& size)
{
    TzmDXNullCustom::AddStreamSize(size);
    StringSize(fileName_, size);
    // One byte for the bits index and four for the record length.
    size += 1 + 4;
}

} // namespace nd
