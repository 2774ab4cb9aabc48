/*
 * Drives the 3D view widget end to end. Pixel checks on grabbed images cover the axes, tick
 * labels, primitives and auto-scale. QTest mouse events cover the tool cycle, drags and the
 * double-click reset. Ticks sent through a hub cover the animation, and a memory stream covers
 * saving and loading the view. ContentView hooks the buffered paint callback so that each check
 * draws its own red content over the axes. Expected pixels are computed from kOrigin and kUnit,
 * which match the default 15-pixel base scale and a 10-pixel border.
 */
#include "engine/Stream.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXMessager.h"
#include "support/WidgetProbes.h"
#include "visual/ControlFont.h"
#include "visual/ProgramCursors.h"
#include "visual/QtColor.h"
#include "visual/TzmDXVisual3D.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace nd::Visual3DTest {

const QColor kAxisColour = ToQColor(clAqua);
const QColor kContentColour = ToQColor(clRed);
const QColor kBlack = ToQColor(clBlack);

// A 200 x 200 view with border 10: inner 180 x 180, origin at inner (90, 90), i.e. control
// (100, 100); one world unit is 15 pixels.
constexpr int kOrigin = 100;
// Pixels per world unit at zoom 1, from the default base scale of 15.
constexpr int kUnit = 15;

// A view whose content is drawn in red by a test's paint event.
struct ContentView {
    TzmDXVisual3D view;
    // Drawing for the paint callback; left empty, the view shows only its axes.
    std::function<void(TzmDXVisual3D&, QPainter&)> content;

    ContentView()
    {
        // The callback captures this and reads content at paint time, so content can be set after
        // construction.
        view.OnzmDXPaintBuffered = [this](QPainter& painter) {
            if (!content)
                return;
            // A red pen with no brush: shapes appear as red outlines unless the content sets its
            // own brush.
            painter.setPen(kContentColour);
            painter.setBrush(Qt::NoBrush);
            content(view, painter);
        };
    }
};

// Text is smoothed, so its pixels are told by not being background.
int InkedPixels(const QImage& image, const QRect& area)
{
    // The area's pixel count minus its black pixels.
    return area.width() * area.height() - test::CountPixels(image, area, kBlack);
}

bool IsAt(const QImage& image, QPoint p, const QColor& colour)
{
    return test::PixelIs(image, p.x(), p.y(), colour);
}

TEST(Visual3D, axesRunRightUpAndDiagonallyFromTheOriginAndACountOfZeroHidesOne)
{
    TzmDXVisual3D view;
    QImage image = test::Grab(view);
    // The x and y axes reach at least 4 units; the z axis runs diagonally at a quarter of its
    // depth, so its pixels sit equally right and up.
    EXPECT_TRUE(IsAt(image, { kOrigin + 4 * kUnit, kOrigin }, kAxisColour)) << "x";
    EXPECT_TRUE(IsAt(image, { kOrigin, kOrigin - 4 * kUnit }, kAxisColour)) << "y";
    EXPECT_TRUE(IsAt(image, { kOrigin + 10, kOrigin - 10 }, kAxisColour)) << "z, a quarter long";
    // Below and to the right of the origin no axis is drawn.
    EXPECT_TRUE(IsAt(image, { kOrigin + 5, kOrigin + 5 }, kBlack)) << "nothing below";

    // An x count of zero hides the x axis while the y axis stays.
    view.zmDXXYZCount().SetzmDXx(0);
    image = test::Grab(view);
    EXPECT_TRUE(IsAt(image, { kOrigin + 4 * kUnit, kOrigin }, kBlack)) << "hidden";
    EXPECT_TRUE(IsAt(image, { kOrigin, kOrigin - 4 * kUnit }, kAxisColour));
}

TEST(Visual3D, ticksAreLabelledExceptAtZero)
{
    TzmDXVisual3D view;
    view.SetzmDXFont(ControlFont(9));
    // The y and z axes are hidden, so any ink under the x axis comes from its labels.
    view.zmDXXYZCount().SetzmDXy(0);
    view.zmDXXYZCount().SetzmDXz(0);
    const QImage image = test::Grab(view);
    // Labels hang below the x axis, two pixels right of their tick.
    const QRect zeroLabel(kOrigin + 3, kOrigin + 2, 8, 7);
    const QRect oneLabel(kOrigin + kUnit + 3, kOrigin + 2, 8, 7);
    EXPECT_EQ(InkedPixels(image, zeroLabel), 0);
    // Smoothed text spreads its ink, so more than 5 non-black pixels count as a label.
    EXPECT_GT(InkedPixels(image, oneLabel), 5);

    // A rounding of -1 turns the labels off.
    view.zmDXXYZScaleRound().SetzmDXx(-1);
    EXPECT_EQ(InkedPixels(test::Grab(view), oneLabel), 0) << "no labels";
}

