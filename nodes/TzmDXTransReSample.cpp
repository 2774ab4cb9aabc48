/*
 * Resampling node that reads its single input at a ratio of zmDXReSample. The ratio is scaled by
 * the rate of a linked file-in node when one is linked and its rate is known. The input rate and
 * the ratio follow each other: normally the input rate is derived from the ratio, but with
 * zmDXSampleRateInputFixed the ratio is derived from the fixed rate. GetOutput passes the input
 * through while the glided ratio sits at exactly 1. Otherwise Process has reader_ pull input
 * blocks at its own pace, gliding the ratio every 64 samples.
 */
#include "nodes/TzmDXTransReSample.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/Numbers.h"
#include "engine/StreamPrimitives.h"
#include "nodes/MorphProperties.h"
#include "soundfiles/TzmDXTransFileIn.h"

#include <algorithm>
#include <cmath>

namespace nd {

const ClassInfo& TzmDXTransReSample::StaticClassInfo()
{
    using N = TzmDXTransReSample;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransReSample", &TzmDXTransInput::StaticClassInfo());
        b.Double("zmDXReSample", &N::zmDXReSample, &N::SetzmDXReSample)
            .Integer("zmDXSampleRateInput", &N::zmDXSampleRateInput, &N::SetzmDXSampleRateInput)
            .Boolean("zmDXSampleRateInputFixed", &N::zmDXSampleRateInputFixed,
                &N::SetzmDXSampleRateInputFixed)
            .Property("zmDXTransFileIn", PropertyKind::ComponentRef, &N::zmDXTransFileInName,
                &N::SetzmDXTransFileInName)
            .String("zmDXMessageReSample", &N::zmDXMessageReSample, &N::SetzmDXMessageReSample);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransReSample::TzmDXTransReSample(Component* owner)
    : TzmDXTransInput(owner)
{
    SetMaxInputs(1);
    // Derives the initial input rate from the default ratio and rate.
    RememberInputRate();
}

TzmDXTransReSample::~TzmDXTransReSample()
{
    if (fileIn_)
        fileIn_->RemoveRateFollower(*this);
}

void TzmDXTransReSample::SetzmDXReSample(double ratio)
{
    if (std::isnan(ratio))
        return;
    // With the input rate fixed, the argument is ignored: a fixed 22050 Hz at an output of 44100
    // Hz gives 0.5.
    if (inputRateFixed_)
        ratio = static_cast<double>(inputRate_.load(std::memory_order_relaxed)) / zmDXSampleRate();
    ratio = std::clamp(ratio, kMinRatio, kMaxRatio);
    if (ChangeValue(ratio_, ratio))
        zmDXMessagerLink().SendDouble(messageReSample_, ratio);
    // Called even when the ratio is unchanged; it changes nothing while the rate is fixed.
    RememberInputRate();
}

TDXSampleRate TzmDXTransReSample::zmDXSampleRateInput() const
{
    return inputRate_.load(std::memory_order_relaxed);
}

void TzmDXTransReSample::SetzmDXSampleRateInput(TDXSampleRate rate)
{
    rate = ClampSampleRate(rate);
    inputRate_.store(rate, std::memory_order_relaxed);
    // If the ratio is clamped and the rate is not fixed, RememberInputRate rewrites the stored
    // rate from the clamped ratio.
    SetzmDXReSample(static_cast<double>(rate) / zmDXSampleRate());
}

void TzmDXTransReSample::SetzmDXSampleRateInputFixed(bool fixed)
{
    // Turning the fix off re-derives the rate from the ratio; turning it on keeps the current
    // rate.
    if (ChangeValue(inputRateFixed_, fixed))
        RememberInputRate();
}

void TzmDXTransReSample::RememberInputRate()
{
    // At least 1 Hz: a ratio of 0.5 at 44100 Hz gives 22050.
    if (!inputRateFixed_)
        inputRate_.store(
            std::max(1, RoundToInt(zmDXSampleRate() * zmDXReSample())), std::memory_order_relaxed);
}

void TzmDXTransReSample::SetzmDXTransFileIn(TzmDXTransFileIn* fileIn)
{
    // Relinking the same node changes nothing, but the rate is still refreshed.
    if (fileIn != fileIn_) {
        BeforeChange();
        if (fileIn_)
            fileIn_->RemoveRateFollower(*this);
        fileIn_ = fileIn;
        if (fileIn)
            fileIn->AddRateFollower(*this);
        // Kept apart from fileIn_ so Notification can match the component on removal.
        fileInComponent_ = fileIn;
        if (fileIn)
            FreeNotification(fileIn);
        AfterChange();
    }
    RefreshFileRate();
}

std::string TzmDXTransReSample::zmDXTransFileInName() const
{
    return fileIn_ ? fileIn_->Name() : pendingFileInName_;
}

void TzmDXTransReSample::SetzmDXTransFileInName(const std::string& name)
{
    // During a load the named node may not exist yet, so the name waits for Loaded.
    if (IsLoading()) {
        pendingFileInName_ = name;
        return;
    }
    pendingFileInName_.clear();
    // An empty name, no owner or a node of another class gives null, which unlinks.
    Component* c = Owner() && !name.empty() ? Owner()->FindComponent(name) : nullptr;
    SetzmDXTransFileIn(As<TzmDXTransFileIn>(c));
}

void TzmDXTransReSample::SetzmDXMessageReSample(const std::string& name)
{
    ChangeValue(messageReSample_, ShortString(name));
}

void TzmDXTransReSample::RefreshFileRate()
{
    // Without a link the rate is 0, so TargetRatio uses the plain ratio.
    FileRateChanged(fileIn_ ? fileIn_->NewestFileRate() : 0);
}

void TzmDXTransReSample::FileRateChanged(std::int32_t rate)
{
    fileRate_.store(rate, std::memory_order_relaxed);
}

double TzmDXTransReSample::TargetRatio() const noexcept
{
    const std::int32_t fileRate = LinkedFileRate();
    const double ratio = zmDXReSample();
    // A file at 22050 Hz with a ratio of 1 at 44100 Hz gives 0.5.
    return fileRate > 0 ? fileRate * ratio / zmDXSampleRate() : ratio;
}

const std::int32_t* TzmDXTransReSample::GetOutput(int count, bool toggle)
{
    if (toggle == LastToggle())
        return Current();
    double glided = glidedRatio_.load(std::memory_order_relaxed);
    const bool gliding = MorphGliding(glided, 0.01, TargetRatio());
    // Stored even when bypassing, so the glide advances each cycle.
    glidedRatio_.store(glided, std::memory_order_relaxed);
    // An exact 1 with no glide hands the input straight through.
    if (!gliding && glided == 1.0)
        return TzmDXTransInput::GetOutput(count, toggle); // bypass
    SetLastToggle(toggle);
    // With a null input, Process pulls the input itself.
    ProcessBlock(nullptr, {}, count);
    SetSilent(false);
    SetCurrent(Buffer());
    SetzmDXOutputReady(true);
    return Buffer();
}

void TzmDXTransReSample::Process(const std::int32_t*, TDXBlocks, int count)
{
    TzmDXTrans* input = InputCount() > 0 ? Input(0) : nullptr;
    // With no input the previous buffer content is delivered again.
    if (!input)
        return; // the buffer as it is
    const double target = TargetRatio();
    double glided = glidedRatio_.load(std::memory_order_relaxed);
    const bool gliding = MorphGliding(glided, 0.01, target);
    const int size = zmDXSampleCountDSP();
    // Bounded by what the input holds now: it may have fallen back to a smaller buffer.
    const int inputSize = input->AllocatedSamples();
    // An input holding 256 samples with a DSP size of 512 gives blocks of 256.
    const int blockLength = inputSize > 0 ? std::min(size, inputSize) : size;
    auto pull = [this, input, size] {
        // Each pull flips the parity, so the input computes a fresh block on every call, not the
        // one cached for the last toggle.
        pullToggle_ = !pullToggle_;
        return input->GetOutput(size, pullToggle_);
    };
    // A replaced input buffer gives the reader the new block at once.
    if (input->TakeBufferChanged())
        reader_.block = pull();
    reader_.ratio = glided;
    reader_.Process({ Buffer(), static_cast<std::size_t>(count) }, blockLength, pull,
        [this, gliding, target](double& ratio) {
            if (gliding)
                GlideEvery64(ratio, target);
        });
    // The reader's ratio, after its glide steps, is kept for the next block.
    glidedRatio_.store(reader_.ratio, std::memory_order_relaxed);
}

void TzmDXTransReSample::CopySampleRateTo(TzmDXTrans& target)
{
    // Upstream runs at the input rate, not at this node's output rate.
    target.SetzmDXSampleRate(zmDXSampleRateInput());
}

void TzmDXTransReSample::SampleRateChanged()
{
    // A fixed rate keeps the rate and re-derives the ratio; otherwise the rate follows the ratio.
    // The base is told afterwards.
    if (inputRateFixed_)
        SetzmDXReSample(zmDXReSample()); // follows the output rate
    else
        RememberInputRate();
    TzmDXTransInput::SampleRateChanged();
}

void TzmDXTransReSample::MorphStop()
{
    TzmDXTransInput::MorphStop();
    if (MorphCoefSample() <= 0.0)
        return; // without a glide time the ratio is at its target already
    RefreshFileRate();
    const std::int32_t fileRate = LinkedFileRate();
    const double glided = GlidedRatio();
    // Inverts TargetRatio: a glided 0.5 with a 22050 Hz file at 44100 Hz gives a setting of 1.
    SetzmDXReSample(fileRate > 0 ? glided / fileRate * zmDXSampleRate() : glided);
}

void TzmDXTransReSample::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    if (msg.Name == messageReSample_)
        SetzmDXReSample(msg.DblValue);
}

void TzmDXTransReSample::Loaded()
{
    TzmDXTransInput::Loaded();
    if (!pendingFileInName_.empty())
        SetzmDXTransFileInName(std::string(pendingFileInName_));
}

void TzmDXTransReSample::Notification(Component* component, Operation operation)
{
    TzmDXTransInput::Notification(component, operation);
    // Dropping the link and its rate makes TargetRatio fall back to the plain ratio.
    if (operation == Operation::Remove && component == fileInComponent_) {
        fileIn_ = nullptr;
        fileInComponent_ = nullptr;
        fileRate_.store(0, std::memory_order_relaxed);
    }
}

void TzmDXTransReSample::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    WriteDouble(s, zmDXReSample());
}

void TzmDXTransReSample::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    // Goes through the setter, so the value is clamped and, with a fixed rate, replaced by the
    // derived ratio.
    SetzmDXReSample(ReadDouble(s));
}

void TzmDXTransReSample::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    // One double, the ratio.
    size += 8;
}

} // namespace nd
