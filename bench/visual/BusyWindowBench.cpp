// The controls' redraw at the GUI tick, offscreen. A busy window (40 level sliders, 20 meters, an
// X/Y field and an oscilloscope view fed by a small graph on the offline device) gets a new value
// for every control and then "M_Timer1", and the repaints that asks for are drawn; the figure is
// the share of one core this takes at one tick per 50 ms, with and without telling the values.
#include "bench/visual/TickCorePercent.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXOut.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "nodes/TzmDXAnalyseTriggerBuffer.h"
#include "visual/TzmDXTrackBardB.h"
#include "visual/TzmDXTrackFieldDouble.h"
#include "visual/TzmDXViewTriggerBuffer.h"
#include "visual/TzmDXdBLevelMeter.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace nd {
namespace BusyWindowBenchFile {

    constexpr int kSliders = 40;
    constexpr int kMeters = 20;
    constexpr int kSliderWidth = 24;
    constexpr int kSliderHeight = 200;
    constexpr int kMeterWidth = 18;
    constexpr int kMeterHeight = 240;
    constexpr int kFieldSize = 240;
    constexpr TDXdb kMeterMinDb = -60.0;
    constexpr TDXdb kMeterMaxDb = 6.0;
    constexpr int kRate = 44100;
    constexpr int kBlock = 256;
    constexpr int kTickFrames = kRate / 20;
    constexpr double kToneHz = 441.0;
    constexpr double kToneAmplitude = 12000.0;
    constexpr int kScopeWidth = 400;
    constexpr int kScopeHeight = 200;

    // A tone on the offline device through an oscilloscope capture node: a tick's sound per Play.
    class ScopeGraph {
    public:
        ScopeGraph()
        {
            device_->SetzmDXSampleRate(kRate);
            device_->SetzmDXSampleCountDSP(kBlock);
            std::vector<std::int32_t> tone(kTickFrames);
            for (int i = 0; i < kTickFrames; ++i)
                tone[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(
                    kToneAmplitude * std::sin(2.0 * std::numbers::pi * kToneHz * i / kRate));
            device_->SetCapture(std::move(tone), 1);
            auto* in = new TzmDXIn(&owner_);
            in->SetName("In0");
            in->SetzmDXDSP(device_);
            scope_ = new TzmDXAnalyseTriggerBuffer(&owner_);
            scope_->SetName("Osc");
            scope_->SetzmDXInputList({ "In0" });
            auto* out = new TzmDXOut(&owner_);
            out->SetName("Out0");
            out->SetzmDXInputList({ "Osc" });
            out->SetzmDXDSP(device_);
        }
        ~ScopeGraph() { device_->SetzmDXDSPOn(false); }
        TzmDXAnalyseTriggerBuffer* Scope() const { return scope_; }
        void Play() { device_->Render(kTickFrames / kBlock * kBlock); }

    private:
        Component owner_ { nullptr };
        TzmDXRenderDevice* device_ = new TzmDXRenderDevice(&owner_);
        TzmDXAnalyseTriggerBuffer* scope_ = nullptr;
    };

    TDXMsg DbMessage(const std::string& name, double dB)
    {
        TDXMsg msg = MakeMsg(name);
        msg.dBValue = dB;
        return msg;
    }

    TDXMsg DoubleMessage(const char* name, double value)
    {
        TDXMsg msg = MakeMsg(name);
        msg.DblValue = value;
        return msg;
    }

