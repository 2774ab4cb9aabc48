// A level meter's repaint at the GUI tick, offscreen: its level moves by one row per tick (up at
// once, then back down as the bar falls), and the row lines it paints are counted against the rows
// it has. A repaint that draws every row fails the benchmark.
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "visual/TzmDXdBLevelMeter.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace nd {
namespace MeterRowsBenchFile {

    constexpr int kWidth = 18;
    constexpr int kHeight = 240;
    constexpr TDXdb kMinDb = -60.0;
    constexpr TDXdb kMaxDb = 6.0;

    void BM_MeterRepaintDrawsOnlyTheRowsThatChanged(benchmark::State& state)
    {
        Component owner(nullptr);
        TzmDXMessager hub(nullptr);
        QWidget window;
        auto* node = new TzmDXAnalysePeak(&owner);
        node->zmDXMessagerLink().SetMessager(&hub);
        auto* meter = new TzmDXdBLevelMeter(nullptr, &window);
        meter->setGeometry(0, 0, kWidth, kHeight);
        meter->SetzmDXdBMin(kMinDb);
        meter->SetzmDXdBMax(kMaxDb);
        meter->SetzmDXHoldLevelShow(false);
        meter->SetzmDXDecay(1);
        meter->zmDXMessagerLink().SetMessager(&hub);
        window.show();
        TDXMsg timer = MakeMsg("M_Timer1");
        // Two levels a row apart: the bar rises a row at once and falls back a row a tick.
        const int middleRow = meter->RowCount() / 2;
        const TDXdb levelsDb[] = { meter->DbOfRow(middleRow), meter->DbOfRow(middleRow + 1) };
        node->SetzmDXPeakLeveldB(levelsDb[0]);
        hub.Broadcast(nullptr, "ALL", timer);
        QApplication::processEvents();

        const std::int64_t before = meter->RowsPainted();
        int tick = 0;
        for (auto _ : state) {
            node->SetzmDXPeakLeveldB(levelsDb[++tick % 2]);
            hub.Broadcast(nullptr, "ALL", timer);
            QApplication::processEvents();
        }
        const double perTick
            = static_cast<double>(meter->RowsPainted() - before) / static_cast<double>(tick);
        state.counters["rows_per_repaint"] = perTick;
        state.counters["rows_in_meter"] = meter->RowCount();
        if (perTick >= meter->RowCount())
            state.SkipWithError("a meter repaint drew every row");
    }
    BENCHMARK(BM_MeterRepaintDrawsOnlyTheRowsThatChanged)->Unit(benchmark::kMicrosecond);

} // namespace MeterRowsBenchFile
} // namespace nd