struct PlacementCase {
    const char* what;
    std::function<void(TzmDXVisual3D&)> set;
    Vec3 world;
    QPoint expected;
};

TEST(Visual3D, aWorldPointIsDrawnWhereRotationZoomAndScrollPutIt)
{
    // Worked with (2, 3): plain gives +30 and -45. A quarter turn about z sends it to (-3, 2),
    // that is -45 and -30, and the base and user turns of 45 add to the same result. Zoom 2 on x
    // gives 60. A null of 10 shifts the point 18 pixels. Depth 4 is 60, a quarter of which is 15
    // right and 15 up.
    const PlacementCase cases[] = {
        { "plain", [](TzmDXVisual3D&) {}, { 2, 3, 0 }, { kOrigin + 30, kOrigin - 45 } },
        { "turned a quarter about z", [](TzmDXVisual3D& v) { v.zmDXRotate().SetzmDXz(90); },
            { 2, 3, 0 }, { kOrigin - 45, kOrigin - 30 } },
        { "base turn adds to the user's",
            [](TzmDXVisual3D& v) {
                v.zmDXResetRotate().SetzmDXz(45);
                v.zmDXRotate().SetzmDXz(45);
            },
            { 2, 3, 0 }, { kOrigin - 45, kOrigin - 30 } },
        { "zoomed", [](TzmDXVisual3D& v) { v.zmDXScale().SetzmDXx(2); }, { 2, 3, 0 },
            { kOrigin + 60, kOrigin - 45 } },
        { "scrolled", [](TzmDXVisual3D& v) { v.zmDXNull().SetzmDXx(10); }, { 2, 3, 0 },
            { kOrigin + 18 + 30, kOrigin - 45 } },
        { "depth", [](TzmDXVisual3D&) {}, { 0, 0, 4 }, { kOrigin + 15, kOrigin - 15 } },
    };
    for (const auto& c : cases) {
        ContentView v;
        c.set(v.view);
        v.content
            = [&c](TzmDXVisual3D& view, QPainter& painter) { view.Cross3D(painter, c.world, 3); };
        const QImage image = test::Grab(v.view);
        EXPECT_TRUE(IsAt(image, c.expected, kContentColour)) << c.what;
        // The arms reach 3 pixels right and 3 pixels up from the centre.
        EXPECT_TRUE(IsAt(image, c.expected + QPoint(3, 0), kContentColour)) << c.what;
        EXPECT_TRUE(IsAt(image, c.expected + QPoint(0, -3), kContentColour)) << c.what;
        const ScreenPoint s = v.view.Project(c.world);
        // Project gives inner coordinates; adding the 10-pixel border gives control pixels.
        EXPECT_EQ(QPoint(s.x + 10, s.y + 10), c.expected) << c.what;
        // Unproject returns depth zero, so only points at z 0 can round-trip.
        if (c.world.z == 0) {
            const Vec3 back = v.view.Unproject(c.expected);
            EXPECT_NEAR(back.x, c.world.x, 1e-9) << c.what;
            EXPECT_NEAR(back.y, c.world.y, 1e-9) << c.what;
        }
    }
}

// The factor fitted after a paint applies to the next one; the axes keep their length.
TEST(Visual3D, theAutoScaleFitsTheContentFromTheNextPaint)
{
    ContentView v;
    v.view.SetzmDXAutoScaleOn(true);
    v.view.zmDXAutoScale().SetzmDXx(0);
    v.view.zmDXAutoScale().SetzmDXy(0);
    v.content = [](TzmDXVisual3D& view, QPainter& painter) {
        view.Cross3D(painter, { 10, 4, 0 }, 0); // the largest content: feeds the maxima
        view.Cross3D(painter, { 5, 2, 0 }, 3);
    };
    // The first paint uses factor 1: (5, 2) lands 75 right and 30 up.
    QImage image = test::Grab(v.view);
    EXPECT_TRUE(IsAt(image, { kOrigin + 75, kOrigin - 30 }, kContentColour)) << "unscaled";
    // This paint uses the factors fitted after the first one.
    image = test::Grab(v.view);
    // x fits 90 pixels right of the home origin to 10 units, y 90 up to 4.
    EXPECT_DOUBLE_EQ(v.view.AutoScale().Factor().x, 90.0 / 10 / kUnit);
    EXPECT_DOUBLE_EQ(v.view.AutoScale().Factor().y, 90.0 / 4 / kUnit);
    // Worked: 5 * 15 * 0.6 = 45 right and 2 * 15 * 1.5 = 45 up.
    EXPECT_TRUE(IsAt(image, { kOrigin + 45, kOrigin - 45 }, kContentColour)) << "fitted";
    EXPECT_TRUE(IsAt(image, { kOrigin + 4 * kUnit, kOrigin }, kAxisColour)) << "axis length kept";
}

