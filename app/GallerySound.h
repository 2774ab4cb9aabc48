// GallerySound: the program's graph playing a sheet for the control gallery. It plays on the sound
// card when that starts, else on the offline device, paced to the clock by CatchUp or advanced a
// graphics tick at a time by Step (for pictures and tests, which need no clock).
// Thread: GUI; may allocate and does file I/O. The device's audio thread runs inside it; the
// graphics timer's ticks arrive through the main GUI dispatcher, which must be set before Start.
#pragma once

#include "app/OutputPeak.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace nd {

class OnDemandFilePlayers;
class TfAction;
class TzmDXRenderDevice;

struct GallerySoundRequest {
    std::string sheetFile;
    // False: the offline device without trying the sound card (pictures, tests).
    bool trySoundCard = true;
};

class GallerySound {
public:
    ~GallerySound();

    // Builds the program's form, loads the sheet and starts the sound. Null, with the reason on
    // err, when the sheet cannot be loaded.
    static std::unique_ptr<GallerySound> Start(const GallerySoundRequest& request, std::FILE* err);

    TfAction& Form() const { return *form_; }
    bool OnSoundCard() const { return !offline_; }
    // Where and how it plays, e.g. "BellShimmer.nbx on alsa:default at 48000 Hz"; for the
    // offline device also why the sound card was not used.
    const std::string& Description() const { return description_; }

    // Starts the graphics timer: ticks come every 50 ms through the GUI dispatcher.
    void StartTicks();
    // Offline device: renders the blocks the clock says are due since StartTicks.
    void CatchUp();
    // Offline device, timer not started: renders one tick's sound, then ticks once.
    void Step();

    // Called after every graphics tick (timer or Step), once the hubs had "M_Timer1".
    std::function<void()> OnTick;
    std::int64_t Ticks() const { return ticks_; }
    double PlayedSeconds() const;
    const OutputPeak& Peak() const { return *peak_; }

private:
    GallerySound();
    class TickListener;
    void Tick();
    void Render(std::int64_t frames);

    // Declared before the form: the device outlives the graph bound to it.
    std::unique_ptr<TzmDXRenderDevice> offline_;
    std::unique_ptr<TfAction> form_;
    std::unique_ptr<OnDemandFilePlayers> players_;
    std::unique_ptr<TickListener> listener_;
    std::unique_ptr<OutputPeak> peak_;
    std::string description_;
    std::chrono::steady_clock::time_point started_;
    bool ticking_ = false;
    std::int64_t renderedFrames_ = 0;
    std::int64_t ticks_ = 0;
};

} // namespace nd
