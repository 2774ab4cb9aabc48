/*
 * Implements the device's GUI-thread side and the measuring parts of its audio cycle.
 * MembersChanged turns the member list into a DeviceCyclePlan and publishes it through plan_ for
 * the audio thread. CycleStart and CycleEnd time each cycle into a smoothed load, which
 * LoadAllowsCycle compares with the guard. NotePlayed keeps the played peak, and message handling
 * answers overload, load and running queries with the current values.
 */
#include "engine/TzmDXDSPCustom.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXNullCustom.h"
#include "engine/TzmDXOut.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace nd {

const ClassInfo& TzmDXDSPCustom::StaticClassInfo()
{
    using D = TzmDXDSPCustom;
    static const ClassInfo info
        = ClassInfoBuilder<D>("TzmDXDSPCustom", &TzmDXComponentList::StaticClassInfo())
              .Integer("zmDXLanguage", &D::zmDXLanguage, &D::SetzmDXLanguage)
              .Boolean("zmDXDSPOn", &D::zmDXDSPOn, &D::SetzmDXDSPOn)
              .Integer("zmDXSampleRate", &D::zmDXSampleRate, &D::SetzmDXSampleRate)
              .Integer("zmDXSampleCountDSP", &D::zmDXSampleCountDSP, &D::SetzmDXSampleCountDSP)
              .Integer("zmDXCPU", &D::zmDXCPU, &D::SetzmDXCPU)
              .Boolean("zmDXOverload", &D::zmDXOverload, &D::SetzmDXOverload)
              .String("zmDXMessageGetOverload", &D::zmDXMessageGetOverload,
                  &D::SetzmDXMessageGetOverload)
              .String("zmDXMessageGetCPU", &D::zmDXMessageGetCPU, &D::SetzmDXMessageGetCPU)
              .String("zmDXMessageDSPOn", &D::zmDXMessageDSPOn, &D::SetzmDXMessageDSPOn)
              .Build();
    return info;
}

TzmDXDSPCustom::TzmDXDSPCustom(Component* owner)
    : TzmDXComponentList(owner)
{
    // A plan exists from the start, empty until members join.
    plan_.Publish(std::make_unique<DeviceCyclePlan>());
}

TzmDXDSPCustom::~TzmDXDSPCustom() = default;

int TzmDXDSPCustom::zmDXLanguage() const { return EngineLanguageIndex(); }

void TzmDXDSPCustom::SetzmDXLanguage(int index) { SetEngineLanguageIndex(index); }

void TzmDXDSPCustom::SetzmDXOverload(bool) { overload_.store(false, std::memory_order_relaxed); }

void TzmDXDSPCustom::SetzmDXMessageGetOverload(const std::string& name)
{
    ChangeValue(messageGetOverload_, ShortString(name));
}

void TzmDXDSPCustom::SetzmDXMessageGetCPU(const std::string& name)
{
    ChangeValue(messageGetCpu_, ShortString(name));
}

void TzmDXDSPCustom::SetzmDXMessageDSPOn(const std::string& name)
{
    ChangeValue(messageDspOn_, ShortString(name));
}

void TzmDXDSPCustom::PropagateFormat()
{
    // Iterates a copy, so members joining or leaving inside the node calls cannot invalidate the
    // loop; only TzmDXTrans members take the format.
    const std::vector<Component*> members = Members();
    for (Component* member : members) {
        if (auto* node = As<TzmDXTrans>(member)) {
            node->ForceBufferSize(GetzmDXSampleCountDSP());
            node->SetzmDXSampleRate(GetzmDXSampleRate());
        }
    }
}

void TzmDXDSPCustom::PropagateRunning(bool on)
{
    const std::vector<Component*> members = Members();
    for (Component* member : members)
        if (auto* node = As<TzmDXTrans>(member))
            node->SetRunning(on);
}

void TzmDXDSPCustom::RunningStateReached(bool on)
{
    PropagateRunning(on);
    zmDXMessagerLink().SendBool(messageDspOn_.View(), on);
}

void TzmDXDSPCustom::MembersChanged()
{
    auto plan = std::make_unique<DeviceCyclePlan>();
    for (Component* member : Members()) {
        // Members already being destroyed are left out, so the new plan holds none of them.
        if (member->IsDestroying())
            continue;
        if (auto* sink = As<TzmDXNullCustom>(member)) {
            plan->sinks.push_back(sink);
        } else if (auto* out = As<TzmDXOut>(member)) {
            const std::size_t channel = out->zmDXChannel();
            // Example: outputs on channels 0 and 3 give four lists, with 1 and 2 empty; several
            // outputs on one channel share that channel's list.
            if (plan->outputsByChannel.size() <= channel)
                plan->outputsByChannel.resize(channel + 1);
            plan->outputsByChannel[channel].push_back(out);
        }
    }
    plan_.Publish(std::move(plan));
}

