/*
 * Checks the visual base controls: redraws driven by the timer and by messages, buffered painting
 * inside the border, the message text, the min/max strokes of a long series, saving and loading
 * the view placement, origin geometry, label placement and bevel shading. Most 2D tests use
 * CountingView, which counts calls to Redraw and SettingsChanged. ViewOnForm puts one on a form
 * and links it to its own hub, so Tick and Send reach it the way the program's timer and messages
 * would.
 */
#include "engine/Stream.h"
#include "engine/TzmDXMessager.h"
#include "support/WidgetProbes.h"
#include "visual/ControlFont.h"
#include "visual/QtColor.h"
#include "visual/TzmDXBevel.h"
#include "visual/TzmDXVisual2D.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nd {
namespace VisualBaseTest {

    // A 2D view that counts its redraws and setting changes and plots a series of its own.
    class CountingView : public TzmDXVisual2D {
    public:
        using TzmDXVisual2D::TzmDXVisual2D;
        // Counts first and then delegates, so each redraw the base class makes on a tick or a
        // message shows up in the count.
        void Redraw() override
        {
            ++redraws;
            TzmDXVisual2D::Redraw();
        }
        // The placement test expects one LoadView to add exactly one call here, and a failed load
        // to add none.
        void SettingsChanged() override
        {
            ++settingsChanges;
            TzmDXVisual2D::SettingsChanged();
        }
        // Draws the whole series with offset 0. A sample of 25 against a fullScale of 100 is a
        // quarter of full scale.
        void PaintContent(QPainter& painter) override
        {
            PaintOriginCross(painter);
            PaintSeries(painter, series, static_cast<std::int64_t>(series.size()), 0, fullScale);
        }
        int redraws = 0;
        int settingsChanges = 0;
        std::vector<std::int32_t> series;
        double fullScale = 100;
    };

    // form is declared before view, so &form is valid when the view is created. hub is declared
    // after view, so the link is set only in the constructor body.
    struct ViewOnForm {
        QWidget form;
        CountingView* view = new CountingView(nullptr, &form);
        TzmDXMessager hub { nullptr };
        // The link must exist before the first Tick or Send; otherwise the view hears neither.
        ViewOnForm() { view->zmDXMessagerLink().SetMessager(&hub); }
        void Tick(int times = 1)
        {
            for (int i = 0; i < times; ++i)
                test::BroadcastTick(hub);
        }
        void Send(const char* name)
        {
            // Broadcasts by name with no sender to "ALL", the same path an outside refresh takes.
            TDXMsg msg = MakeMsg(name);
            hub.Broadcast(nullptr, "ALL", msg);
        }
    };

