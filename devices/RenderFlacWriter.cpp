/*
 * Writes a FLAC file through FFmpeg. The constructor sets up the container, a 16-bit interleaved
 * encoder and its stream, opens the file and writes the header; any failure throws, and the partly
 * built Encoder frees what was made. Append clips the samples to 16 bits into pending_ and sends
 * every full encoder frame, writing each finished packet at once. Finish sends the remainder as a
 * short frame, drains the encoder, writes the trailer and closes the file; the destructor runs it
 * if it has not run, ignoring its errors. After Close or Finish, Append and Finish throw.
 */
#include "devices/RenderFlacWriter.h"

#include "engine/SampleConversion.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace nd {
namespace {

    std::string ErrorText(int code)
    {
        // A negative result from av_strerror means the code has no text, so the number itself is
        // reported.
        char text[AV_ERROR_MAX_STRING_SIZE] {};
        if (av_strerror(code, text, sizeof text) < 0)
            return "unknown encoder error " + std::to_string(code);
        return text;
    }

} // namespace

// Owns the FFmpeg objects of one file; headerWritten is true only from a written header until
// Finish starts.
struct RenderFlacWriter::Encoder {
    AVFormatContext* container = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;

    ~Encoder()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (container) {
            // The file is closed before the context that holds it is freed.
            avio_closep(&container->pb);
            avformat_free_context(container);
        }
    }
};

RenderFlacWriter::RenderFlacWriter(const std::string& path, int channels, std::uint32_t rate)
    : path_(path)
    , channels_(channels)
    , encoder_(std::make_unique<Encoder>())
{
    // Turns a negative FFmpeg result into an exception naming the path and the failing step.
    auto check = [this](int result, const char* step) {
        if (result < 0)
            throw std::runtime_error(path_ + ": " + step + ": " + ErrorText(result));
    };
    if (channels < 1 || channels > kFlacMaxChannels)
        throw std::runtime_error(path + ": FLAC holds 1 to 8 channels");
    Encoder& e = *encoder_;
    check(avformat_alloc_output_context2(&e.container, nullptr, "flac", path.c_str()),
        "cannot start a FLAC file");
    const AVCodec* flac = avcodec_find_encoder(AV_CODEC_ID_FLAC);
    if (!flac)
        throw std::runtime_error(path + ": this FFmpeg has no FLAC encoder");
    e.stream = avformat_new_stream(e.container, nullptr);
    e.codec = avcodec_alloc_context3(flac);
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.stream || !e.codec || !e.frame || !e.packet)
        throw std::bad_alloc();
    // Interleaved signed 16-bit matches pending_, so a frame's samples go into data[0] with one
    // copy.
    e.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    e.codec->sample_rate = static_cast<int>(rate);
    av_channel_layout_default(&e.codec->ch_layout, channels);
    // A time base of 1/rate makes timestamps count frames.
    e.codec->time_base = AVRational { 1, static_cast<int>(rate) };
    // Some containers want codec headers in the stream parameters rather than in packets.
    if (e.container->oformat->flags & AVFMT_GLOBALHEADER)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(e.codec, flac, nullptr), "the FLAC encoder refuses the format");
    check(
        avcodec_parameters_from_context(e.stream->codecpar, e.codec), "cannot describe the stream");
    e.stream->time_base = e.codec->time_base;
    check(avio_open(&e.container->pb, path.c_str(), AVIO_FLAG_WRITE), "cannot create the file");
    check(avformat_write_header(e.container, nullptr), "cannot write the header");
    // Set only after every step succeeded; Append and Finish refuse to run without it.
    e.headerWritten = true;
}

RenderFlacWriter::~RenderFlacWriter()
{
    try {
        // A writer that failed, closed or already finished skips Finish.
        if (encoder_ && encoder_->headerWritten)
            Finish();
    } catch (const std::exception&) {
        // The file keeps what was written before the failure.
    }
    Close();
}

