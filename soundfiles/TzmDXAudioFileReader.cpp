#include "soundfiles/TzmDXAudioFileReader.h"

#include "soundfiles/FfmpegHandles.h"
#include "support/RegularFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace nd {
namespace {

    // Our own code for a file that ends before the length its header states.
    constexpr std::int32_t kErrorShorterThanStated = FFERRTAG('S', 'H', 'R', 'T');

    std::string ErrorText(std::int32_t code)
    {
        switch (code) {
        case AVERROR_STREAM_NOT_FOUND:
            return "The file holds no audio track.";
        case AVERROR_DECODER_NOT_FOUND:
            return "No decoder for the audio format of the file.";
        case kErrorShorterThanStated:
            return "The file ends before the length its header states.";
        default:
            break;
        }
        char text[AV_ERROR_MAX_STRING_SIZE] {};
        if (av_strerror(code, text, sizeof text) < 0)
            return "Unrecognized error value.";
        return text;
    }

    [[noreturn]] void Raise(std::int32_t code) { throw EAudioReadError(code, ErrorText(code)); }

    int Check(int result)
    {
        if (result < 0)
            Raise(result);
        return result;
    }

    // Diagnostics reach the caller through EAudioReadError; the library's own log would only
    // repeat them on stderr.
    void QuietLibraryLog()
    {
        static std::once_flag once;
        std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
    }

    constexpr std::int64_t kBytesPerSample = 2;

    // Codecs whose first frame after a container seek carries the stamp of its first sample, so
    // that a seek lands exactly. Others (Vorbis and Opus in Ogg shift their stamps after a seek,
    // WMA stamps milliseconds) are sought by decoding from the start, which is exact too but
    // costs time in proportion to the position.
    bool StampsSurviveSeeking(AVCodecID id)
    {
        if (av_get_exact_bits_per_sample(id) > 0) // uncompressed PCM
            return true;
        switch (id) {
        case AV_CODEC_ID_FLAC:
        case AV_CODEC_ID_MP3:
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_AAC:
        case AV_CODEC_ID_ALAC:
            return true;
        default:
            return false;
        }
    }

} // namespace

struct TzmDXAudioFileReader::Decoder {
    std::unique_ptr<AVFormatContext, FormatCloser> container;
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    std::unique_ptr<SwrContext, ResamplerFreer> converter;
    std::unique_ptr<AVPacket, PacketFreer> packet { av_packet_alloc() };
    std::unique_ptr<AVFrame, FrameFreer> frame { av_frame_alloc() };
    AVStream* stream = nullptr;
    int sampleRate = 0;
    int channels = 0;
    // The sample format and channel layout the converter was made for.
    int converterFormat = -1;
    AVChannelLayout converterLayout {};
    // The time stamp of the first frame decoded from the start: frame 0.
    std::int64_t firstPts = AV_NOPTS_VALUE;
    // The container can seek by time stamp and the decoder's stamps name single frames
    // consistently after a seek; otherwise a seek counts frames from the start.
    bool seekByStamps = false;
    // Frames decoded before a sought frame so that a lossy decoder has settled by then.
    std::int64_t preroll = 0;
    // Length is the frame count the container states rather than one counted by decoding.
    bool lengthStated = false;

    // The decoded frames not yet delivered: interleaved 16-bit, starting at frame pendingStart.
    std::vector<std::int16_t> pending;
    std::int64_t pendingStart = 0;
    std::int64_t pendingFrames = 0;
    std::int64_t pendingUsed = 0;

    ~Decoder() { av_channel_layout_uninit(&converterLayout); }

    // Decodes the next frame of the audio track into `frame`; false at the end of the track.
    bool DecodeNext()
    {
        for (;;) {
            int result = avcodec_receive_frame(codec.get(), frame.get());
            if (result == 0)
                return true;
            if (result == AVERROR_EOF)
                return false;
            if (result != AVERROR(EAGAIN))
                Raise(result);
            result = av_read_frame(container.get(), packet.get());
            if (result == AVERROR_EOF) {
                Check(avcodec_send_packet(codec.get(), nullptr));
                continue;
            }
            Check(result);
            if (packet->stream_index == stream->index)
                result = avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
            Check(result);
        }
    }