    // The box around the pixels that are not black.
    QRect InkBox(const QImage& image)
    {
        // Unites one-pixel rects, so the result stays empty when every pixel is black; the label
        // test asserts against that.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::black))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

} // namespace VisualBaseTest
using namespace VisualBaseTest;

TEST(Visual2D, theTimerRedrawsOnlyWhenFollowingTheTimerOnAShownForm)
{
    struct Case {
        bool updateOnTimer, shown;
        int redraws;
    };
    // Only the case that follows the timer on a shown form redraws, once per tick (3 ticks, 3
    // redraws). Every other combination stays at 0.
    for (const Case c : { Case { true, true, 3 }, Case { true, false, 0 }, Case { false, true, 0 },
             Case { false, false, 0 } }) {
        // A fresh form and hub per case, so counts and visibility do not carry over.
        ViewOnForm f;
        f.view->SetzmDXUpDateOnTimer(c.updateOnTimer);
        f.form.setVisible(c.shown);
        f.Tick(3);
        EXPECT_EQ(f.view->redraws, c.redraws) << c.updateOnTimer << " " << c.shown;
    }
}

TEST(Visual2D, aRefreshMessageRedrawsOnceAtTheNextTickEvenWithoutTheTimer)
{
    ViewOnForm f;
    f.form.show();
    f.Send("M_Refresh");
    EXPECT_TRUE(f.view->RefreshPending());
    EXPECT_EQ(f.view->redraws, 0) << "the message only marks the redraw";
    // The first tick takes the pending refresh and clears it. The second tick finds nothing
    // pending and adds no redraw.
    f.Tick();
    EXPECT_EQ(f.view->redraws, 1);
    EXPECT_FALSE(f.view->RefreshPending());
    f.Tick();
    EXPECT_EQ(f.view->redraws, 1);

    f.view->SetzmDXMessageRefresh("M_TableChanged");
    f.Send("M_Refresh");
    // Both sends come before one tick, and that tick yields one redraw.
    f.Send("M_TableChanged");
    f.Tick();
    EXPECT_EQ(f.view->redraws, 2) << "the view listens to the name it was given";

    // Loaded is called at the end so the view does not stay in loading state.
    f.view->BeginLoading();
    f.Send("M_TableChanged");
    f.Tick();
    EXPECT_EQ(f.view->redraws, 2) << "no redraw while loading";
    f.view->Loaded();
}

// The refresh may come from the MIDI thread while the GUI ticks.
TEST(Visual2D, refreshMessagesFromAnotherThreadAreTakenAtTheTicks)
{
    ViewOnForm f;
    f.form.show();
    std::atomic<bool> done { false };
    // The sender broadcasts 2000 times while this thread keeps ticking until it is done.
    std::thread sender([&] {
        for (int i = 0; i < 2000; ++i)
            f.Send("M_Refresh");
        done = true;
    });
    while (!done)
        f.Tick();
    sender.join();
    // One more tick after join takes any refresh marked after the loop's last tick, so nothing is
    // left pending.
    f.Tick();
    EXPECT_GE(f.view->redraws, 1);
    EXPECT_FALSE(f.view->RefreshPending());
}

TEST(VisualBuffered, paintsItsContentInsideTheBorderAndNothingWhenThereIsNoInside)
{
    const QColor red = ToQColor(clRed);
    const QColor black = ToQColor(clBlack);
    const QColor white = ToQColor(clWhite);
    TzmDXVisualBuffered view;
    view.resize(60, 40);
    // A border of 5 on 60 x 40 leaves a 50 x 30 inside starting at (5, 5).
    view.SetzmDXBoarder(5);
    int paints = 0;
    view.OnzmDXPaintBuffered = [&](QPainter& p) {
        ++paints;
        p.fillRect(0, 0, 1000, 1000, red); // anything beyond the inside is cut off
        p.fillRect(0, 0, 1, 1, white); // the painter's origin is the inside's corner
    };
    QImage image = test::Grab(view);
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(test::PixelIs(image, 5, 5, white));
    // Every inside pixel is red except the white one: 1500 - 1 = 1499.
    EXPECT_EQ(test::CountPixels(image, QRect(5, 5, 50, 30), red), 50 * 30 - 1);
    // Black covers only the border: 2400 - 1500 = 900 pixels.
    EXPECT_EQ(test::CountPixels(image, image.rect(), black), 60 * 40 - 50 * 30);

    // Twice the border is the whole width (and more than the height): no inside at all.
    for (const QSize size : { QSize(10, 40), QSize(60, 10), QSize(8, 8) }) {
        // Each size leaves no inside: width 10 and height 10 equal twice the border, and 8 x 8 is
        // smaller still. The handler is not called again.
        view.resize(size);
        image = test::Grab(view);
        EXPECT_EQ(paints, 1) << size.width() << "x" << size.height();
        EXPECT_EQ(test::CountPixels(image, image.rect(), red), 0);
    }
}

TEST(VisualBuffered, aMessageTextReplacesTheContentUntilTheNextRedraw)
{
    TzmDXVisualBuffered view;
    view.resize(120, 40);
    view.SetzmDXFont(ControlFont(9));
    int paints = 0;
    view.OnzmDXPaintBuffered = [&](QPainter&) { ++paints; };
    // While the text is shown, the paint handler is not called.
    view.ShowMessageText("No source");
    const QImage shown = test::Grab(view);
    EXPECT_EQ(paints, 0);
    const QColor black = ToQColor(clBlack);
    const int area = 120 * 40;
    // At least 21 pixels are not black, so some text was drawn.
    EXPECT_LT(test::CountPixels(shown, shown.rect(), black), area - 20) << "the text is drawn";
    // Redraw replaces the text with the content. The handler paints nothing here, so the whole
    // picture is black.
    view.Redraw();
    const QImage after = test::Grab(view);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(test::CountPixels(after, after.rect(), black), area);
}

// A capture far longer than the view is wide: every column is one stroke from the smallest to
// the largest sample it covers, and nothing lies beyond them.
TEST(Visual2D, aLongSeriesIsOneMinMaxStrokePerColumn)
{
    CountingView view;
    view.resize(100, 100); // inside 80 x 80, from (10, 10)
    view.zmDXNullReset().SetzmDXx(0);
    view.series.resize(1000);
    // With 1000 samples over 80 columns, each column covers about 12.5 samples, so it spans both
    // +25 and -25.
    for (std::size_t i = 0; i < view.series.size(); ++i)
        view.series[i] = i % 2 ? 25 : -25; // a quarter of full scale: 20 pixels each way
    const QImage image = test::Grab(view);
    const QColor red = ToQColor(view.zmDXColor2());
    // The origin row is y 40 inside, 50 on the widget: strokes from 30 to 70.
    for (int x = 11; x < 90; ++x) {
        EXPECT_EQ(test::ColumnSpan(image, x, red), std::make_pair(30, 70)) << "column " << x;
        // From 30 to 70 inclusive is 41 pixels, with no gaps in the stroke.
        EXPECT_EQ(test::CountPixels(image, QRect(x, 30, 1, 41), red), 41) << "column " << x;
    }
    // The home x of 0 puts the origin cross on the inside's left edge, at widget x 10.
    EXPECT_TRUE(test::PixelIs(image, 10, 20, ToQColor(view.zmDXColor1()))) << "origin cross";
}

TEST(Visual2D, theViewPlacementRoundTripsIn16BytesAndAShortStreamChangesNothing)
{
    CountingView saved;
    saved.zmDXNull().SetzmDXx(12.5);
    saved.zmDXNull().SetzmDXy(-3);
    MemoryStream s;
    saved.SaveView(s);
    int size = 0;
    // AddViewSize adds the placement's byte count to size, which must match what SaveView wrote.
    saved.AddViewSize(size);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(s.Size(), 16);

    CountingView loaded;
    s.Seek(0);
    loaded.LoadView(s);
    EXPECT_EQ(loaded.zmDXNull().zmDXx(), 12.5);
    EXPECT_EQ(loaded.zmDXNull().zmDXy(), -3);
    EXPECT_EQ(loaded.settingsChanges, 1);

    std::vector<std::uint8_t> bytes = s.Bytes();
    // Cutting the stream to 12 of its 16 bytes makes LoadView throw. x, y and the settings count
    // stay as they were, so nothing is applied before everything has been read.
    bytes.resize(12);
    MemoryStream truncated(bytes);
    CountingView untouched;
    untouched.zmDXNull().SetzmDXx(4);
    const int changesBefore = untouched.settingsChanges;
    EXPECT_THROW(untouched.LoadView(truncated), StreamError);
    EXPECT_EQ(untouched.zmDXNull().zmDXx(), 4);
    EXPECT_EQ(untouched.zmDXNull().zmDXy(), 0);
    EXPECT_EQ(untouched.settingsChanges, changesBefore);
}

TEST(Visual2D, originFollowsHomeAndScrollInPercentOfTheInnerSize)
{
    CountingView view;
    view.resize(100, 60); // inside 80 x 40
    EXPECT_EQ(view.InnerWidth(), 80);
    EXPECT_EQ(view.InnerHeight(), 40);
    EXPECT_EQ(view.OriginX(), 40);
    EXPECT_EQ(view.OriginY(), 20);
    view.zmDXNull().SetzmDXx(-25);
    view.zmDXNullReset().SetzmDXy(150); // held to 100
    // These figures fit home and scroll as percentages of the inner size. Home defaults to 50 (40
    // of 80); a scroll of -25 moves by -20, giving 20. A home y of 100 gives 40.
    EXPECT_EQ(view.OriginX(), 20);
    EXPECT_EQ(view.HomeOriginX(), 40);
    EXPECT_EQ(view.OriginY(), 40);
    // A negative border is held to 0, so the inside is the full width of 100.
    view.SetzmDXBoarder(-4);
    EXPECT_EQ(view.zmDXBoarder(), 0);
    EXPECT_EQ(view.InnerWidth(), 100);
}

TEST(Visual, aLabelHangsFromItsPointOrIsCentredOnIt)
{
    for (const bool centred : { false, true }) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The painter's scope closes before InkBox reads the image.
            QPainter painter(&image);
            painter.setFont(ControlFont(12));
            painter.setPen(Qt::white);
            // Non-centred text must start within 2 px of x, with its top 0 to 6 px below y.
            // Centred text must have its ink centre within 2 px across and 3 px down.
            TzmDXVisual::DrawLabel(painter, 100, centred, "HHHH", 50);
        }
        const QRect ink = InkBox(image);
        ASSERT_FALSE(ink.isEmpty());
        if (centred) {
            EXPECT_NEAR(ink.center().x(), 100, 2);
            EXPECT_NEAR(ink.center().y(), 50, 3);
        } else {
            EXPECT_NEAR(ink.left(), 100, 2) << "the text starts at x";
            EXPECT_GE(ink.top(), 50) << "and hangs below y";
            EXPECT_LE(ink.top(), 56);
        }
    }
}

TEST(Bevel, aLoweredFrameIsDarkTopLeftAndARaisedOneLit)
{
    TzmDXBevel bevel;
    EXPECT_EQ(bevel.size(), QSize(100, 100));
    const QColor shadow = ToQColor(kBevelShadow);
    const QColor light = ToQColor(kBevelHighlight);
    QImage image = test::Grab(bevel);
    // Lowered is the default style: shadow on the top and left edges, light at the bottom, the
    // background in the middle.
    EXPECT_TRUE(test::PixelIs(image, 50, 0, shadow));
    EXPECT_TRUE(test::PixelIs(image, 0, 50, shadow));
    EXPECT_TRUE(test::PixelIs(image, 50, 99, light));
    EXPECT_TRUE(test::PixelIs(image, 50, 50, ToQColor(bevel.zmDXBackGroundColor())));
    bevel.SetzmDXStyle(TBevelStyle::bsRaised);
    image = test::Grab(bevel);
    // Raised swaps them: light at the top, shadow on the right.
    EXPECT_TRUE(test::PixelIs(image, 50, 0, light));
    EXPECT_TRUE(test::PixelIs(image, 99, 50, shadow));
}

} // namespace nd