TEST(Visual3D, aPieFillsClockwiseFromTwelveInThePenColour)
{
    ContentView v;
    // With all three axes hidden, only the pie's colours remain.
    v.view.zmDXXYZCount().SetzmDXx(0);
    v.view.zmDXXYZCount().SetzmDXy(0);
    v.view.zmDXXYZCount().SetzmDXz(0);
    v.content = [](TzmDXVisual3D& view, QPainter& painter) {
        // The blue brush fills the rest of the disc while the red pen marks the percent.
        painter.setBrush(QColor(Qt::blue));
        view.Pie3D(painter, {}, 25, 20);
    };
    const QImage image = test::Grab(v.view);
    // The twelve-to-three quarter is the 25 percent, in the pen colour.
    EXPECT_TRUE(IsAt(image, { kOrigin + 8, kOrigin - 8 }, kContentColour)) << "12 to 3";
    EXPECT_TRUE(IsAt(image, { kOrigin - 8, kOrigin - 8 }, QColor(Qt::blue)));
    EXPECT_TRUE(IsAt(image, { kOrigin + 8, kOrigin + 8 }, QColor(Qt::blue)));
}

struct PrimitiveCase {
    const char* what;
    std::function<void(TzmDXVisual3D&, QPainter&)> draw;
    QPoint through;
};

TEST(Visual3D, primitivesDrawThroughTheirProjectedPoints)
{
    // Worked: the line at y -2 is row 130 and runs x 70 to 130. The polygon's closing edge runs
    // from (-2, -4) back to (-2, -2). The rect's right side is x 2, column 130. The cube point
    // lies on the edge at lowest x and depth zero along y. The ball's pole is y -4 + 2. The
    // circle's first point is 1 unit along +x. The triangle passes 4 pixels left of the projected
    // (145, 145), and the dash 2 pixels right of (145, 175).
    const PrimitiveCase cases[] = {
        { "line",
            [](auto& v, auto& p) {
                v.Line3D(p, { -2, -2, 0 }, { 2, -2, 0 });
            },
            { kOrigin + 20, kOrigin + 30 } },
        { "polygon closes",
            [](auto& v, auto& p) {
                v.Polygon3D(p, { { -2, -2, 0 }, { 2, -2, 0 }, { -2, -4, 0 } }, true, false);
            },
            { kOrigin - 30, kOrigin + 45 } },
        { "rect",
            [](auto& v, auto& p) {
                v.Rect3D(p, { 0, -3, 0 }, false, {}, { 4, 2, 1 });
            },
            { kOrigin + 30, kOrigin + 40 } },
        { "cube's joining edge",
            [](auto& v, auto& p) {
                v.Cube3D(p, { -3, -3, -1 }, {}, { 2, 2, 2 });
            },
            { kOrigin - 60, kOrigin + 45 } },
        { "ball pole",
            [](auto& v, auto& p) {
                v.Ball3D(p, { 0, -4, 0 }, 6, { 2, 2, 2 });
            },
            { kOrigin, kOrigin + 30 } },
        { "circle",
            [](auto& v, auto& p) {
                v.Circle3D(p, { -4, -3, 0 }, false, 8, {}, { 1, 1, 1 });
            },
            { kOrigin - 45, kOrigin + 45 } },
        { "left triangle tip",
            [](auto& v, auto& p) {
                v.LeftTriangle3D(p, { 3, -3, 0 }, 4);
            },
            { kOrigin + 41, kOrigin + 45 } },
        { "dash",
            [](auto& v, auto& p) {
                v.Dash3D(p, { 3, -5, 0 }, 4);
            },
            { kOrigin + 47, kOrigin + 75 } },
    };
    for (const auto& c : cases) {
        ContentView v;
        v.content = c.draw;
        const QImage image = test::Grab(v.view);
        EXPECT_TRUE(IsAt(image, c.through, kContentColour)) << c.what;
    }
}