    // The file's position of the decoded frame's first sample, from its time stamp.
    std::int64_t StampedPosition() const
    {
        std::int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE || firstPts == AV_NOPTS_VALUE)
            return -1;
        return av_rescale_q(pts - firstPts, stream->time_base, AVRational { 1, sampleRate });
    }

    void PrepareConverter()
    {
        const AVFrame& f = *frame;
        if (f.sample_rate != sampleRate || f.ch_layout.nb_channels != channels)
            Raise(AVERROR_INPUT_CHANGED);
        if (converter && f.format == converterFormat
            && av_channel_layout_compare(&f.ch_layout, &converterLayout) == 0)
            return;
        av_channel_layout_uninit(&converterLayout);
        Check(av_channel_layout_copy(&converterLayout, &f.ch_layout));
        // Same layout and rate on both sides: the converter only changes the sample format and
        // interleaves, so it holds nothing back between calls.
        AVChannelLayout layout {};
        if (converterLayout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, channels);
        else
            Check(av_channel_layout_copy(&layout, &converterLayout));
        SwrContext* made = nullptr;
        int result = swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_S16, sampleRate, &layout,
            static_cast<AVSampleFormat>(f.format), sampleRate, 0, nullptr);
        av_channel_layout_uninit(&layout);
        converter.reset(made);
        converterFormat = -1;
        Check(result);
        Check(swr_init(converter.get()));
        converterFormat = f.format;
    }

    // Converts the decoded frame into `pending`, which then starts at the given position.
    void Convert(std::int64_t position)
    {
        PrepareConverter();
        pending.resize(static_cast<std::size_t>(frame->nb_samples) * channels);
        auto* out = reinterpret_cast<std::uint8_t*>(pending.data());
        int converted = Check(swr_convert(converter.get(), &out, frame->nb_samples,
            const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples));
        pendingStart = position;
        pendingFrames = converted;
        pendingUsed = 0;
    }

    void Flush()
    {
        avcodec_flush_buffers(codec.get());
        pendingStart = 0;
        pendingFrames = 0;
        pendingUsed = 0;
    }

    // Moves the container so that the next decoded frame starts at or before the time stamp.
    void SeekContainer(std::int64_t timestamp)
    {
        Check(
            avformat_seek_file(container.get(), stream->index, INT64_MIN, timestamp, timestamp, 0));
        Flush();
    }

    // Back to frame 0: the next frame decoded is the first of the file.
    void Rewind()
    {
        std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        SeekContainer(start);
    }

    // Decodes the first frame of the file into `pending`.
    void LandAtStart()
    {
        Rewind();
        if (!DecodeNext())
            Raise(AVERROR_INVALIDDATA);
        Convert(0);
    }

    // Lets the container seek to a little before the frame and decodes on to it, placing every
    // frame by its time stamp. Lossy decoders need sound before the wanted frame to settle, so
    // the seek lands `preroll` frames early, and earlier still when the container lands late.
    // False when the container cannot seek there or its stamps cannot be placed; the caller then
    // counts from the start.
    bool LandByStamps(std::int64_t frame)
    {
        std::int64_t preroll = this->preroll;
        try {
            for (int attempt = 0; attempt < 3; ++attempt, preroll = preroll * 4 + sampleRate) {
                std::int64_t from = std::max<std::int64_t>(frame - preroll, 0);
                SeekContainer(
                    firstPts + av_rescale_q(from, AVRational { 1, sampleRate }, stream->time_base));
                if (!DecodeNext())
                    return false;
                std::int64_t at = StampedPosition();
                if (at < 0 || at > frame)
                    continue;
                Convert(at);
                while (pendingStart + pendingFrames <= frame) {
                    std::int64_t next = pendingStart + pendingFrames;
                    if (!DecodeNext()) {
                        pendingStart = next;
                        pendingFrames = 0;
                        return true;
                    }
                    at = StampedPosition();
                    Convert(at >= 0 ? at : next);
                }
                if (pendingStart <= frame)
                    return true;
            }
        } catch (const EAudioReadError&) {
        }
        return false;
    }

    // Decodes on from `pending` until it holds the frame and marks what lies before it as
    // delivered.
    void DiscardUpTo(std::int64_t frame)
    {
        while (pendingStart + pendingFrames <= frame) {
            std::int64_t next = pendingStart + pendingFrames;
            if (!DecodeNext()) {
                pendingStart = next;
                pendingFrames = 0;
                break;
            }
            Convert(next);
        }
        pendingUsed = std::clamp<std::int64_t>(frame - pendingStart, 0, pendingFrames);
    }
};

