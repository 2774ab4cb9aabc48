/*
 * Records input through a highpass into a ring and runs up to kMaxGenerators generators, each of
 * which starts grains from a shared pool when its counter reaches the overlap. GUI-thread setters
 * write atomics, and trigger changes pass to the audio thread through a single request byte that
 * GetOutput consumes once per cycle. Generator slots are built on the GUI thread and handed over
 * by raising created_ with release ordering. Process glides the count and birth time, updates
 * activation, records, runs each created generator, then publishes counters for display.
 * UpdateRingSize grows the delay ring to cover the farthest sample any grain can read.
 */
#include "granular/TzmDXTransGranulCustom.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/Numbers.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXTransChannel.h"
#include "nodes/NodeProperties.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

namespace nd {
namespace {

    // Time wraps after 10000 seconds (2 pi * 10000 radians).
    constexpr double kTimeWrap = 62831.853071795864;
    // Upper bound used when clamping 64-bit counts back into int32 fields.
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

    std::int64_t TruncToInt64(double v)
    {
        // NaN fails the comparison as well, so NaN and non-positive values give 0; 3.7 gives 3.
        if (!(v > 0.0))
            return 0;
        // The cap lies below the int64 maximum, so the cast stays defined for huge values.
        return v >= 9.0e18 ? std::int64_t { 9000000000000000000 } : static_cast<std::int64_t>(v);
    }

