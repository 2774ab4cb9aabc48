// The slider under the mouse, in both orientations: a press on the thumb keeps its grab, a press
// in the groove's column jumps, a press beside it does nothing; right-button stepping; the wheel
// strip, the mouse wheel and momentum on the GUI tick; and what the grabbed picture shows.
#include "support/WidgetProbes.h"
#include "visual/QtColor.h"
#include "visual/TzmDXTrackBarIntCustom.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace nd::test {
namespace track_bar_mouse_test {

    using Orientation = TzmDXTrackBarOrientation;

    // Widget coordinates of a point given along and across the groove.
    QPoint At(const TrackBarGeometry& g, int along, int across)
    {
        // Upright, "along" runs down the y axis; lying, it runs along x.
        return g.IsVertical() ? QPoint(across, along) : QPoint(along, across);
    }

    // Parameterised on orientation, so each test runs on an upright and on a lying slider.
    class TrackBarMouse : public ::testing::TestWithParam<Orientation> {
    protected:
        void SetUp() override
        {
            // A fresh slider per test. The hub is declared before the slider pointer, so the
            // slider is destroyed first and never outlives its hub.
            slider = std::make_unique<TzmDXTrackBarInt>();
            slider->SetzmDXOrientation(GetParam());
            slider->zmDXMessagerLink().SetMessager(&hub);
            // Counts only user-driven moves; positions set in code leave it at 0.
            slider->OnzmDXChangeManual = [this] { ++manualChanges; };
            // Shown so that mouse events reach the slider and it can be grabbed as a picture.
            slider->show();
        }
        void TearDown() override
        {
            // QTest remembers held buttons between tests: let every one go.
            for (auto b : { Qt::LeftButton, Qt::RightButton })
                if (QTestPrivate::qtestMouseButtons & b)
                    QTest::mouseRelease(slider.get(), b, {}, QPoint(0, 0));
        }
        // Read anew where needed, because orientation, wheel strip and position change the
        // geometry.
        TrackBarGeometry G() const { return slider->Geometry(); }

        TzmDXMessager hub { nullptr };
        std::unique_ptr<TzmDXTrackBarInt> slider;
        int manualChanges = 0;
    };

