// TzmDXLameCoder: the MP3 settings of the recorder and the state of one encoder stream (the
// library's stream, its output buffer and the MP3 file being written).
// Thread: settings on the GUI thread (may allocate); Open on the GUI thread; between Open and
// Close the stream belongs to the one thread that encodes (the recorder's writer thread).
#pragma once

#include "soundfiles/FileStream.h"
#include "soundfiles/LameLibrary.h"
#include "soundfiles/TLameVersion.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nd {

// The quality choices of the setup dialog, in its order.
enum class MPEG_QUALITY : std::uint8_t { NORMAL_QUALITY, LOW_QUALITY, HIGH_QUALITY, VOICE_QUALITY };

inline constexpr int kMaxVbrQuality = 9;

class TzmDXLameCoder {
public:
    TzmDXLameCoder() = default;
    // Finishes an open stream.
    ~TzmDXLameCoder();
    TzmDXLameCoder(const TzmDXLameCoder&) = delete;
    TzmDXLameCoder& operator=(const TzmDXLameCoder&) = delete;

    std::int32_t SampleRate() const { return sampleRate_; }
    void SetSampleRate(std::int32_t rate) { sampleRate_ = rate; }
    // kbit/s: the constant rate, or the lowest one with a variable rate.
    std::uint32_t Bitrate() const { return bitrate_; }
    void SetBitrate(std::uint32_t kbps) { bitrate_ = kbps; }
    std::uint32_t MaxBitrate() const { return maxBitrate_; }
    void SetMaxBitrate(std::uint32_t kbps) { maxBitrate_ = kbps; }
    MPEG_QUALITY Quality() const { return quality_; }
    void SetQuality(MPEG_QUALITY quality) { quality_ = quality; }
    bool Private() const { return private_; }
    void SetPrivate(bool on) { private_ = on; }
    bool CRC() const { return crc_; }
    void SetCRC(bool on) { crc_ = on; }
    bool Copyright() const { return copyright_; }
    void SetCopyright(bool on) { copyright_ = on; }
    bool Original() const { return original_; }
    void SetOriginal(bool on) { original_ = on; }
    bool WriteVBRHeader() const { return writeVbrHeader_; }
    void SetWriteVBRHeader(bool on) { writeVbrHeader_ = on; }
    bool EnableVBR() const { return enableVbr_; }
    void SetEnableVBR(bool on) { enableVbr_ = on; }
    // 0 (best) .. 9; other values are clamped.
    std::int32_t VBRQuality() const { return vbrQuality_; }
    void SetVBRQuality(std::int32_t quality);
    TLameVersion& LameVersion() { return version_; }
    const TLameVersion& LameVersion() const { return version_; }

    // Starts an encoder stream with the settings for 1 or 2 channels at SampleRate, then creates
    // the file: an existing file is replaced only after the encoder accepted the settings.
    // maxFrames is the most frames one EncodeChunk will get. False, with why, when the encoder
    // refuses the settings or the file cannot be created; nothing stays open then.
    bool Open(std::shared_ptr<const LameApi> api, const std::string& fileName, int channels,
        int maxFrames, std::string& why);
    // Encodes frames of 16-bit PCM (right is ignored for mono) and writes what the encoder
    // produced. Throws StreamError when the file cannot take it.
    void EncodeChunk(const std::int16_t* left, const std::int16_t* right, int frames);
    // Flushes the encoder, writes the last frames and the VBR header frame, frees the stream and
    // closes the file. Answers false when the final writes failed. Nothing when not open.
    bool Close();
    bool IsOpen() const { return isOpen_.load(std::memory_order_acquire); }
    // Frames handed to the encoder in the current (or last) stream.
    std::int64_t EncodedFrames() const { return encodedFrames_.load(std::memory_order_relaxed); }
    // Bytes written to the file in the current (or last) stream.
    std::int64_t EncodedBytes() const { return encodedBytes_.load(std::memory_order_relaxed); }

private:
    void FreeStream();

    std::int32_t sampleRate_ = 44100;
    std::uint32_t bitrate_ = 128;
    std::uint32_t maxBitrate_ = 320;
    MPEG_QUALITY quality_ = MPEG_QUALITY::NORMAL_QUALITY;
    bool private_ = false;
    bool crc_ = true;
    bool copyright_ = false;
    bool original_ = false;
    bool writeVbrHeader_ = false;
    bool enableVbr_ = false;
    std::int32_t vbrQuality_ = 4;
    TLameVersion version_;

    // The encoder stream.
    std::shared_ptr<const LameApi> api_;
    lame_global_flags* stream_ = nullptr;
    bool streamWritesVbrHeader_ = false; // the setting as the stream was opened
    std::vector<unsigned char> outBuffer_;
    std::unique_ptr<FileStream> outFile_;
    std::atomic<std::int64_t> encodedFrames_ { 0 };
    std::atomic<std::int64_t> encodedBytes_ { 0 };
    std::atomic<bool> isOpen_ { false };
};

} // namespace nd
