// TzmDXTransCloudParam1: a modulation of the cloud (shape, depth, speed, phase spread over the
// generators, curve) with the glided copies the sound follows. As a set of its own it is the
// cloud modulator every parameter takes part in; TzmDXTransCloudParam2 adds a parameter's offset.
// Thread: setters, messages, MorphStop, Reset and the stream operations run on the GUI thread (may
// allocate); GlideStep runs on the audio thread (lock-free, no allocation). Properties and glided
// copies are atomics, readable on either thread.
#pragma once

#include "engine/ShortString.h"
#include "engine/Stream.h"
#include "engine/TDXMsg.h"
#include "engine/TzmDXTrans.h"
#include "granular/ModulationCurves.h"
#include "granular/TDXGranulCloudMode.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace nd {

class TzmDXTransCloudParam1;

// Fired before and after every effective change of a set; the cloud binds them to its undo and
// parameter checks.
using TCloudParamNotify = std::function<void(TzmDXTransCloudParam1& sender)>;

class TzmDXTransCloudParam1 {
public:
    // owner: the node whose messager link announces changes and whose morph time the glide uses.
    explicit TzmDXTransCloudParam1(TzmDXTrans& owner);
    virtual ~TzmDXTransCloudParam1() = default;
    TzmDXTransCloudParam1(const TzmDXTransCloudParam1&) = delete;
    TzmDXTransCloudParam1& operator=(const TzmDXTransCloudParam1&) = delete;

    TzmDXTrans& Owner() const { return owner_; }

    // Published. Non-finite numbers are ignored by every setter.
    TDXGranulCloudMode Mode() const { return mode_.load(std::memory_order_relaxed); }
    void SetMode(TDXGranulCloudMode mode);
    // Below 0 becomes 0.
    double Depth() const { return depth_.load(std::memory_order_relaxed); }
    void SetDepth(double depth);
    // Hz, held to 0.01 .. 20.
    double Speed() const { return speed_.load(std::memory_order_relaxed); }
    void SetSpeed(double hz);
    // Cycles per generator, held to -0.5 .. 0.5.
    double GeneratorPhase() const { return generatorPhase_.load(std::memory_order_relaxed); }
    void SetGeneratorPhase(double cycles);
    // The bend of the shape; not announced.
    std::int32_t LogMod() const { return logMod_.load(std::memory_order_relaxed); }
    void SetLogMod(std::int32_t curve);
    std::string MessageDepth() const { return messageDepth_.Str(); }
    void SetMessageDepth(const std::string& name);
    std::string MessageSpeed() const { return messageSpeed_.Str(); }
    void SetMessageSpeed(const std::string& name);
    std::string MessageGeneratorPhase() const { return messageGeneratorPhase_.Str(); }
    void SetMessageGeneratorPhase(const std::string& name);
    std::string MessageMode() const { return messageMode_.Str(); }
    void SetMessageMode(const std::string& name);

    TCloudParamNotify OnChangeBevore;
    TCloudParamNotify OnChangeAfter;

    // Whether the set follows the performance field: a depth and one of the four manual modes.
    bool UsesManual() const { return Depth() != 0.0 && IsManualMode(Mode()); }
    // Whether the mode runs at a speed (the editors grey the speed out otherwise).
    bool IsPeriodic() const { return IsPeriodicMode(Mode()); }

    // What the sound follows: each moves toward its property in GlideStep.
    double GlidedDepth() const { return glidedDepth_.load(std::memory_order_relaxed); }
    double GlidedSpeed() const { return glidedSpeed_.load(std::memory_order_relaxed); }
    double GlidedGeneratorPhase() const
    {
        return glidedGeneratorPhase_.load(std::memory_order_relaxed);
    }
    double GlidedCurve() const { return glidedCurve_.load(std::memory_order_relaxed); }
    // The bend of the glided curve, prepared when the curve glides.
    CurveBend GlidedBend() const
    {
        return { bendC_.load(std::memory_order_relaxed),
            bendDenominator_.load(std::memory_order_relaxed) };
    }