TEST(Visual3D, theRightButtonCyclesTheToolCursorsAndADoubleClickResetsTheView)
{
    TzmDXVisual3D view;
    int changes = 0;
    view.OnzmDXViewChange = [&] { ++changes; };
    std::vector<int> cursors { view.ToolCursorNumber() };
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(&view, Qt::RightButton);
        cursors.push_back(view.ToolCursorNumber());
        // The widget's cursor image must match the program cursor for each tool number.
        EXPECT_EQ(view.cursor().pixmap().toImage(),
            ProgramCursor(view.ToolCursorNumber()).pixmap().toImage());
    }
    EXPECT_EQ(cursors, (std::vector<int> { 100, 101, 102, 100 }));
    // Distinct images for cursors 100 and 101, so the previous check can tell tools apart.
    EXPECT_FALSE(ProgramCursor(100).pixmap().toImage() == ProgramCursor(101).pixmap().toImage());

    view.zmDXRotate().SetAll(10, 20, 30);
    view.zmDXScale().SetAll(2, 3, 4);
    view.zmDXNull().SetzmDXx(-12);
    // This moves the tool to 101, so the double click must also reset the tool to 100.
    QTest::mouseClick(&view, Qt::RightButton);
    QTest::mouseDClick(&view, Qt::LeftButton);
    QTest::mouseRelease(&view, Qt::LeftButton);
    EXPECT_EQ(view.ToolCursorNumber(), 100);
    EXPECT_EQ(view.zmDXRotate().zmDXz(), 0);
    EXPECT_EQ(view.zmDXScale().zmDXy(), 1);
    EXPECT_EQ(view.zmDXNull().zmDXx(), 0);
    EXPECT_EQ(view.ViewMatrix(), BuildViewMatrix({ 1, 1, 1 }, { 15, 15, 15 }, {}, {}));
    // Only the reset reports a change; right clicks do not.
    EXPECT_EQ(changes, 1);
}

struct DragCase {
    int toolClicks;
    QPoint move;
    Vec3 rotate;
    Vec3 zoom;
    double nullX, nullY;
};

TEST(Visual3D, aLeftDragRotatesZoomsOrScrollsByTheToolAndReportsEachMove)
{
    // Worked: rotate turns x by -dy / 2 and y by -dx / 2, so (10, -6) gives 3 and -5. Zoom moves
    // in two 5-pixel steps at 0.95 each, 0.95 * 0.95 = 0.9025, and 80 pixels up is held at the
    // maximum of 1.5. Scroll moves the null by the pixel delta.
    const DragCase cases[] = {
        { 0, { 10, -6 }, { 3, -5, 0 }, { 1, 1, 1 }, 0, 0 },
        { 1, { 10, 0 }, { 0, 0, 0 }, { 0.9025, 0.9025, 0.9025 }, 0, 0 }, // 0.95 per 5 pixels
        { 1, { 0, -80 }, { 0, 0, 0 }, { 1.5, 1.5, 1.5 }, 0, 0 }, // held at the maximum
        { 2, { 5, 3 }, { 0, 0, 0 }, { 1, 1, 1 }, 5, 3 },
    };
    for (const auto& c : cases) {
        TzmDXVisual3D view;
        view.SetzmDXScaleMax(1.5);
        int changes = 0;
        view.OnzmDXViewChange = [&] { ++changes; };
        for (int i = 0; i < c.toolClicks; ++i)
            QTest::mouseClick(&view, Qt::RightButton);
        const QPoint from(100, 100);
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        // The drag moves in two halves, so it makes two reports.
        QTest::mouseMove(&view, from + c.move / 2);
        QTest::mouseMove(&view, from + c.move);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, from + c.move);
        QTest::mouseMove(&view, from); // no button: no change
        for (int i = 0; i < kAxisCount; ++i) {
            EXPECT_NEAR(view.zmDXRotate().Value(i), c.rotate[i], 1e-12) << c.toolClicks;
            EXPECT_NEAR(view.zmDXScale().Value(i), c.zoom[i], 1e-12) << c.toolClicks;
        }
        EXPECT_EQ(view.zmDXNull().zmDXx(), c.nullX);
        EXPECT_EQ(view.zmDXNull().zmDXy(), c.nullY);
        EXPECT_EQ(changes, 2) << "one report per move";
        // The matrix is rebuilt from the zoom, base 15, no base turn and the user rotation after
        // each move.
        EXPECT_EQ(view.ViewMatrix(),
            BuildViewMatrix(Vec3 { view.zmDXScale().zmDXx(), view.zmDXScale().zmDXy(),
                                view.zmDXScale().zmDXz() },
                { 15, 15, 15 }, {},
                { view.zmDXRotate().zmDXx(), view.zmDXRotate().zmDXy(),
                    view.zmDXRotate().zmDXz() }));
    }
}