std::int64_t TzmDXDSPCustom::PerformanceCounter() const noexcept
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TzmDXDSPCustom::CycleStart() noexcept { startCount_ = PerformanceCounter(); }

void TzmDXDSPCustom::CycleEnd() noexcept
{
    const std::int64_t now = PerformanceCounter();
    // The first cycle after construction or a reset has no previous end, so it only records the
    // time.
    if (timingValid_) {
        const double processing = static_cast<double>(now - startCount_);
        const double period = static_cast<double>(now - lastEndCount_);
        // The weights are 0.9 and 0.09999, so the average settles just below the true load.
        avgProcessing_ = 0.9 * avgProcessing_ + 0.09999 * processing;
        avgPeriod_ = 0.9 * avgPeriod_ + 0.09999 * period;
        int cpu = 0;
        if (avgPeriod_ > 0.0) {
            // Example: 1 ms of processing in a 2 ms period gives 50 from the first measured cycle
            // on, since both averages start at 0 and take the same weights.
            const double percent = std::nearbyint(avgProcessing_ * 100.0 / avgPeriod_);
            // Capped at a million percent and set to 0 when not finite, so the int cast cannot
            // overflow; a zero average period leaves the load at 0.
            cpu = std::isfinite(percent) ? static_cast<int>(std::min(percent, 1.0e6)) : 0;
        }
        cpu_.store(cpu, std::memory_order_relaxed);
    }
    lastEndCount_ = now;
    timingValid_ = true;
}

void TzmDXDSPCustom::ResetLoadMeasurement() noexcept
{
    avgProcessing_ = 0.0;
    avgPeriod_ = 0.0;
    timingValid_ = false;
    cpu_.store(0, std::memory_order_relaxed);
}

bool TzmDXDSPCustom::LoadAllowsCycle(bool setOverload) noexcept
{
    // Uses the load of earlier cycles; RunCycle still ends a skipped cycle, whose short processing
    // time pulls the load back down. Example: a load of 96 skips the block, 95 computes it.
    if (zmDXCPU() <= kLoadGuardPercent)
        return true;
    trouble_.NoteSkippedCycle();
    if (setOverload)
        SetOverload();
    return false;
}

void TzmDXDSPCustom::RunSinks(const DeviceCyclePlan& plan, int count, bool toggle) noexcept
{
    // Sinks are pulled only for what pulling does; their output is not used.
    for (TzmDXNullCustom* sink : plan.sinks)
        sink->GetOutput(count, toggle);
}

const std::int32_t* TzmDXDSPCustom::PullOutput(TzmDXOut& out, int count, bool toggle) noexcept
{
    return out.PullForDevice(count, toggle);
}

void TzmDXDSPCustom::NotePlayed(const std::int32_t* block, int count) noexcept
{
    // Starts from the stored peak, so the result is the maximum over every block so far; with a
    // single writer, the separate load and store lose nothing.
    std::int64_t peak = playedPeak_.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<std::int64_t>(block[i])));
    // Only the most negative sample reaches past the int32 range.
    playedPeak_.store(static_cast<std::int32_t>(
                          std::min<std::int64_t>(peak, std::numeric_limits<std::int32_t>::max())),
        std::memory_order_relaxed);
}

void TzmDXDSPCustom::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXComponentList::MessageReceive(sender, msg);
    // Checked in this order, so a configured name equal to an earlier one is handled by the first
    // match; "M_Timer2" clears the overload flag without answering.
    if (msg.Name == "M_Timer2") {
        SetzmDXOverload(false);
    } else if (msg.Name == messageGetOverload_) {
        msg.Answered = true;
        msg.BoolValue = zmDXOverload();
    } else if (msg.Name == messageGetCpu_) {
        msg.Answered = true;
        msg.IntValue = zmDXCPU();
    } else if (msg.Name == messageDspOn_) {
        msg.Answered = true;
        msg.BoolValue = GetzmDXDSPOn();
    }
}

void TzmDXDSPCustom::Notification(Component* component, Operation operation)
{
    // Read before the base call, which removes the member; only the removal of a member rebuilds
    // the plan, not any other free notification.
    const bool wasMember = HasMember(component);
    TzmDXComponentList::Notification(component, operation);
    if (operation == Operation::Remove && wasMember)
        MembersChanged();
}

} // namespace nd