    bool IsValidIIRMode(TDXIIRMode mode)
    {
        // The unsigned cast also sends negative raw values past iirBypass, so any value above
        // iirBypass's number is rejected.
        return static_cast<unsigned>(mode) <= static_cast<unsigned>(TDXIIRMode::iirBypass);
    }

} // namespace

const ClassInfo& TzmDXTransGranulCustom::StaticClassInfo()
{
    using N = TzmDXTransGranulCustom;
    // The function-local static builds the class info once on first use, with the base class info
    // as its parent.
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransGranulCustom", &TzmDXTransDelayCustom::StaticClassInfo());
        b.Boolean("zmDXUpDateAuto", &N::zmDXUpDateAuto, &N::SetzmDXUpDateAuto)
            .Boolean("zmDXUpDateTrigger", &N::zmDXUpDateTrigger, &N::SetzmDXUpDateTrigger)
            .String("zmDXMessageUpDateTrigger", &N::zmDXMessageUpDateTrigger,
                &N::SetzmDXMessageUpDateTrigger)
            .Double("zmDXHPFrequency", &N::zmDXHPFrequency, &N::SetzmDXHPFrequency)
            .Enumeration("zmDXIIRMode", &N::zmDXIIRMode, &N::SetzmDXIIRMode,
                { std::begin(kIIRModeNames), std::end(kIIRModeNames) });
        PublishWindowType(b);
        PublishTableProperties(b);
        PublishRingProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransGranulCustom::TzmDXTransGranulCustom(Component* owner)
    : TzmDXTransDelayCustom(owner)
    , generatorSlots_(std::make_unique<TzmDXTransGranulGenerator[]>(kMaxGenerators))
{
    SetAcceptsChannels(true);
    SetzmDXdb0Level(1023); // the windows peak at 1023: 10 fractional bits
    SetzmDXSampleCountBufferLoad(false); // the ring sizes itself from the grain parameters
    generatorSlots_[0].Reset(0);
    // Release ordering publishes slot 0's reset before any acquire load on the audio side reads
    // the count.
    created_.store(1, std::memory_order_release);
}

TzmDXTransGranulCustom::~TzmDXTransGranulCustom() = default;

void TzmDXTransGranulCustom::SetzmDXGenerators(int count)
{
    // A count of 0 or less is ignored, and a larger count is cut to kMaxGenerators.
    if (count <= 0)
        return;
    count = std::min(count, kMaxGenerators);
    if (count == zmDXGenerators())
        return;
    BeforeChange();
    // New slots are complete before the count that hands them to the audio side grows.
    const int created = created_.load(std::memory_order_relaxed);
    // created_ only grows. Lowering the count leaves the slots, and raising it again reuses them
    // unchanged; for example, going from 3 created to 5 resets slots 3 and 4 only.
    for (int i = created; i < count; ++i)
        generatorSlots_[i].Reset(i);
    if (count > created)
        created_.store(count, std::memory_order_release);
    generators_.store(count, std::memory_order_relaxed);
    AfterChange();
}

void TzmDXTransGranulCustom::SetzmDXGeneratorBirthTime(double seconds)
{
    if (std::isnan(seconds))
        return;
    // Negative times become 0, and the message goes out only when ChangeValue reports a change.
    seconds = std::max(seconds, 0.0);
    if (ChangeValue(birthTime_, seconds))
        zmDXMessagerLink().SendDouble(messageBirthTime_, seconds);
}

void TzmDXTransGranulCustom::SetzmDXAutoSyncTime(double seconds)
{
    if (std::isnan(seconds))
        return;
    // Stored without events or a message.
    autoSyncTime_.store(std::max(seconds, 0.0), std::memory_order_relaxed);
}

void TzmDXTransGranulCustom::SetzmDXUpDateAuto(bool on)
{
    // A change of the flag, in either direction, posts kTriggerOn.
    if (ChangeValue(upDateAuto_, on))
        RequestTrigger(kTriggerOn);
}

void TzmDXTransGranulCustom::SetzmDXUpDateTrigger(bool on)
{
    // The flag is not stored here: true asks for a fresh fill and false for a stop, both through
    // the request byte.
    RequestTrigger(on ? kTriggerFill : kTriggerOff);
}

void TzmDXTransGranulCustom::SetzmDXHPFrequency(TDXFrequency hz)
{
    if (std::isnan(hz))
        return;
    // Record sees the new value and redesigns its filter on the audio thread.
    hpFrequency_.store(std::max(hz, biquad::kMinFrequencyHz), std::memory_order_relaxed);
}

void TzmDXTransGranulCustom::SetzmDXIIRMode(TDXIIRMode mode)
{
    // An out-of-range mode is stored as iirBypass.
    ChangeValue(iirMode_, IsValidIIRMode(mode) ? mode : TDXIIRMode::iirBypass);
}

void TzmDXTransGranulCustom::RequestTrigger(std::uint8_t request)
{
    // The newest request wins, except that a restart of the fill is not lost to a plain "on".
    std::uint8_t old = triggerRequest_.load(std::memory_order_relaxed);
    std::uint8_t next;
    do {
        next = (request == kTriggerOn && old == kTriggerFill) ? kTriggerFill : request;
    } while (!triggerRequest_.compare_exchange_weak(old, next, std::memory_order_relaxed));
    // While stopped the new state shows at once. The request stays for the audio thread, the only
    // one that touches the fill count: "stopped" may end between this check and the next line.
    if (!Running())
        ShowRecording(next);
}

void TzmDXTransGranulCustom::ShowRecording(std::uint8_t request) noexcept
{
    // A request of 0 means none pending and leaves the flag as it is.
    if (request == kTriggerOff)
        recording_.store(false, std::memory_order_relaxed);
    else if (request != 0)
        recording_.store(true, std::memory_order_relaxed);
}

void TzmDXTransGranulCustom::ApplyTrigger(std::uint8_t request) noexcept
{
    ShowRecording(request);
    // Restarting the count makes Record fill a whole reach again before a one-shot recording
    // stops.
    if (request == kTriggerFill)
        fillCount_ = 0;
}

// Empty here, so a grain starts with the parameters already in g.Params.
void TzmDXTransGranulCustom::NewGrainParameters(TDXGrainParams&, double) { }

void TzmDXTransGranulCustom::BlockParameters(TDXGrainParams&, double) { }

void TzmDXTransGranulCustom::GlideParameters()
{
    const double count = zmDXGenerators();
    // The count glides as a double and UpdateActivation rounds it.
    if (MorphGliding(glidedCount_, 0.1, count))
        GlidePerBlock(glidedCount_, count);
    const double birthTime = zmDXGeneratorBirthTime();
    if (MorphGliding(glidedBirthTime_, 0.01, birthTime)) {
        GlidePerBlock(glidedBirthTime_, birthTime);
        // A birth time glide asks AutoSync to realign the generators.
        resync_ = true;
    }
}

void TzmDXTransGranulCustom::SyncGenerator(int i) noexcept
{
    // Generator 0 is the reference and is never moved, and slots not yet created are skipped.
    if (i <= 0 || i >= created_.load(std::memory_order_acquire))
        return;
    // In 64 bits: many generators times a long birth time overflow 32.
    const std::int64_t c = std::int64_t { generatorSlots_[i - 1].Counter }
        + std::int64_t { i } * RoundToInt(zmDXSampleRate() * glidedBirthTime_);
    TzmDXTransGranulGenerator& g = generatorSlots_[i];
    const std::int64_t overlap = g.Params.Overlap;
    g.Counter = static_cast<std::int32_t>(
        overlap > 0 ? c % overlap : std::clamp<std::int64_t>(c, 0, kInt32Max));
}

void TzmDXTransGranulCustom::SyncAllGenerators() noexcept
{
    const int created = created_.load(std::memory_order_acquire);
    // Ascending order lets each generator build on the counter its predecessor has just been
    // given.
    for (int i = 1; i < created; ++i)
        SyncGenerator(i);
}

void TzmDXTransGranulCustom::ClearGrains() noexcept
{
    const int created = created_.load(std::memory_order_acquire);
    for (int i = 0; i < created; ++i)
        pool_.Clear(generatorSlots_[i].Grains);
    grainCount_.store(0, std::memory_order_relaxed);
}

void TzmDXTransGranulCustom::UpdateRingSize(
    double maxSweep, double maxSpeed, double maxDelaySeconds, double maxLengthSeconds)
{
    const double rate = zmDXSampleRate();
    // The + 1 keeps a zero length or delay at one sample.
    const std::int64_t a = TruncToInt64(rate * maxLengthSeconds) + 1;
    const std::int64_t b = TruncToInt64(rate * maxDelaySeconds) + 1;
    const float speed = static_cast<float>(maxSpeed);
    const float sweep = static_cast<float>(maxSweep);
    float m = std::max(std::fabs(speed + sweep), std::fabs(speed));
    // A NaN or infinite speed would make the reach meaningless, so it counts as 0.
    if (!std::isfinite(m))
        m = 0.0f;
    // A grain reads for its whole life while the recording moves on: at speed s >= 0 the oldest
    // sample it needs is Length * max(1, s) + Delay behind the newest one, backwards
    // Length * (1 + |s|) + Delay; and the newest block is recorded before any grain renders.
    const std::int64_t reach
        = TruncToInt64((1.0 + m) * static_cast<double>(a) + b) + 1 + zmDXSampleCountDSP();
    reach_.store(static_cast<std::int32_t>(std::min(reach, kInt32Max)), std::memory_order_relaxed);
    if (reach <= zmDXSampleCountBuffer())
        return;
    // Growth goes in steps of four seconds; reach 17061 at 48000 Hz becomes 192000 samples, capped
    // by RingSamplesLimit.
    const std::int64_t step = 4 * static_cast<std::int64_t>(zmDXSampleRate());
    const std::int64_t length
        = std::min<std::int64_t>((reach / step + 1) * step, RingSamplesLimit(zmDXSampleRate()));
    if (length <= zmDXSampleCountBuffer())
        return;
    // The flag lets DelayBufferResized skip ParametersChanged, which would otherwise resize again
    // from inside this resize.
    resizingRing_ = true;
    SetzmDXSampleCountBuffer(static_cast<TDXSampleCount>(length));
    resizingRing_ = false;
}

const std::int32_t* TzmDXTransGranulCustom::GetOutput(int count, bool toggle)
{
    // Taken once per cycle, before the input mode decides whether the inputs are pulled.
    if (toggle != LastToggle())
        ApplyTrigger(triggerRequest_.exchange(0, std::memory_order_relaxed));
    return TzmDXTransDelayCustom::GetOutput(count, toggle);
}

int TzmDXTransGranulCustom::InputMode() const
{
    return zmDXUpDateTrigger() ? imProcess : imGenerate;
}

void TzmDXTransGranulCustom::UpdateActivation() noexcept
{
    const int created = created_.load(std::memory_order_acquire);
    // For example, a glided count of 2.6 activates three generators, never more than exist.
    const int active = std::clamp(RoundToInt(glidedCount_), 0, created);
    if (active == activeCount_)
        return;
    activeCount_ = active;
    for (int i = 0; i < created; ++i) {
        TzmDXTransGranulGenerator& g = generatorSlots_[i];
        if (i < active) {
            // A generator that becomes active is first aligned to its predecessor so its births do
            // not bunch up with the others.
            if (!g.Active)
                SyncGenerator(i);
            g.Active = true;
        } else {
            // A deactivated generator stops giving birth, but RunGenerator still renders its
            // remaining grains to their end.
            g.Active = false;
        }
    }
}

void TzmDXTransGranulCustom::Record(const std::int32_t* input, int count) noexcept
{
    const double hz = zmDXHPFrequency();
    const TDXSampleRate rate = zmDXSampleRate();
    if (hz != highPassFrequency_ || rate != highPassRate_) {
        // Redesigned here, on the thread that runs it; the states carry over.
        Design(TDXIIRMode::iirHighpass, highPass_, rate, 1.0, hz);
        highPassFrequency_ = hz;
        highPassRate_ = rate;
    }
    DelayLine& line = Line();
    const std::span<std::int32_t> ring = line.Ring();
    const int length = line.Length();
    const std::int32_t reach = Reach();
    const bool continuous = zmDXUpDateAuto();
    int w = line.WritePosition();
    for (int i = 0; i < count; ++i) {
        // The write position wraps before the write, so a position left at length after the
        // previous block is handled.
        if (w >= length)
            w = 0;
        // Once reach samples are filled, continuous recording restarts the count, while one-shot
        // recording clears the flag.
        if (fillCount_ >= reach) {
            if (continuous)
                fillCount_ = 0;
            else
                recording_.store(false, std::memory_order_relaxed); // the block is still recorded
        } else {
            ++fillCount_;
        }
        ring[static_cast<std::size_t>(w)] = Run(highPass_, input[i]);
        ++w;
    }
    line.SetWritePosition(w);
    // Called once per block, after the filter has run over every sample.
    KeepStateFinite(highPass_);
}

void TzmDXTransGranulCustom::RunGenerator(
    TzmDXTransGranulGenerator& g, TDXGrainBlock& block) noexcept
{
    if (g.Active) {
        BlockParameters(g.Params, block.Time);
        int s = 0;
        while (s < block.Count) {
            if (g.Counter < g.Params.Overlap) {
                // No birth until the counter reaches the overlap: skip there at once.
                const std::int64_t steps = std::min<std::int64_t>(
                    std::int64_t { g.Params.Overlap } - g.Counter, block.Count - s);
                g.Counter += static_cast<std::int32_t>(steps);
                s += static_cast<int>(steps);
                continue;
            }
            // The counter restarts even when the pool is full, so a dropped grain does not shift
            // later births.
            g.Counter = 0;
            NewGrainParameters(g.Params, block.Time + s * block.TimeStep);
            g.Params.Born = 1;
            g.Params.BirthIndex = s;
            g.Params.BirthPosition = static_cast<std::int32_t>(
                (std::int64_t { block.WritePos } + s) % std::max(block.RingLength, 1));
            const std::int32_t index = pool_.Append(g.Grains);
            if (index < 0) {
                droppedGrains_.fetch_add(1, std::memory_order_relaxed);
            } else {
                pool_[index].Start(g.Params);
                ++born_;
                births_.TryPush(g.Params); // a view that falls behind misses births
            }
            ++s;
        }
    }
    std::int32_t previous = -1;
    for (std::int32_t index = g.Grains.first; index >= 0;) {
        TzmDXTransGranulGrain& grain = pool_[index];
        // Next is read before rendering, because Remove unlinks the grain from the list.
        const std::int32_t next = grain.Next;
        grainSamples_ += grain.Render(block);
        if (grain.Alive)
            previous = index;
        else
            pool_.Remove(g.Grains, previous, index);
        index = next;
    }
}

void TzmDXTransGranulCustom::AutoSync(int count) noexcept
{
    const double every = zmDXAutoSyncTime();
    // Syncing needs a positive interval and more than one generator.
    if (!(every > 0.0) || !(glidedCount_ > 1.0))
        return;
    const double rate = zmDXSampleRate();
    syncCounter_ += count;
    // After a birth time glide, generators realign once a second has passed instead of waiting the
    // full interval. For example, at 48000 Hz with every = 5, that is 48000 samples rather than
    // 240000.
    if (resync_ && syncCounter_ >= rate) {
        resync_ = false;
        syncCounter_ = 0;
        SyncAllGenerators();
    } else if (syncCounter_ >= rate * every) {
        syncCounter_ = 0;
        SyncAllGenerators();
    }
}

void TzmDXTransGranulCustom::Process(const std::int32_t* input, TDXBlocks, int count)
{
    GlideParameters();
    UpdateActivation();
    ClearBuffer(count); // the node's block and every channel's

    TDXGrainBlock block;
    block.Out0 = Buffer();
    const std::vector<TzmDXTransChannel*>& channels = Channels();
    block.Out1 = channels.empty() ? nullptr : channels.front()->Buffer();
    block.Count = count;
    block.Recording = zmDXUpDateTrigger();
    DelayLine& line = Line();
    block.Ring = line.Ring();
    block.WritePos = line.WritePosition();
    block.RingLength = line.Length();
    block.Table = ActiveTable().Samples();
    block.Time = time_;
    const TDXSampleRate rate = zmDXSampleRate();
    // Time is kept in radians, so one second advances it by 2 pi.
    block.TimeStep = 2.0 * std::numbers::pi / rate;

    // Recording comes before any grain renders, so grains can read the newest block, as
    // UpdateRingSize assumes.
    if (block.Recording && input)
        Record(input, count);

    const std::size_t extras = channels.size() > 1 ? channels.size() - 1 : 0;
    const TDXIIRMode mode = zmDXIIRMode();
    const int created = created_.load(std::memory_order_acquire);
    for (int i = 0; i < created; ++i) {
        TzmDXTransGranulGenerator& g = generatorSlots_[i];
        block.OutExtra
            = extras ? channels[static_cast<std::size_t>(i) % extras + 1]->Buffer() : nullptr;
        g.Params.FilterMode = mode;
        g.Params.SampleRate = rate;
        RunGenerator(g, block);
    }

    time_ += count * block.TimeStep;
    // The wrap keeps time in a range where adding one step per sample still works with double
    // precision.
    if (time_ >= kTimeWrap)
        time_ = 0.0;
    AutoSync(count);
    // Audio-thread counters are copied into atomics once per block for the display side.
    grainCount_.store(pool_.InUse(), std::memory_order_relaxed);
    bornShown_.store(born_, std::memory_order_relaxed);
    grainSamplesShown_.store(grainSamples_, std::memory_order_relaxed);
    peakShown_.store(pool_.PeakInUse(), std::memory_order_relaxed);
    glidedCountShown_.store(glidedCount_, std::memory_order_relaxed);
}

void TzmDXTransGranulCustom::BufferResized()
{
    TzmDXTransDelayCustom::BufferResized();
    ParametersChanged();
}

void TzmDXTransGranulCustom::SampleRateChanged()
{
    TzmDXTransDelayCustom::SampleRateChanged();
    ParametersChanged();
}

void TzmDXTransGranulCustom::DSPOnChanged()
{
    TzmDXTransDelayCustom::DSPOnChanged();
    // While running, the audio thread owns the pool, so grains are cleared only when stopped.
    if (!Running())
        ClearGrains();
}

void TzmDXTransGranulCustom::DelayBufferResized()
{
    TzmDXTransDelayCustom::DelayBufferResized();
    if (!resizingRing_)
        ParametersChanged();
}

void TzmDXTransGranulCustom::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransDelayCustom::MessageReceive(sender, msg);
    if (msg.Name == messageTrigger_)
        SetzmDXUpDateTrigger(true);
    if (msg.Name == messageBirthTime_)
        SetzmDXGeneratorBirthTime(msg.DblValue);
}

void TzmDXTransGranulCustom::SaveToStream(Stream& s)
{
    TzmDXTransDelayCustom::SaveToStream(s);
    // The block is generator count (4) + window, auto and IIR mode bytes (3) + birth time (8) = 15
    // bytes.
    WriteInt(s, zmDXGenerators());
    const std::uint8_t bytes[3] = { static_cast<std::uint8_t>(zmDXWindowType()),
        static_cast<std::uint8_t>(zmDXUpDateAuto() ? 1 : 0),
        static_cast<std::uint8_t>(zmDXIIRMode()) };
    s.Write(bytes, sizeof bytes);
    WriteDouble(s, zmDXGeneratorBirthTime());
}

void TzmDXTransGranulCustom::LoadFromStream(Stream& s, int version)
{
    TzmDXTransDelayCustom::LoadFromStream(s, version);
    // Read whole before anything is applied: a short block changes nothing of this part.
    const std::int32_t generators = ReadInt(s);
    std::uint8_t bytes[3] = {};
    s.ReadExact(bytes, sizeof bytes);
    // Sheets up to version 6 carry no birth time, and the current one is kept.
    const double birthTime = version > 6 ? ReadDouble(s) : zmDXGeneratorBirthTime();
    SetzmDXGenerators(generators);
    // With a window file set, the stored window type is not applied.
    if (zmDXFilename().empty())
        SetzmDXWindowType(static_cast<TDXWindowingtype>(bytes[0]));
    SetzmDXUpDateAuto(bytes[1] != 0);
    SetzmDXIIRMode(static_cast<TDXIIRMode>(bytes[2]));
    SetzmDXGeneratorBirthTime(birthTime);
}

void TzmDXTransGranulCustom::AddStreamSize(int& size)
{
    TzmDXTransDelayCustom::AddStreamSize(size);
    size += 15;
}

} // namespace nd