TEST(Visual3D, withoutMouseControlTheMouseLeavesTheViewAlone)
{
    TzmDXVisual3D view;
    view.SetzmDXMouseControl(false);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    int changes = 0;
    view.OnzmDXViewChange = [&] { ++changes; };
    // With mouse control off, neither the right click nor the drag changes the tool, the rotation
    // or the report count.
    QTest::mouseClick(&view, Qt::RightButton);
    QTest::mousePress(&view, Qt::LeftButton, {}, { 100, 100 });
    QTest::mouseMove(&view, { 120, 80 });
    QTest::mouseRelease(&view, Qt::LeftButton, {}, { 120, 80 });
    EXPECT_EQ(view.Tool(), ViewTool::Rotate);
    EXPECT_EQ(view.zmDXRotate().zmDXx(), 0);
    EXPECT_EQ(changes, 0);
    view.SetzmDXMouseControl(true);
    // Turning mouse control back on shows the rotate tool cursor again.
    EXPECT_EQ(view.ToolCursorNumber(), 100);
}

// The animation turns the matrix on each tick while the view follows the timer and is shown; the
// stored rotation stays, and switching the animation off returns the view to it.
TEST(Visual3D, theAnimationTurnsTheViewOnTicksAndSwitchingItOffRestoresTheRotation)
{
    TzmDXMessager hub(nullptr);
    TzmDXVisual3D view;
    view.zmDXMessagerLink().SetMessager(&hub);
    view.zmDXRotate().SetzmDXy(30);
    const Matrix3 stored = view.ViewMatrix();
    view.SetzmDXAnimate(true);
    view.show();
    test::BroadcastTick(hub);
    EXPECT_EQ(view.ViewMatrix(), stored) << "not following the timer: no step";

    view.SetzmDXUpDateOnTimer(true);
    // Each tick turns the view by 2 degrees.
    view.SetzmDXAnimateSpeed(2);
    test::BroadcastTick(hub);
    // The turns multiply on the right of the stored matrix, x before y.
    EXPECT_EQ(view.ViewMatrix(), stored * RotationXDegrees(2) * RotationYDegrees(2));
    test::BroadcastTick(hub);
    // The animation changes only the matrix, never the stored rotation.
    EXPECT_EQ(view.zmDXRotate().zmDXy(), 30);

    view.SetzmDXAnimate(false);
    // Switching the animation off restores the stored matrix at once, and later ticks leave it.
    EXPECT_EQ(view.ViewMatrix(), stored);
    test::BroadcastTick(hub);
    EXPECT_EQ(view.ViewMatrix(), stored);
}

TEST(Visual3D, theStoredViewIsEightDoublesAndADamagedOneChangesNothing)
{
    TzmDXVisual3D saved;
    saved.zmDXNull().SetzmDXx(12.5);
    saved.zmDXNull().SetzmDXy(-3);
    saved.zmDXRotate().SetAll(1, 2, 3);
    saved.zmDXScale().SetAll(4, 5, 6e5); // beyond the zoom limit: stored as it is
    MemoryStream stream;
    // Two null values, three rotations and three scales, 8 bytes each: 64 bytes.
    saved.SaveView(stream);
    int size = 0;
    saved.AddViewSize(size);
    EXPECT_EQ(size, 64);
    EXPECT_EQ(stream.Size(), 64);

    TzmDXVisual3D loaded;
    // Rewinds the stream so the load reads from the start.
    stream.Seek(0);
    loaded.LoadView(stream);
    EXPECT_EQ(loaded.zmDXNull().zmDXx(), 12.5);
    EXPECT_EQ(loaded.zmDXNull().zmDXy(), -3);
    EXPECT_EQ(loaded.zmDXRotate().zmDXz(), 3);
    EXPECT_EQ(loaded.zmDXScale().zmDXx(), 4);
    EXPECT_EQ(loaded.zmDXScale().zmDXz(), 6e5);
    EXPECT_EQ(loaded.ViewMatrix(), saved.ViewMatrix());

    std::vector<std::uint8_t> bytes = stream.Bytes();
    // Cut to 56 bytes, seven of the eight doubles.
    bytes.resize(56);
    MemoryStream shortStream(bytes);
    TzmDXVisual3D untouched;
    // The short stream throws StreamError, and the view keeps its defaults, so a failed load
    // assigns nothing.
    EXPECT_THROW(untouched.LoadView(shortStream), StreamError);
    EXPECT_EQ(untouched.zmDXNull().zmDXx(), 0);
    EXPECT_EQ(untouched.zmDXRotate().zmDXx(), 0);
}

} // namespace nd::Visual3DTest