TzmDXAudioFileReader::TzmDXAudioFileReader(const std::string& fileName)
    : decoder_(std::make_unique<Decoder>())
    , fileName_(fileName)
{
    QuietLibraryLog();
    Decoder& d = *decoder_;
    if (!d.packet || !d.frame)
        Raise(AVERROR(ENOMEM));

    // The library would wait on a named pipe for ever.
    if (const std::string problem = RegularFileProblem(fileName); !problem.empty())
        throw EAudioReadError(AVERROR(EINVAL), problem);
    AVFormatContext* opened = nullptr;
    Check(avformat_open_input(&opened, fileName.c_str(), nullptr, nullptr));
    d.container.reset(opened);
    Check(avformat_find_stream_info(d.container.get(), nullptr));
    const AVCodec* codecType = nullptr;
    int index
        = Check(av_find_best_stream(d.container.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codecType, 0));
    d.stream = d.container->streams[index];
    // Packets of the other tracks (the video of a film) are dropped by the container.
    for (unsigned i = 0; i < d.container->nb_streams; ++i)
        if (static_cast<int>(i) != index)
            d.container->streams[i]->discard = AVDISCARD_ALL;

    d.codec.reset(avcodec_alloc_context3(codecType));
    if (!d.codec)
        Raise(AVERROR(ENOMEM));
    Check(avcodec_parameters_to_context(d.codec.get(), d.stream->codecpar));
    d.codec->pkt_timebase = d.stream->time_base;
    // One thread per reader: the file player's disk thread does the decoding.
    d.codec->thread_count = 1;
    Check(avcodec_open2(d.codec.get(), codecType, nullptr));

    // The first frame decides the delivered format: some decoders know the true rate and
    // channels only once they have decoded (a doubled rate, an upmixed stream).
    if (!d.DecodeNext())
        Raise(AVERROR_INVALIDDATA);
    d.sampleRate = d.frame->sample_rate;
    d.channels = d.frame->ch_layout.nb_channels;
    if (d.sampleRate <= 0 || d.channels <= 0 || d.channels * kBytesPerSample > 0xFFFF)
        Raise(AVERROR_INVALIDDATA);
    d.firstPts = d.frame->best_effort_timestamp;
    const AVRational base = d.stream->time_base;
    const bool frameStamps = base.num == 1 && base.den % d.sampleRate == 0;
    d.seekByStamps = frameStamps && StampsSurviveSeeking(d.stream->codecpar->codec_id);

    format_.FormatTag = kWaveFormatPcm;
    format_.Channels = static_cast<std::uint16_t>(d.channels);
    format_.SampleRate = static_cast<std::uint32_t>(d.sampleRate);
    format_.BitsPerSample = 16;
    format_.BlockAlign = static_cast<std::uint16_t>(d.channels * kBytesPerSample);
    format_.AvgBytesPerSec = format_.SampleRate * format_.BlockAlign;

    // Lossless tracks in a container that states their frame count are taken at their word.
    // Lossy codecs add encoder delay and padding, and some containers state only milliseconds or
    // an estimate from the bit rate: their length is counted by decoding the file once, so that
    // Length is exactly what Read delivers.
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(d.stream->codecpar->codec_id);
    const bool lossless = descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS);
    // Overlapping transforms need the frame before, Opus asks for its pre-roll, and an MP3 frame
    // takes up to 511 bytes from the frames before it (its bit reservoir): some twenty frames at
    // the lowest bit rates, which decode as silence when they are missing.
    if (!lossless)
        d.preroll = std::max<std::int64_t>({ d.sampleRate / 10, d.stream->codecpar->seek_preroll,
            24 * std::int64_t { d.codec->frame_size } });
    bool stated = lossless && d.stream->duration != AV_NOPTS_VALUE && d.stream->duration > 0
        && d.container->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE && frameStamps;
    d.lengthStated = stated;
    if (stated) {
        length_ = av_rescale_q(d.stream->duration, base, AVRational { 1, d.sampleRate });
        d.Convert(0);
    } else {
        std::int64_t counted = d.frame->nb_samples;
        while (d.DecodeNext())
            counted += d.frame->nb_samples;
        length_ = counted;
        d.LandAtStart();
    }
}

TzmDXAudioFileReader::~TzmDXAudioFileReader() = default;

std::uint32_t TzmDXAudioFileReader::Read(void* buffer, std::uint32_t byteCount)
{
    Decoder& d = *decoder_;
    const std::int64_t frameBytes = format_.BlockAlign;
    std::int64_t wanted = std::min<std::int64_t>(byteCount / frameBytes, length_ - position_);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t delivered = 0;
    while (delivered < wanted) {
        if (d.pendingUsed == d.pendingFrames) {
            std::int64_t next = d.pendingStart + d.pendingFrames;
            if (!d.DecodeNext()) {
                // A stated length the data falls short of is damage; a counted one cannot
                // be missed by more than the rounding of a seek's time stamps.
                if (d.lengthStated && delivered == 0)
                    Raise(kErrorShorterThanStated);
                break;
            }
            d.Convert(next);
            continue;
        }
        std::int64_t count = std::min(wanted - delivered, d.pendingFrames - d.pendingUsed);
        std::memcpy(out + delivered * frameBytes, d.pending.data() + d.pendingUsed * d.channels,
            static_cast<std::size_t>(count * frameBytes));
        d.pendingUsed += count;
        delivered += count;
        position_ += count;
    }
    // Nothing although a whole frame was asked for: the end.
    if (delivered == 0 && byteCount >= frameBytes)
        position_ = length_;
    return static_cast<std::uint32_t>(delivered * frameBytes);
}

std::int32_t TzmDXAudioFileReader::Seek(std::int64_t frame)
{
    Decoder& d = *decoder_;
    frame = std::clamp<std::int64_t>(frame, 0, length_);
    try {
        if (!(d.seekByStamps && frame > 0 && d.LandByStamps(frame)))
            d.LandAtStart();
        d.DiscardUpTo(frame);
        position_ = frame;
        return 0;
    } catch (const EAudioReadError& error) {
        return error.ErrorCode;
    }
}

} // namespace nd