    // One glide step of every glided copy, once per block (audio thread).
    virtual void GlideStep();
    // Takes the glided copies as the properties, so a morph ends where it is.
    virtual void MorphStop();
    // Depth 0, speed 0.2, phase 0, curve 0, mode gcmSin, each through its setter.
    virtual void Reset();
    // Sets the properties whose message names match msg; "M_No" names never match.
    virtual void MessageReceive(Component* sender, TDXMsg& msg);

    // The set's block: 29 bytes here, 24 more in TzmDXTransCloudParam2.
    virtual void SaveToStream(Stream& s);
    // Reads the block of a sheet of the given version whole before applying anything, so a short
    // or damaged block throws StreamError and changes nothing.
    void LoadFromStream(Stream& s, int version);
    // Reads a block of a sheet older than version 7: sets mode, phase, speed and curve (and cloud
    // phase 0 in TzmDXTransCloudParam2) and hands back the old depth, offset and cloud depth (0
    // where the set has none) for the cloud to convert.
    void LoadLegacy(
        Stream& s, int version, double& oldCloudDepth, double& oldDepth, double& oldOffset);
    virtual void AddStreamSize(int& size);

    static constexpr int kStreamSize = 29;

protected:
    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

    // One block's values as read, before any is applied.
    struct StoredValues {
        TDXGranulCloudMode mode = TDXGranulCloudMode::gcmSin;
        double depth = 0.0;
        double generatorPhase = 0.0;
        double speed = 0.0;
        std::int32_t logMod = 0;
        double offset = 0.0;
        double cloudDepth = 0.0;
        double cloudPhase = 0.0;
    };

    virtual void DoChangeBefore();
    virtual void DoChangeAfter();
    // Old sheets stored depths and offsets as integers.
    virtual double IntToValue(std::int32_t i) const { return i; }
    virtual void ReadValues(Stream& s, int version, StoredValues& values);
    virtual void ApplyValues(const StoredValues& values);
    virtual void ApplyLegacyValues(const StoredValues& values);
    // A value that is a double from version 4 on and an int32 before.
    double ReadVersionedValue(Stream& s, int version);

    // The setter protocol: a non-finite value is ignored; the value is held to lowest .. highest;
    // an unchanged value does nothing; else DoChangeBefore, store, DoChangeAfter, then announce
    // under message (nothing for "M_No"). Returns whether it changed.
    bool ChangeDouble(std::atomic<double>& field, double value, double lowest, double highest,
        const TDXMsgString& message);
    void ChangeName(TDXMsgString& field, const std::string& name);
    // One per-block glide step of glided toward target, snapping within tolerance.
    void GlideTo(std::atomic<double>& glided, double tolerance, double target);

private:
    TzmDXTrans& owner_;
    std::atomic<TDXGranulCloudMode> mode_ { TDXGranulCloudMode::gcmSin };
    std::atomic<double> depth_ { 0.0 };
    std::atomic<double> speed_ { 0.2 };
    std::atomic<double> generatorPhase_ { 0.0 };
    std::atomic<std::int32_t> logMod_ { 0 };
    TDXMsgString messageDepth_ = kNoMessage;
    TDXMsgString messageSpeed_ = kNoMessage;
    TDXMsgString messageGeneratorPhase_ = kNoMessage;
    TDXMsgString messageMode_ = kNoMessage;

    std::atomic<double> glidedDepth_ { 0.0 };
    std::atomic<double> glidedSpeed_ { 0.2 };
    std::atomic<double> glidedGeneratorPhase_ { 0.0 };
    std::atomic<double> glidedCurve_ { 0.0 };
    // GlidedBend, written with the glided curve by the audio thread.
    std::atomic<double> bendC_ { 0.0 };
    std::atomic<double> bendDenominator_ { 1.0 };
};

} // namespace nd