    // The press lands 3 pixels off the thumb's centre. A grab keeps that offset instead of
    // snapping the thumb under the pointer.
    TEST_P(TrackBarMouse, aPressOnTheThumbKeepsItsGrabAndADragMovesItByThePixelsDragged)
    {
        slider->SetzmDXPosition(500);
        const TrackBarGeometry g = G();
        const int thumb = g.PixelOfPosition(500);
        QTest::mousePress(slider.get(), Qt::LeftButton, {}, At(g, thumb + 3, 18));
        EXPECT_EQ(slider->zmDXPosition(), 500) << "no jump onto the mouse";
        EXPECT_EQ(manualChanges, 0);

        // 14 pixels toward the maximum are 100 steps of a 0 .. 1000 range on 140 pixels.
        const int towardMax = g.IsVertical() ? -14 : 14;
        // Upright, the maximum is at the top, so moving toward it means fewer pixels.
        QTest::mouseMove(slider.get(), At(g, thumb + 3 + towardMax, 18));
        // 500 plus the 100 steps that 14 pixels are worth.
        EXPECT_EQ(slider->zmDXPosition(), 600);
        EXPECT_EQ(manualChanges, 1);
        QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, At(g, thumb + 3 + towardMax, 18));
    }

    // The across coordinate 2 falls outside the groove's column and 10 inside it; middle is the
    // pixel halfway between the ends, which is position 500.
    TEST_P(TrackBarMouse, aPressInTheGroovesColumnJumpsAndOneBesideItDoesNothing)
    {
        const TrackBarGeometry g = G();
        const int middle = (g.PixelOfPosition(0) + g.PixelOfPosition(1000)) / 2;
        QTest::mousePress(slider.get(), Qt::LeftButton, {}, At(g, middle, 2));
        QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, At(g, middle, 2));
        EXPECT_EQ(slider->zmDXPosition(), 0) << "beside the column";
        EXPECT_EQ(manualChanges, 0);

        // The jump happens on press, not on release.
        QTest::mousePress(slider.get(), Qt::LeftButton, {}, At(g, middle, 10));
        EXPECT_EQ(slider->zmDXPosition(), 500);
        EXPECT_EQ(manualChanges, 1);
        QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, At(g, middle, 10));
    }

    // Each move steps exactly one position toward the pointer, however far away it is; the pixel
    // distance does not matter.
    TEST_P(TrackBarMouse, theRightButtonStepsOnePositionPerMoveTowardThePointer)
    {
        slider->SetzmDXPosition(500);
        const TrackBarGeometry g = G();
        const int far = g.PixelOfPosition(900);
        QTest::mousePress(slider.get(), Qt::RightButton, {}, At(g, g.PixelOfPosition(500), 30));
        EXPECT_EQ(slider->zmDXPosition(), 500) << "the press itself moves nothing";
        for (int i = 0; i < 3; ++i)
            QTest::mouseMove(slider.get(), At(g, far + i, 18));
        EXPECT_EQ(slider->zmDXPosition(), 503);
        EXPECT_EQ(manualChanges, 3);
        QTest::mouseMove(slider.get(), At(g, g.PixelOfPosition(0), 18));
        EXPECT_EQ(slider->zmDXPosition(), 502) << "and back the other way";
        QTest::mouseRelease(slider.get(), Qt::RightButton, {}, At(g, far, 18));
    }

    // One case of the wheel strip: the factor and where a single strip length dragged from 0 ends.
    struct StripCase {
        double fakt;
        std::int32_t position; // after one strip length dragged toward the maximum
    };

    // One strip length covers the range times the factor: 1000 × 1, 1000 × 0.1, 1000 × 0.005.
    TEST_P(TrackBarMouse, draggingTheWheelStripOverOneLengthCoversTheRangeTimesTheFactor)
    {
        for (const StripCase c :
            { StripCase { 1.0, 1000 }, StripCase { 0.1, 100 }, StripCase { 0.005, 5 } }) {
            // Re-armed each round so every case starts from position 0.
            slider->SetzmDXWheel(true);
            slider->SetzmDXWheelFakt(c.fakt);
            slider->SetzmDXPosition(0);
            const TrackBarGeometry g = G();
            const TrackRect strip = g.WheelStrip();
            // The crosswise middle of the strip.
            const int across
                = g.IsVertical() ? (strip.left + strip.right) / 2 : (strip.top + strip.bottom) / 2;
            // The strip's end nearest the minimum: the bottom row upright, the left column lying.
            const int start = g.IsVertical() ? strip.bottom - 1 : strip.left;
            const int end = g.IsVertical() ? start - g.StripLength() : start + g.StripLength();
            QTest::mousePress(slider.get(), Qt::LeftButton, {}, At(g, start, across));
            QTest::mouseMove(slider.get(), At(g, end, across));
            QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, At(g, end, across));
            EXPECT_EQ(slider->zmDXPosition(), c.position) << c.fakt;
        }
    }

    TEST_P(TrackBarMouse, theMouseWheelTurnsTheStripAPixelPerNotch)
    {
        slider->SetzmDXWheel(true);
        const QPoint centre = slider->rect().center();
        // 240 eighths of a degree is two notches of 120 each.
        QWheelEvent twoNotches(centre, slider->mapToGlobal(centre), QPoint(), QPoint(0, 240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider.get(), &twoNotches);
        EXPECT_EQ(slider->WheelOffset(), 2.0);
        EXPECT_EQ(slider->zmDXPosition(), 14) << "2 of 140 pixels of a 0 .. 1000 range";
        // Both notches arrive in one event, which counts as one manual change.
        EXPECT_EQ(manualChanges, 1);
    }

    TEST_P(TrackBarMouse, aWheelLetGoInMotionCoastsOnTheTickOnlyWithDamping)
    {
        for (const double damp : { 0.0, 1.0 }) {
            slider->SetzmDXWheel(true);
            slider->SetzmDXWheelDamp(damp);
            slider->SetzmDXPosition(0);
            const TrackBarGeometry g = G();
            const TrackRect strip = g.WheelStrip();
            const int across = g.IsVertical() ? strip.right - 2 : strip.bottom - 2; // off the thumb
            const int start = g.IsVertical() ? strip.bottom - 1 : strip.left;
            // 14 pixels, worth 100 positions.
            const int end = g.IsVertical() ? start - 14 : start + 14;
            QTest::mousePress(slider.get(), Qt::LeftButton, {}, At(g, start, across));
            QTest::mouseMove(slider.get(), At(g, end, across));
            BroadcastTick(hub); // the speed is measured while dragging
            QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, At(g, end, across));
            EXPECT_EQ(slider->zmDXPosition(), 100);
            // With damping the wheel coasts, adding 300 positions over three ticks; without
            // damping it stays where it was let go.
            BroadcastTick(hub, 3);
            EXPECT_EQ(slider->zmDXPosition(), damp > 0 ? 400 : 100) << damp;
            BroadcastTick(hub, 20);
            // Twenty more ticks would carry it past the top, but it stops at 1000.
            EXPECT_EQ(slider->zmDXPosition(), damp > 0 ? 1000 : 100) << "it stops at the end";
        }
    }

    // The picture: the thumb where the position puts it, the band in its colour, a disabled
    // slider's plain groove.
    TEST_P(TrackBarMouse, theGrabbedPictureShowsTheThumbTheBandAndAPlainDisabledGroove)
    {
        // The tick applies the cleared mark, making 200 the band's origin; moving to 800 then
        // spans the band from 200 to 800.
        slider->SetzmDXPosition(200);
        slider->SetzmDXHasChanged(false);
        BroadcastTick(hub);
        slider->SetzmDXPosition(800);
        const TrackBarGeometry g = G();
        const QColor blue = ToQColor(slider->zmDXColorSelection());
        // Position 500 lies inside the band, so it must show the selection colour.
        const int inBand = g.PixelOfPosition(500);
        const QPoint bandPoint = At(g, inBand, 18);
        EXPECT_EQ(PixelAt(*slider, bandPoint.x(), bandPoint.y()), blue);

        // The thumb's middle line: white to 0x404040 over its lines, line 5 of 10 or 9 of 18.
        const QPoint thumbPoint = At(g, g.PixelOfPosition(800), 18);
        EXPECT_EQ(PixelAt(*slider, thumbPoint.x(), thumbPoint.y()), QColor(159, 159, 159));
        // Where the thumb stood at 200, only the window colour remains.
        const QPoint oldThumb = At(g, g.PixelOfPosition(200), 11);
        EXPECT_EQ(PixelAt(*slider, oldThumb.x(), oldThumb.y()),
            slider->palette().color(QPalette::Window));

        // Disabled, the slider shows no band: the band point and a point near the minimum both
        // show the line's start colour.
        slider->setEnabled(false);
        const QColor plain = ToQColor(slider->zmDXColorLineStart());
        EXPECT_EQ(PixelAt(*slider, bandPoint.x(), bandPoint.y()), plain) << "no band, plain groove";
        const QPoint nearMin = At(g, g.PixelOfPosition(100), 18);
        EXPECT_EQ(PixelAt(*slider, nearMin.x(), nearMin.y()), plain);
        slider->setEnabled(true);
        // Re-enabled, the groove near the minimum is drawn with its gradient again.
        EXPECT_NE(PixelAt(*slider, nearMin.x(), nearMin.y()), plain) << "enabled: the gradient";
    }

    INSTANTIATE_TEST_SUITE_P(BothOrientations, TrackBarMouse,
        ::testing::Values(Orientation::zmtVertical, Orientation::zmtHorizontal),
        [](const auto& info) {
            // Names the two instantiations Upright and Lying.
            return info.param == Orientation::zmtVertical ? "Upright" : "Lying";
        });

    // 36 × 150 upright, turned to 150 × 36 lying.
    TEST(TrackBarRange, clampsItsBoundsSelectionAndPositionAndTurnsWithItsOrientation)
    {
        TzmDXTrackBarInt slider;
        EXPECT_EQ(slider.size(), QSize(36, 150));
        slider.SetzmDXOrientation(TzmDXTrackBarOrientation::zmtHorizontal);
        EXPECT_EQ(slider.size(), QSize(150, 36));
        slider.SetzmDXPosition(5000);
        EXPECT_EQ(slider.zmDXPosition(), 1000);
        // A minimum of 1000 would meet the maximum, so it is held one below, at 999. A maximum of
        // -5 would fall below that minimum and is refused.
        slider.SetzmDXMin(1000);
        EXPECT_EQ(slider.zmDXMin(), 999);
        slider.SetzmDXMax(-5);
        EXPECT_EQ(slider.zmDXMax(), 1000);
        slider.SetSelection(-100, 5000);
        EXPECT_EQ(slider.zmDXSelStart(), 999);
        EXPECT_EQ(slider.zmDXSelEnd(), 1000);
        // The lowest int32 is held one above, at -2147483647, while the highest is accepted for
        // both the maximum and the position.
        slider.SetzmDXMin(std::numeric_limits<std::int32_t>::min());
        EXPECT_EQ(slider.zmDXMin(), -2147483647);
        slider.SetzmDXMax(std::numeric_limits<std::int32_t>::max());
        slider.SetzmDXPosition(std::numeric_limits<std::int32_t>::max());
        EXPECT_EQ(slider.zmDXPosition(), std::numeric_limits<std::int32_t>::max());
        // The thumb length is capped at 100, and a line width of 0 is raised to 1.
        slider.SetzmDXThumblength(1000);
        EXPECT_EQ(slider.zmDXThumblength(), 100);
        slider.SetzmDXLineWidth(0);
        EXPECT_EQ(slider.zmDXLineWidth(), 1);
    }

} // namespace track_bar_mouse_test
} // namespace nd::test
