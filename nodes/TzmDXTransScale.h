// TzmDXTransScale: maps each sample's level through a transfer curve of points in dB. In
// stmScale it reshapes the signal (a waveshaper); in stmLimit and stmLimitMorph it outputs the
// gain the curve asks for (gliding in stmLimitMorph), for a TzmDXTransMult to apply (a limiter).
// The curve the audio thread reads is built from the points off the audio thread at each re-read
// request and switched to at the start of a cycle.
// Thread: setters, point edits, messages, Timer1 and the stream operations on the GUI thread (may
// allocate). GetOutput, InputMode, Process and ApplyChanges on the audio thread while running
// (lock-free, no allocation), on the GUI thread while stopped.
#pragma once

#include "engine/AudioHandover.h"
#include "engine/TzmDXTransInput.h"
#include "nodes/ScaleKernel.h"
#include "nodes/TransferCurve.h"
#include "nodes/TzmDXScalePoints.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXTransScale : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    // The deferred change that switches to the curve last read from the points.
    static constexpr int kRereadFlag = 3;

    explicit TzmDXTransScale(Component* owner);
    ~TzmDXTransScale() override;

    TzmDXScalePoints& zmDXPoints() { return points_; }
    const TzmDXScalePoints& zmDXPoints() const { return points_; }
    // Copies the points and re-reads them (undoable).
    void SetzmDXPoints(const TzmDXScalePoints& points);
    // The points as text, one "input-dB output-dB can-delete" line each; setting throws
    // std::invalid_argument for a line that does not fit and keeps the points.
    std::string zmDXPointsText() const { return points_.Text(); }
    void SetzmDXPointsText(const std::string& text);
    TDXScaleMode zmDXMode() const { return mode_.load(std::memory_order_relaxed); }
    // Stored directly: not undoable and not part of a sheet. Unknown modes are ignored.
    void SetzmDXMode(TDXScaleMode mode);

    // Builds the curve from the first 100 points; the audio thread switches to it at the start of
    // its next cycle (at once while stopped). Point edits take effect from here on.
    void RequestReread();
    // Replaces the curve by the two points (-90, -90) and (40, 40), which cannot be deleted
    // (undoable), and re-reads.
    void ResetPoints();
    // -1 without points or when x is at or outside the first or last input dB; else the first
    // point whose input dB is at or above x.
    int FindSegment(double x) const;
    // Inserts a point strictly between two neighbours (undoable); elsewhere nothing.
    void InsertPoint(TDXdb outputDb, TDXdb inputDb);
    // Copies the points and the mode of other (undoable) and re-reads.
    void Assign(const TzmDXTransScale& other);

    // The gain stmLimitMorph has glided to (audio thread's value, read between blocks).
    double GlidedGain() const { return glidedGain_.load(std::memory_order_relaxed); }

    const std::int32_t* GetOutput(int count, bool toggle) override;
    void ApplyChanges(TDXPending pending) override;
    int InputMode() const override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    // Also frees curves the audio thread has stopped using.
    void Timer1() override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    void SwitchToOfferedCurve() noexcept;

    TzmDXScalePoints points_ { this };
    std::atomic<TDXScaleMode> mode_ { TDXScaleMode::stmScale };

    TransferCurve* curve_; // owned; the curve the audio thread reads
    AudioHandover<TransferCurve> handover_;
    ScaleKernel kernel_; // audio thread
    std::atomic<double> glidedGain_ { 32767.0 };
};

} // namespace nd
