/*
 * Drives one encoder stream through the LameApi table. Open copies the settings into a new stream
 * and then creates the file; EncodeChunk feeds PCM and appends the bytes produced; Close flushes
 * and writes the tag frame at the start of the file; FreeStream releases the stream, the file and
 * the buffer. outBuffer_ is sized once in Open from maxFrames and serves every encode, flush and
 * tag call. isOpen_ and the counters are atomic so that other threads can read them.
 */
#include "soundfiles/TzmDXLameCoder.h"

#include <algorithm>

namespace nd {
namespace {

    // The encoder's own scale: 0 best and slowest, 9 worst and fastest.
    int EncoderQuality(MPEG_QUALITY quality)
    {
        // Voice uses the normal quality 5 and is narrowed by a lowpass in Open; unknown values
        // also get 5.
        switch (quality) {
        case MPEG_QUALITY::LOW_QUALITY:
            return 7;
        case MPEG_QUALITY::HIGH_QUALITY:
            return 2;
        case MPEG_QUALITY::NORMAL_QUALITY:
        case MPEG_QUALITY::VOICE_QUALITY:
        default:
            return 5;
        }
    }

    // Speech needs no more than this; the bits go to the band that carries it.
    constexpr int kVoiceLowpassHz = 12000;

    // The encoder's worst case for n frames: 1.25 n + 7200 bytes.
    std::size_t OutBufferBytes(int frames)
    {
        // Example: 1152 frames give 1152 + 288 + 7200 = 8640 bytes.
        return static_cast<std::size_t>(frames) + static_cast<std::size_t>(frames) / 4 + 7200;
    }

} // namespace

TzmDXLameCoder::~TzmDXLameCoder() { Close(); }

void TzmDXLameCoder::SetVBRQuality(std::int32_t quality)
{
    // Example: 12 becomes 9, and -1 becomes 0.
    vbrQuality_ = std::clamp(quality, 0, kMaxVbrQuality);
}

bool TzmDXLameCoder::Open(std::shared_ptr<const LameApi> api, const std::string& fileName,
    int channels, int maxFrames, std::string& why)
{
    // An open stream is finished and its file closed before a new one starts.
    Close();
    if (!api || channels < 1 || channels > 2 || maxFrames < 1) {
        why = "the MP3 encoder takes 1 or 2 channels";
        return false;
    }
    // Kept so that FreeStream closes the stream through the same table; the shared pointer keeps
    // the table alive.
    api_ = std::move(api);
    const LameApi& lame = *api_;
    version_.Fill(lame);
    stream_ = lame.init();
    if (!stream_) {
        why = "the MP3 encoder cannot start a stream";
        FreeStream();
        return false;
    }
    lame.setInSamplerate(stream_, sampleRate_);
    lame.setNumChannels(stream_, channels);
    lame.setMode(stream_, channels == 1 ? MONO : JOINT_STEREO);
    lame.setQuality(stream_, EncoderQuality(quality_));
    if (quality_ == MPEG_QUALITY::VOICE_QUALITY)
        lame.setLowpassFreq(stream_, kVoiceLowpassHz);
    if (enableVbr_) {
        lame.setVbr(stream_, vbr_default);
        lame.setVbrQ(stream_, vbrQuality_);
        // bitrate_ is the lowest rate in VBR mode.
        lame.setVbrMinBitrate(stream_, static_cast<int>(bitrate_));
        lame.setVbrMaxBitrate(stream_, static_cast<int>(maxBitrate_));
    } else {
        lame.setVbr(stream_, vbr_off);
        lame.setBrate(stream_, static_cast<int>(bitrate_));
    }
    lame.setExtension(stream_, private_);
    lame.setErrorProtection(stream_, crc_);
    lame.setCopyright(stream_, copyright_);
    lame.setOriginal(stream_, original_);
    // Taken now, so Close writes the tag only if this stream reserved room for it, even if the
    // setting changes meanwhile.
    streamWritesVbrHeader_ = writeVbrHeader_;
    lame.setWriteVbrTag(stream_, streamWritesVbrHeader_);
    lame.setWriteId3TagAutomatic(stream_, 0);
    // The file is not created before this point, so a refusal leaves an existing file untouched.
    if (lame.initParams(stream_) < 0) {
        why = "the MP3 encoder refuses the settings (" + std::to_string(sampleRate_) + " Hz, "
            + std::to_string(channels) + " channels, " + std::to_string(bitrate_) + " kbit/s)";
        FreeStream();
        return false;
    }
    try {
        // An allocation or create failure becomes why, and the stream is freed.
        outBuffer_.assign(OutBufferBytes(maxFrames), 0);
        outFile_ = std::make_unique<FileStream>(
            fileName, FileStream::Mode::Create, FileStream::Lock::Exclusive);
    } catch (const std::exception& e) {
        why = e.what();
        FreeStream();
        return false;
    }
    // The counters are reset before the release store, so a reader that sees IsOpen true also sees
    // them at zero.
    encodedFrames_.store(0, std::memory_order_relaxed);
    encodedBytes_.store(0, std::memory_order_relaxed);
    isOpen_.store(true, std::memory_order_release);
    return true;
}

void TzmDXLameCoder::EncodeChunk(const std::int16_t* left, const std::int16_t* right, int frames)
{
    if (!IsOpen() || frames <= 0)
        return;
    const LameApi& lame = *api_;
    // Mono passes left twice, so the encoder never gets a null second channel.
    int produced = lame.encodeBuffer(stream_, left, right ? right : left, frames, outBuffer_.data(),
        static_cast<int>(outBuffer_.size()));
    // A negative count is the encoder's error; nothing is written and the counters stay.
    if (produced < 0)
        throw StreamError("the MP3 encoder failed (" + std::to_string(produced) + ")");
    outFile_->Write(outBuffer_.data(), static_cast<std::size_t>(produced));
    encodedFrames_.fetch_add(frames, std::memory_order_relaxed);
    encodedBytes_.fetch_add(produced, std::memory_order_relaxed);
}

bool TzmDXLameCoder::Close()
{
    if (!IsOpen()) {
        FreeStream();
        return true;
    }
    // Cleared first, so EncodeChunk ignores calls made during the flush.
    isOpen_.store(false, std::memory_order_release);
    const LameApi& lame = *api_;
    bool ok = true;
    try {
        const int flushed
            = lame.encodeFlush(stream_, outBuffer_.data(), static_cast<int>(outBuffer_.size()));
        if (flushed > 0) {
            outFile_->Write(outBuffer_.data(), static_cast<std::size_t>(flushed));
            encodedBytes_.fetch_add(flushed, std::memory_order_relaxed);
        }
        if (streamWritesVbrHeader_) {
            // The encoder kept room for this frame at the start of the stream.
            const std::size_t tag
                = lame.getLametagFrame(stream_, outBuffer_.data(), outBuffer_.size());
            if (tag > 0 && tag <= outBuffer_.size()) {
                // Overwrites the placeholder frame at the start of the file; the file is closed
                // right after.
                outFile_->Seek(0);
                outFile_->Write(outBuffer_.data(), tag);
            }
        }
    } catch (const std::exception&) {
        // Failed final writes answer false, but the stream is still freed.
        ok = false;
    }
    FreeStream();
    return ok;
}

void TzmDXLameCoder::FreeStream()
{
    // After a failed Open the stream may be null or the table missing.
    if (stream_ && api_)
        api_->close(stream_);
    stream_ = nullptr;
    outFile_.reset();
    outBuffer_.clear();
    // Frees the buffer's memory until the next Open.
    outBuffer_.shrink_to_fit();
}

} // namespace nd
