// The four 2D views drawing real nodes: the oscilloscope's capture hand-over, the delay ring's
// newest samples, the active table, the spectrum frame, and sources that go away.
#include "engine/TzmDXMessager.h"
#include "nodes/OfflineGraph.h"
#include "nodes/TzmDXTransDelay.h"
#include "support/WidgetProbes.h"
#include "visual/QtColor.h"
#include "visual/TzmDXViewDelay.h"
#include "visual/TzmDXViewFFT.h"
#include "visual/TzmDXViewTable.h"
#include "visual/TzmDXViewTriggerBuffer.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <numeric>
#include <vector>

namespace nd {
namespace ViewsTest {

    // Returns n values first, first + step, first + 2 step and so on, used both as source audio
    // and as expected traces.
    std::vector<std::int32_t> Ramp(std::int32_t first, std::size_t n, std::int32_t step = 1)
    {
        std::vector<std::int32_t> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = first + static_cast<std::int32_t>(i) * step;
        return v;
    }

    // Ten negative samples, then 0, step, 2 step, ...: a capture starts at step.
    std::vector<std::int32_t> CrossingRamp(std::int32_t step)
    {
        std::vector<std::int32_t> s(10, -1);
        // 10 negatives plus 1000 rising samples make 1010, the length each capture render uses.
        const std::vector<std::int32_t> rising = Ramp(0, 1000, step);
        s.insert(s.end(), rising.begin(), rising.end());
        return s;
    }

    // A view of type View on a shown form, ticked through a hub.
    template <class View> struct ShownView {
        QWidget form;
        View* view = new View(nullptr, &form);
        TzmDXMessager hub { nullptr };
        ShownView()
        {
            // Linked to the hub so that BroadcastTick reaches the view.
            view->zmDXMessagerLink().SetMessager(&hub);
            // A fixed size keeps the pixel rows that the traces are checked against the same on
            // every run.
            view->resize(111, 105);
            form.show();
        }
        void Tick() { test::BroadcastTick(hub); }
    };

    // Scans from the top row down, so the first row containing the colour is the highest point of
    // the trace; -1 means the colour is absent.
    int TopRow(const QImage& image, const QColor& color)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test::PixelIs(image, x, y, color))
                    return y;
        return -1;
    }

} // namespace ViewsTest
using namespace ViewsTest;

TEST(ViewTriggerBuffer, takesEachCaptureOnceReleasesTheNodeAndWaitsForTheNext)
{
    test::OfflineGraph g { 44100, 64 };
    // One empty source: the scope sees no crossing and captures nothing.
    g.SetSources({ {} });
    auto* scope = g.Add<TzmDXAnalyseTriggerBuffer>("OscL", { "In0" });
    // Each capture holds 300 samples.
    scope->SetzmDXSampleCountBuffer(300);
    g.Output("OscL", 0);
    ShownView<TzmDXViewTriggerBuffer> f;
    f.view->SetzmDXAnalyseTriggerBuffer(scope);
    f.view->SetzmDXUpDateOnTimer(true);

    f.Tick();
    EXPECT_FALSE(f.view->UpdateAllowed()) << "no capture yet";
    EXPECT_TRUE(f.view->Trace().empty());

    g.SetSources({ CrossingRamp(1) });
    // The ramp crosses zero inside these 1010 samples, and the capture starts at 1, so it holds 1
    // to 300.
    g.Render(1010);
    ASSERT_TRUE(scope->zmDXBufferReady());
    f.Tick();
    // The tick copies the held capture into the view.
    EXPECT_EQ(f.view->Trace(), Ramp(1, 300));
    EXPECT_FALSE(scope->zmDXBufferReady()) << "released to capture again";

    g.SetSources({ CrossingRamp(2) });
    g.Render(1010);
    ASSERT_TRUE(scope->zmDXBufferReady());
    EXPECT_EQ(f.view->Trace(), Ramp(1, 300)) << "the trace changes only at a tick";
    f.view->SetzmDXUpDateOnTimer(false);
    f.Tick();
    // The capture stays held while the view is off the timer, so the next tick can still take it.
    EXPECT_TRUE(scope->zmDXBufferReady()) << "a view not following the timer leaves it held";
    f.view->SetzmDXUpDateOnTimer(true);
    f.Tick();
    // The second ramp steps by 2, so the capture starts at 2 and holds 2, 4, ... 600.
    EXPECT_EQ(f.view->Trace(), Ramp(2, 300, 2));
    EXPECT_FALSE(scope->zmDXBufferReady());

    // The trace is drawn: the ramp climbs from the origin to 600 / 32767 of 0.4 of the height.
    const QImage image = test::Grab(*f.view);
    const QColor trace = ToQColor(f.view->zmDXColor2());
    // The peak of 600 scales to less than two pixels, so the top of the trace is one row above the
    // origin row.
    EXPECT_EQ(TopRow(image, trace), f.view->zmDXBoarder() + f.view->OriginY() - 1);

    // Deleting the node clears the view's pointer and its trace.
    delete scope;
    EXPECT_EQ(f.view->zmDXAnalyseTriggerBuffer(), nullptr) << "a destroyed source is forgotten";
    EXPECT_TRUE(f.view->Trace().empty());
    f.Tick();
    EXPECT_EQ(TopRow(test::Grab(*f.view), trace), -1);
}