    // A window of controls on one hub, with peak nodes the meters ask.
    class BusyWindow {
    public:
        BusyWindow()
        {
            window_.resize(kSliders * (kSliderWidth + 4) + 20, kSliderHeight + kMeterHeight + 40);
            for (int i = 0; i < kSliders; ++i) {
                auto* slider = new TzmDXTrackBardB(nullptr, &window_);
                slider->setGeometry(10 + i * (kSliderWidth + 4), 10, kSliderWidth, kSliderHeight);
                slider->SetzmDXMessageValuedB("M_VolumedB" + std::to_string(i));
                slider->zmDXMessagerLink().SetMessager(&hub_);
            }
            for (int i = 0; i < kMeters; ++i) {
                auto* node = new TzmDXAnalysePeak(&owner_);
                const std::string suffix = std::to_string(i);
                node->SetzmDXMessageGetPeakLeveldB("M_GET_PeakLeveldB" + suffix);
                node->SetzmDXMessageGetHoldLeveldB("M_GET_HoldLeveldB" + suffix);
                node->zmDXMessagerLink().SetMessager(&hub_);
                peaks_.push_back(node);
                auto* meter = new TzmDXdBLevelMeter(nullptr, &window_);
                meter->setGeometry(
                    10 + i * (kMeterWidth + 4), kSliderHeight + 20, kMeterWidth, kMeterHeight);
                meter->SetzmDXdBMin(kMeterMinDb);
                meter->SetzmDXdBMax(kMeterMaxDb);
                meter->SetzmDXMessageAskPeakLeveldB(node->zmDXMessageGetPeakLeveldB());
                meter->SetzmDXMessageAskHoldLeveldB(node->zmDXMessageGetHoldLeveldB());
                meter->zmDXMessagerLink().SetMessager(&hub_);
            }
            auto* field = new TzmDXTrackFieldDouble(nullptr, &window_);
            field->setGeometry(
                window_.width() - kFieldSize - 10, kSliderHeight + 20, kFieldSize, kFieldSize);
            field->zmDXMessagerLink().SetMessager(&hub_);
            auto* scope = new TzmDXViewTriggerBuffer(nullptr, &window_);
            scope->setGeometry(window_.width() - kFieldSize - kScopeWidth - 20, kSliderHeight + 20,
                kScopeWidth, kScopeHeight);
            scope->SetzmDXUpDateOnTimer(true);
            scope->SetzmDXAnalyseTriggerBuffer(graph_.Scope());
            scope->zmDXMessagerLink().SetMessager(&hub_);
            window_.show();
            Play();
            Tell(0);
            Redraw();
        }

        // The sound of a tick, for the oscilloscope: not the GUI's work, so never measured.
        void Play() { graph_.Play(); }

        // Every control told a new value, as the sound and the performance move them.
        void Tell(int tick)
        {
            for (int i = 0; i < kSliders; ++i) {
                TDXMsg level = DbMessage(
                    "M_VolumedB" + std::to_string(i), -30.0 + 25.0 * std::sin(0.3 * tick + i));
                hub_.Broadcast(nullptr, "ALL", level);
            }
            for (int i = 0; i < kMeters; ++i)
                peaks_[static_cast<std::size_t>(i)]->SetzmDXPeakLeveldB(
                    -30.0 + 28.0 * std::sin(0.4 * tick + i));
            const double phase = 0.2 * tick;
            TDXMsg x = DoubleMessage("M_ValueDoubleX", 0.5 + 0.4 * std::cos(phase));
            TDXMsg y = DoubleMessage("M_ValueDoubleY", 0.5 + 0.4 * std::sin(phase));
            hub_.Broadcast(nullptr, "ALL", x);
            hub_.Broadcast(nullptr, "ALL", y);
        }

        // The tick: the controls take what they were told (the meters ask their nodes) and the
        // repaints they ask for are drawn.
        void Redraw()
        {
            TDXMsg timer = MakeMsg("M_Timer1");
            hub_.Broadcast(nullptr, "ALL", timer);
            QApplication::processEvents();
        }

    private:
        Component owner_ { nullptr }; // frees the peak nodes after the window
        ScopeGraph graph_;
        TzmDXMessager hub_ { nullptr };
        QWidget window_;
        std::vector<TzmDXAnalysePeak*> peaks_;
    };

    // The whole tick: the values told through the hub, then the redraw.
    void BM_BusyWindowTellAndRedrawPerTick(benchmark::State& state)
    {
        BusyWindow window;
        int tick = 1;
        for (auto _ : state) {
            state.PauseTiming();
            window.Play();
            state.ResumeTiming();
            window.Tell(tick++);
            window.Redraw();
        }
        ReportTickCorePercent(state);
    }
    BENCHMARK(BM_BusyWindowTellAndRedrawPerTick)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond);

    // The redraw alone: the values are told outside the measured time.
    void BM_BusyWindowRedrawPerTick(benchmark::State& state)
    {
        BusyWindow window;
        int tick = 1;
        for (auto _ : state) {
            state.PauseTiming();
            window.Play();
            window.Tell(tick++);
            state.ResumeTiming();
            window.Redraw();
        }
        ReportTickCorePercent(state);
    }
    BENCHMARK(BM_BusyWindowRedrawPerTick)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace BusyWindowBenchFile
} // namespace nd
