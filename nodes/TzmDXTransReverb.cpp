/*
 * Turns one input into a wet reverb through a ReverbKernel. Room size and damping are stored on
 * the GUI thread. Process glides the room once per block and rebuilds the coefficients only when
 * the glided room or the damping differ from what they were last made for. Longer lines come as a
 * whole new kernel, built off the audio thread and offered through handover_ under kResizeFlag.
 * GetOutput applies pending changes first, so ApplyChanges swaps the kernel in at the start of a
 * cycle, and Timer1 reclaims the kernels handed back.
 */
#include "nodes/TzmDXTransReverb.h"

#include "engine/EngineLimits.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/StreamPrimitives.h"
#include "nodes/MorphProperties.h"

#include <algorithm>
#include <new>

namespace nd {
namespace {

    // Both comparisons are false for a value that is no number, so NaN is rejected along with
    // values outside 0 .. 1.
    bool IsUnitValue(double value) { return value >= 0.0 && value <= 1.0; }

} // namespace

const ClassInfo& TzmDXTransReverb::StaticClassInfo()
{
    using N = TzmDXTransReverb;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransReverb", &TzmDXTransInput::StaticClassInfo());
        b.Double("zmDXRoomsize", &N::zmDXRoomsize, &N::SetzmDXRoomsize)
            .Double("zmDXDamp", &N::zmDXDamp, &N::SetzmDXDamp)
            .Integer("zmDXBufferincrease", &N::zmDXBufferincrease, &N::SetzmDXBufferincrease)
            .String("zmDXRoomSizeMessage", &N::zmDXRoomSizeMessage, &N::SetzmDXRoomSizeMessage)
            .String("zmDXDampMessage", &N::zmDXDampMessage, &N::SetzmDXDampMessage);
        AddMorphProperties(b);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransReverb::TzmDXTransReverb(Component* owner)
    : TzmDXTransInput(owner)
    , kernel_(std::make_unique<ReverbKernel>())
{
    SetMaxInputs(1);
    if (!kernel_->Allocate(0)) // a few kilobytes; without them nothing would run anyway
        throw std::bad_alloc();
    // The coefficients match the starting appliedRoom_ and appliedDamp_, so Process rebuilds them
    // only once room or damping move away from 0.5 and 0.0.
    kernel_->SetCoefficients(appliedRoom_, appliedDamp_);
}

TzmDXTransReverb::~TzmDXTransReverb() = default;

void TzmDXTransReverb::SetzmDXRoomsize(double roomSize)
{
    // An equal value returns before BeforeChange, so repeating a value records no undo step and
    // sends no message.
    if (!IsUnitValue(roomSize) || roomSize == zmDXRoomsize())
        return;
    BeforeChange();
    if (!(zmDXMorphTime() > 0.0)) // nothing glides: the next block uses the new size
        glidedRoom_.store(roomSize, std::memory_order_relaxed);
    roomsize_.store(roomSize, std::memory_order_relaxed);
    AfterChange();
    zmDXMessagerLink().SendDouble(roomSizeMessage_, roomSize);
}

void TzmDXTransReverb::SetzmDXDamp(double damp)
{
    if (IsUnitValue(damp) && ChangeValue(damp_, damp))
        zmDXMessagerLink().SendDouble(dampMessage_, damp);
}

void TzmDXTransReverb::SetzmDXBufferincrease(std::int32_t increase)
{
    if (increase < 0)
        return;
    increase = std::min(increase, kMaxReverbIncrease);
    // Only growth beyond what has been offered allocates. A smaller increase, say 50 after 100 was
    // planned, reuses the lines in use and only raises the resize flag.
    if (increase > increasePlanned_) {
        const bool offered = handover_.OfferBuilt([increase] {
            auto lines = std::make_unique<ReverbKernel>();
            if (!lines->Allocate(increase))
                lines.reset();
            return lines;
        });
        if (offered) {
            increasePlanned_ = increase;
        } else {
            // The lines in use stay; they are resized within the memory they have.
            ReportOutOfMemory();
            // Falls back to the largest increase memory was offered for, so increase_ never asks
            // the lines for more than they have.
            increase = increasePlanned_;
        }
    }
    increase_.store(increase, std::memory_order_relaxed);
    RequestChanges(kResizeFlag);
    if (!Running())
        handover_.Reclaim();
}

const std::int32_t* TzmDXTransReverb::GetOutput(int count, bool toggle)
{
    // Pending changes, such as the switch to longer lines, are applied before the base class
    // produces the block.
    ApplyPendingChanges();
    return TzmDXTransInput::GetOutput(count, toggle);
}

void TzmDXTransReverb::ApplyChanges(TDXPending pending)
{
    TzmDXTransInput::ApplyChanges(pending);
    if (pending & ChangeBit(kResizeFlag))
        SwitchToOfferedLines();
}

void TzmDXTransReverb::SwitchToOfferedLines() noexcept
{
    // The new kernel takes over the old one's state, and the old kernel goes back to handover_ so
    // it is freed off the audio thread.
    const HandoverTurn turn = SwapInOffered(handover_, kResizeFlag, [this](ReverbKernel* next) {
        next->TakeStateFrom(*kernel_);
        ReverbKernel* old = kernel_.release();
        kernel_.reset(next);
        return old;
    });
    if (turn != HandoverTurn::Waiting) // else the size waits for its lines
        kernel_->Resize(zmDXBufferincrease());
}

void TzmDXTransReverb::Process(const std::int32_t* input, TDXBlocks, int count)
{
    double room = glidedRoom_.load(std::memory_order_relaxed);
    const double target = zmDXRoomsize();
    if (MorphGliding(room, 0.01, target))
        GlidePerBlock(room, target);
    // Stored back each block so GlidedRoomsize and MorphStop see where the glide stands.
    glidedRoom_.store(room, std::memory_order_relaxed);
    const double damp = zmDXDamp();
    if (room != appliedRoom_ || damp != appliedDamp_) {
        kernel_->SetCoefficients(room, damp);
        appliedRoom_ = room;
        appliedDamp_ = damp;
    }
    const auto n = static_cast<std::size_t>(count);
    // A null input becomes an empty span; the kernel still writes count samples into Buffer().
    kernel_->Process({ input, input ? n : 0 }, { Buffer(), n });
}

void TzmDXTransReverb::MorphStop()
{
    TzmDXTransInput::MorphStop();
    // Makes the glided room the target, so the glide stops where it stands; an equal value is
    // ignored by the setter.
    SetzmDXRoomsize(GlidedRoomsize());
}

void TzmDXTransReverb::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    // Both names are checked separately. With the default names both are M_ValueDouble, so one
    // message sets room size and damping alike.
    if (msg.Name == roomSizeMessage_)
        SetzmDXRoomsize(msg.DblValue);
    if (msg.Name == dampMessage_)
        SetzmDXDamp(msg.DblValue);
}

void TzmDXTransReverb::Timer1()
{
    TzmDXTransInput::Timer1();
    handover_.Reclaim();
}

void TzmDXTransReverb::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    WriteDouble(s, zmDXRoomsize());
    WriteDouble(s, zmDXDamp());
}

void TzmDXTransReverb::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    // Read whole before anything is applied: a short block changes nothing.
    const double roomSize = ReadDouble(s);
    const double damp = ReadDouble(s);
    SetzmDXRoomsize(roomSize);
    SetzmDXDamp(damp);
}

void TzmDXTransReverb::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    // Two doubles of 8 bytes, as SaveToStream writes.
    size += 16;
}

} // namespace nd