TEST(ViewDelay, drawsTheNewestSamplesTheRunningNodeRecorded)
{
    test::OfflineGraph g { 44100, 64 };
    // 1024 samples make 16 whole blocks.
    g.SetSources({ Ramp(1, 1024) }); // whole blocks of 64
    auto* delay = g.Add<TzmDXTransDelay>("Delay", { "In0" });
    // The ring keeps the last 100 samples.
    delay->SetzmDXSampleCountBuffer(100);
    g.Output("Delay", 0);
    g.Render(1024);
    ShownView<TzmDXViewDelay> f;
    f.view->SetzmDXTransDelay(delay);

    f.view->Redraw(); // asks the running node for a copy
    EXPECT_TRUE(f.view->Trace().empty()) << "the copy comes with the next cycle";
    g.Render(64); // replays the source from its start: the cycle copies before recording
    f.view->Redraw();
    // After 1024 samples the ring holds 1024 - 99 = 925 to 1024.
    EXPECT_EQ(f.view->Trace(), Ramp(925, 100));
    // This cycle copies after the previous replay recorded 1 to 64, so the newest 100 are 989 to
    // 1024 (36 samples) followed by 1 to 64.
    std::vector<std::int32_t> newest = Ramp(989, 36);
    const std::vector<std::int32_t> replayed = Ramp(1, 64);
    newest.insert(newest.end(), replayed.begin(), replayed.end());
    g.Render(64);
    f.view->Redraw();
    EXPECT_EQ(f.view->Trace(), newest) << "across the ring's end";

    // Stopping DSP stops the node, so Redraw copies the ring directly.
    g.device->SetzmDXDSPOn(false);
    ASSERT_FALSE(delay->Running());
    f.view->Redraw();
    // The newest 100 are now the last 36 of the previous replay, 29 to 64, followed by the latest
    // 1 to 64.
    std::vector<std::int32_t> afterStop = Ramp(29, 36); // the second render recorded 1 .. 64 too
    afterStop.insert(afterStop.end(), replayed.begin(), replayed.end());
    EXPECT_EQ(f.view->Trace(), afterStop) << "a stopped node answers at once";

    delete delay;
    EXPECT_EQ(f.view->zmDXTransDelay(), nullptr);
    EXPECT_TRUE(f.view->Trace().empty());
}

TEST(ViewTable, drawsTheActiveTableToItsPeak)
{
    Component form { nullptr };
    auto* table = new TzmDXTransTableWindow(&form);
    ShownView<TzmDXViewTable> f;
    f.view->SetzmDXTransTable(table);
    // Peak of the active table, the sample that sets the trace's top row.
    const auto samples = table->ActiveTable().Samples();
    const std::int32_t peak = *std::max_element(samples.begin(), samples.end());
    ASSERT_GT(peak, 0);
    const QImage image = test::Grab(*f.view);
    // The peak as a fraction of the 0 dB level, times 0.4 of the inner height and rounded, counted
    // up from the origin row.
    const int expected = f.view->zmDXBoarder() + f.view->OriginY()
        - RoundToInt(peak / double(table->zmDXdb0Level()) * f.view->InnerHeight() * 0.4);
    EXPECT_EQ(TopRow(image, ToQColor(f.view->zmDXColor2())), expected);

    delete table;
    EXPECT_EQ(f.view->zmDXTransTable(), nullptr);
    EXPECT_EQ(TopRow(test::Grab(*f.view), ToQColor(f.view->zmDXColor2())), -1);
}

TEST(ViewFFT, readsTheFrameAsSinglePrecisionValuesAndDrawsNonNumbersAsZero)
{
    // Stores a float's bit pattern in an int32, the form the frame entries hold.
    auto bits = [](float v) { return std::bit_cast<std::int32_t>(v); };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<TDXFFTFrameEntry> frame = {
        { bits(1.5f), bits(2.5f) },
        { bits(-3.7f), bits(std::numeric_limits<float>::quiet_NaN()) },
        { bits(inf), bits(1e20f) },
    };
    // Worked: 1.5 and 2.5 round to even, giving 2 and 2; -3.7 gives -4; NaN and infinity give 0;
    // 1e20 is held at the int32 maximum.
    EXPECT_EQ(FrameValues(frame),
        (std::vector<std::int32_t> { 2, 2, -4, 0, 0, std::numeric_limits<std::int32_t>::max() }));

    Component form { nullptr };
    auto* fft = new TzmDXAnalyseFFT(&form);
    // Eight entries, each set below to the same value.
    fft->SetzmDXFrameSize(8);
    for (auto& entry : fft->Frame())
        entry = { bits(16383.5f), bits(16383.5f) }; // half of full scale, rounded to even
    ShownView<TzmDXViewFFT> f;
    f.view->SetzmDXAnalyseFFT(fft);
    const QImage image = test::Grab(*f.view);
    const int expected = f.view->zmDXBoarder() + f.view->OriginY()
        - RoundToInt(16384.0 / fft->zmDXdb0Level() * f.view->InnerHeight() * 0.4);
    EXPECT_EQ(TopRow(image, ToQColor(f.view->zmDXColor2())), expected);
}

} // namespace nd
