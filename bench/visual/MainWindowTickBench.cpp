// The main window's graphics tick, offscreen: the whole window shown on a graph that plays a
// tone on the offline device, its output levels moving every tick as a performance moves them;
// the tick (the graphics timer's messages: meters, sliders, status bar) and the repaints it asks
// for are measured, as the share of one core at one tick per 50 ms.
#include "app/PropertyAssignment.h"
#include "app/window/TfMain.h"
#include "bench/visual/TickCorePercent.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXTimer.h"
#include "nodes/TzmDXTransVol.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace nd {
namespace MainWindowTickBenchFile {

    constexpr int kRate = 44100;
    constexpr int kBlock = 256;
    constexpr int kTickFrames = static_cast<int>(kRate * kGuiTickSeconds) / kBlock * kBlock;
    // The oscillator on the dry bus onto the outputs, so the meters have sound to show.
    constexpr const char* kTone[] = { "VolDCO1.zmDXVolumedB=-12", "VolDCO.zmDXVolumedB=0",
        "PanDCO.zmDXPan=0.5", "VolThruL.zmDXVolumedB=0", "VolThruR.zmDXVolumedB=0" };
    constexpr const char* kMovedLevels[] = { "VolOutL", "VolOutR", "VolInL", "VolDCO" };

    class PlayingMainWindow {
    public:
        PlayingMainWindow()
        {
            for (const char* assignment : kTone)
                ApplyPropertyAssignment(form_, assignment);
            offline_.SetzmDXSampleRate(kRate);
            offline_.SetzmDXSampleCountDSP(kBlock);
            form_.BindDeviceTo(offline_);
            offline_.SetzmDXDSPOn(true);
            form_.Window().show();
            QApplication::processEvents();
        }
        ~PlayingMainWindow() { offline_.SetzmDXDSPOn(false); }

        // The sound of a tick: the engine's work, never measured.
        void Play() { offline_.Render(kTickFrames); }

        // The levels a performance moves: each slider has a new value to show.
        void Move(int tick)
        {
            for (std::size_t i = 0; i < std::size(kMovedLevels); ++i)
                if (auto* vol = form_.Node<TzmDXTransVol>(kMovedLevels[i]))
                    vol->SetzmDXVolumedB(-30.0 + 20.0 * std::sin(0.3 * tick + i));
        }

        // The graphics timer's tick as the program runs it, then the repaints it asked for.
        void Tick()
        {
            form_.GrafikFileTimer().DoTimer();
            QApplication::processEvents();
        }

    private:
        TfMain form_;
        TzmDXRenderDevice offline_ { nullptr };
    };

    void BM_MainWindowTick(benchmark::State& state)
    {
        PlayingMainWindow window;
        int tick = 1;
        for (auto _ : state) {
            state.PauseTiming();
            window.Play();
            window.Move(tick++);
            state.ResumeTiming();
            window.Tick();
        }
        ReportTickCorePercent(state);
    }
    BENCHMARK(BM_MainWindowTick)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace MainWindowTickBenchFile
} // namespace nd
