// TzmDXTransCloud: the granular cloud. Nine parameter sets (delay, length, overlap, speed, sweep,
// volume, pan, filter frequency and quality), each an offset plus modulations, and the shared
// cloud modulator turn into every generator's grain record at each birth and block start. The
// node keeps the offsets in their ranges, sizes the ring from the parameters' extremes, and
// stores everything in sheets. X and Y are the performance field's manual controls.
// Thread: setters, messages, groups, stream operations and ParametersChanged on the GUI thread
// (may allocate). NewGrainParameters, BlockParameters and GlideParameters on the audio thread
// (lock-free, no allocation).
#pragma once

#include "granular/RandomLine.h"
#include "granular/TzmDXTransCloudParam1.h"
#include "granular/TzmDXTransCloudParam2.h"
#include "granular/TzmDXTransGranulCustom.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

namespace nd {

class TzmDXTransCloud : public TzmDXTransGranulCustom {
    ND_COMPONENT_CLASS
public:
    // The nine grain parameters in their stream order.
    enum ParamIndex { kDelay, kLength, kOverLap, kSpeed, kSweep, kVolumedB, kPan, kIIRFreq, kIIRQ };
    static constexpr int kParamCount = 9;
    static constexpr int kGroupCount = 4;

    explicit TzmDXTransCloud(Component* owner);
    ~TzmDXTransCloud() override;

    TzmDXTransCloudParam2& Param(int index) { return *params_[static_cast<std::size_t>(index)]; }
    const TzmDXTransCloudParam2& Param(int index) const
    {
        return *params_[static_cast<std::size_t>(index)];
    }
    TzmDXTransCloudParam2& zmDXPDelay() { return Param(kDelay); }
    const TzmDXTransCloudParam2& zmDXPDelay() const { return Param(kDelay); }
    TzmDXTransCloudParam2& zmDXPLength() { return Param(kLength); }
    const TzmDXTransCloudParam2& zmDXPLength() const { return Param(kLength); }
    TzmDXTransCloudParam2& zmDXPOverLap() { return Param(kOverLap); }
    const TzmDXTransCloudParam2& zmDXPOverLap() const { return Param(kOverLap); }
    TzmDXTransCloudParam2& zmDXPSpeed() { return Param(kSpeed); }
    const TzmDXTransCloudParam2& zmDXPSpeed() const { return Param(kSpeed); }
    TzmDXTransCloudParam2& zmDXPSweep() { return Param(kSweep); }
    const TzmDXTransCloudParam2& zmDXPSweep() const { return Param(kSweep); }
    TzmDXTransCloudParam2& zmDXPVolumedB() { return Param(kVolumedB); }
    const TzmDXTransCloudParam2& zmDXPVolumedB() const { return Param(kVolumedB); }
    TzmDXTransCloudParam2& zmDXPPan() { return Param(kPan); }
    const TzmDXTransCloudParam2& zmDXPPan() const { return Param(kPan); }
    TzmDXTransCloudParam2& zmDXPIIRFreq() { return Param(kIIRFreq); }
    const TzmDXTransCloudParam2& zmDXPIIRFreq() const { return Param(kIIRFreq); }
    TzmDXTransCloudParam2& zmDXPIIRQ() { return Param(kIIRQ); }
    const TzmDXTransCloudParam2& zmDXPIIRQ() const { return Param(kIIRQ); }
    TzmDXTransCloudParam1& zmDXPCloud() { return *cloud_; }
    const TzmDXTransCloudParam1& zmDXPCloud() const { return *cloud_; }

    // X and Y, held to 0 .. 2 and announced under their message names; not undoable.
    double zmDXCloudManual1() const { return manual1_.load(std::memory_order_relaxed); }
    void SetzmDXCloudManual1(double x);
    double zmDXCloudManual2() const { return manual2_.load(std::memory_order_relaxed); }
    void SetzmDXCloudManual2(double y);
    std::string zmDXMessageCloudManual1() const { return messageManual1_.Str(); }
    void SetzmDXMessageCloudManual1(const std::string& name)
    {
        ChangeValue(messageManual1_, ShortString(name));
    }
    std::string zmDXMessageCloudManual2() const { return messageManual2_.Str(); }
    void SetzmDXMessageCloudManual2(const std::string& name)
    {
        ChangeValue(messageManual2_, ShortString(name));
    }
    // Whether any of the ten sets follows X or Y.
    bool zmDXIsManualEnabled() const;

    // The application's group actions (g = 0 .. 3; others do nothing), drawing from the GUI
    // thread's random generator.
    void RandomizeGroup(int g);
    void ResetGroup(int g);

    void ParametersChanged() override;
    void NewGrainParameters(TDXGrainParams& rec, double time) override;
    void BlockParameters(TDXGrainParams& rec, double time) override;
    void GlideParameters() override;
    void MorphStop() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    // The value of a set for a grain of rec's generator, split as the record keeps it: the
    // modulation part in single precision and the value formed from the glided offset plus it.
    double Value(int index, TDXGrainParams& rec, double time, float& modulation);
    // Holds an offset to its range without an undo step or a new range check.
    void ClampOffsetQuietly(int index);
    // Depths and cloud depths from a sheet are held to bounds that keep every product finite.
    void BoundDepths();
    void LoadLegacySets(Stream& s, int version);

    std::array<std::unique_ptr<TzmDXTransCloudParam2>, kParamCount> params_;
    std::unique_ptr<TzmDXTransCloudParam1> cloud_;
    std::atomic<double> manual1_ { 1.0 };
    std::atomic<double> manual2_ { 1.0 };
    TDXMsgString messageManual1_ = "M_ValueDouble";
    TDXMsgString messageManual2_ = "M_ValueDouble";
    bool checking_ = false; // GUI: ParametersChanged is under way
    RandomLineTable lines_; // audio: the random lines of the cloud's modulations
};

} // namespace nd