std::int64_t RenderFlacWriter::MaxFrames() const
{
    // 2^36 - 1 = 68719476735 frames.
    return (std::int64_t { 1 } << 36) - 1; // the stream's 36-bit sample count
}

void RenderFlacWriter::Append(std::span<const std::int32_t> interleaved)
{
    if (!encoder_ || !encoder_->headerWritten)
        throw std::runtime_error(path_ + ": the file is closed");
    const std::size_t first = pending_.size();
    // The new samples are clipped behind any remainder smaller than a frame left by the last call.
    pending_.resize(first + interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pending_.begin() + first,
        [](std::int32_t s) { return ClipTo16Bit(s); });
    EncodePending(false);
}

void RenderFlacWriter::Finish()
{
    if (!encoder_ || !encoder_->headerWritten)
        throw std::runtime_error(path_ + ": the file is closed");
    Encoder& e = *encoder_;
    // Cleared before any work, so the destructor never repeats a Finish that threw.
    e.headerWritten = false; // a failure below must not be retried by the destructor
    EncodePending(true);
    // A null frame puts the encoder into draining, so DrainPackets gets every packet it still
    // holds.
    if (const int sent = avcodec_send_frame(e.codec, nullptr); sent < 0)
        throw std::runtime_error(path_ + ": " + ErrorText(sent));
    DrainPackets();
    // The trailer rewrites the stream header with the sample count and checksum.
    const int written = av_write_trailer(e.container);
    // Both results are kept so the file is closed and the encoder freed before an error is thrown.
    const int closed = avio_closep(&e.container->pb);
    Close();
    if (written < 0 || closed < 0)
        throw std::runtime_error(path_ + ": " + ErrorText(written < 0 ? written : closed));
}

void RenderFlacWriter::EncodePending(bool flush)
{
    Encoder& e = *encoder_;
    // Samples per encoder frame over all channels; e.g. a frame_size of 1152 with 2 channels gives
    // 2304.
    const std::size_t frameSamples = static_cast<std::size_t>(e.codec->frame_size) * channels_;
    std::size_t used = 0;
    // Full frames are always sent; only when flushing does a final shorter frame carry the rest.
    while (pending_.size() - used >= frameSamples || (flush && used < pending_.size())) {
        const std::size_t samples = std::min(frameSamples, pending_.size() - used);
        av_frame_unref(e.frame);
        e.frame->format = e.codec->sample_fmt;
        e.frame->sample_rate = e.codec->sample_rate;
        e.frame->nb_samples = static_cast<int>(samples / channels_);
        // The running frame count is the timestamp in 1/rate units.
        e.frame->pts = framesEncoded_;
        int result = av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
        if (result >= 0)
            result = av_frame_get_buffer(e.frame, 0);
        if (result >= 0) {
            std::memcpy(e.frame->data[0], pending_.data() + used, samples * sizeof(std::int16_t));
            result = avcodec_send_frame(e.codec, e.frame);
        }
        if (result < 0)
            throw std::runtime_error(path_ + ": " + ErrorText(result));
        framesEncoded_ += e.frame->nb_samples;
        used += samples;
        DrainPackets();
    }
    // A remainder smaller than one frame stays for the next Append or for Finish.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

void RenderFlacWriter::DrainPackets()
{
    Encoder& e = *encoder_;
    for (;;) {
        const int received = avcodec_receive_packet(e.codec, e.packet);
        // EAGAIN means the encoder needs more input, EOF that draining is over; both end the loop
        // normally.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        if (received < 0)
            throw std::runtime_error(path_ + ": " + ErrorText(received));
        // Writing the header may change the stream's time base, so timestamps are rescaled from
        // the codec's.
        av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
        e.packet->stream_index = e.stream->index;
        const int written = av_interleaved_write_frame(e.container, e.packet);
        if (written < 0)
            throw std::runtime_error(path_ + ": " + ErrorText(written));
    }
}

// Drops every FFmpeg object; later Append and Finish calls find no encoder and throw.
void RenderFlacWriter::Close() noexcept { encoder_.reset(); }

} // namespace nd
