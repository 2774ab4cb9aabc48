/*
 * Drives TzmDXTrackFieldDouble as a shown widget through mouse events, hub messages and ticks,
 * then checks its thumb, its values, its pixels and what it sends. The fixture sets it up as the
 * cloud's manual field on a TzmDXMessager hub. SentCounter takes the hub's broadcast hook to count
 * sends by sender and name. Incoming value messages and resets take effect only at a hub tick,
 * while bowl and speed messages apply at once. Several tests check that the field and its peers do
 * not echo what they were told. Two tests post from a second thread while the GUI thread ticks.
 */
#include "engine/MessageProbe.h"
#include "engine/TzmDXMessager.h"
#include "granular/TzmDXTransCloud.h"
#include "support/WidgetProbes.h"
#include "visual/TzmDXTrackFieldDouble.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <thread>

namespace nd::TrackFieldWidgetTest {

// A broadcast tick is when the field applies received values, resets and momentum.
void Tick(TzmDXMessager& hub, int times = 1)
{
    for (int i = 0; i < times; ++i)
        test::BroadcastTick(hub);
}

// Each call renders the widget again, so it also counts as a paint.
QColor PixelAt(QWidget& widget, int x, int y) { return test::Grab(widget).pixelColor(x, y); }

// Brightest channel: a glowing thumb reads high on dark ground whatever its hue.
int Brightness(const QColor& c) { return std::max({ c.red(), c.green(), c.blue() }); }

constexpr const char* kX = "M_ValueManual1";
constexpr const char* kY = "M_ValueManual2";
constexpr const char* kBowl = "M_BowlDepthManualField";
constexpr const char* kSpeed = "M_SpeedManualField";

// The cloud's manual field as the main window sets it up.
void MakeManualField(TzmDXTrackFieldDouble& f, TzmDXMessager* hub)
{
    // At 157 by 124 the usable pixels run 1 to 156 by 1 to 123; the range 0 to 2 with both values
    // at 1 puts the thumb at (78,62).
    f.resize(157, 124);
    f.SetzmDXThumbwidth(50);
    f.SetzmDXBevelOn(true);
    f.SetColor(clBlack);
    f.SetzmDXColorBackgroundLines(clGray);
    f.SetzmDXMaxDouble(2);
    f.SetzmDXMessageValueDoubleX(kX);
    f.SetzmDXMessageValueDoubleY(kY);
    f.SetzmDXMessageBowlDepth(kBowl);
    f.SetzmDXMessageSpeed(kSpeed);
    f.SetzmDXValueDoubleX(1);
    f.SetzmDXValueDoubleY(1);
    // The hub is linked last, after the message names it will listen and send on are set.
    f.zmDXMessagerLink().SetMessager(hub);
}

// Counts what each member sends on the hub, by sender and name.
struct SentCounter {
    explicit SentCounter(TzmDXMessager& hub)
    {
        // The counter records every broadcast on the hub: a count per sender and name, and the
        // last double value per name whatever the sender.
        hub.OnzmDXBroadCast = [this](Component* sender, const TDXMsgChannel&, TDXMsg& msg) {
            ++sent[{ sender, msg.Name.Str() }];
            last[msg.Name.Str()] = msg.DblValue;
        };
    }
    int From(const Component* c, const std::string& name) const
    {
        const auto it = sent.find({ c, name });
        // A pair never sent counts as zero.
        return it == sent.end() ? 0 : it->second;
    }
    int FromAny(const Component* c) const
    {
        int n = 0;
        for (const auto& [key, count] : sent)
            n += key.first == c ? count : 0;
        return n;
    }
    std::map<std::pair<const Component*, std::string>, int> sent;
    std::map<std::string, double> last;
};

void Send(TzmDXMessager& hub, const char* name, double value)
{
    TDXMsg msg = MakeMsg(name);
    msg.DblValue = value;
    // Sent with no sender component, so SentCounter files these under nullptr and never under the
    // field.
    hub.Broadcast(nullptr, "ALL", msg);
}

class TrackFieldWidget : public testing::Test {
protected:
    void SetUp() override
    {
        MakeManualField(field, &hub);
        field.show();
        // The window must be exposed before grabs and QTest mouse events reach it; an ASSERT in
        // SetUp ends the test on failure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    }

    // The thumb centre is truncated to whole pixels.
    QPoint Thumb() const { return { int(field.ThumbX()), int(field.ThumbY()) }; }

    // hub is declared before field, so the field is destroyed first while the hub it links to
    // still exists.
    TzmDXMessager hub { nullptr };
    TzmDXTrackFieldDouble field;
};

TEST_F(TrackFieldWidget, pressingOnTheThumbKeepsTheGrabOffsetAndPressingElsewhereJumps)
{
    int manualChanges = 0;
    field.OnzmDXChangeManual = [&] { ++manualChanges; };
    const QPoint centre = Thumb();
    EXPECT_EQ(centre, QPoint(78, 62));

    // 10 by -8 from the centre lies inside the thumb's 25-pixel radius, so this press grabs the
    // thumb.
    const QPoint onThumb = centre + QPoint(10, -8);
    QTest::mousePress(&field, Qt::LeftButton, {}, onThumb);
    EXPECT_TRUE(field.IsDragging());
    EXPECT_EQ(Thumb(), centre) << "the thumb does not jump under the mouse";
    QTest::mouseMove(&field, onThumb + QPoint(30, 20));
    EXPECT_EQ(Thumb(), centre + QPoint(30, 20));
    QTest::mouseRelease(&field, Qt::LeftButton, {}, onThumb + QPoint(30, 20));
    EXPECT_FALSE(field.IsDragging());
    // The release point 108,82 is the centre plus the 30,20 drag.
    EXPECT_EQ(field.Position(), PositionOfPixel(field.UsableRectangle(), 108, 82));
    EXPECT_GE(manualChanges, 2);

    // (20,110) is far outside the thumb, so the press moves the thumb there.
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(20, 110));
    EXPECT_EQ(Thumb(), QPoint(20, 110)) << "a press beside the thumb brings it under the mouse";
    QTest::mouseMove(&field, QPoint(400, -40));
    // The mouse past the top right clamps to the usable corner (156,1); pixel 1 at the top is the
    // highest Y value, so both values end at the maximum 2.
    EXPECT_EQ(Thumb(), QPoint(156, 1)) << "held inside the field";
    QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(400, -40));
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleX(), 2.0);
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleY(), 2.0);
}

TEST_F(TrackFieldWidget, displayOnlyFieldsIgnoreTheMouseAndShowTheirTextOverTheThumb)
{
    // Track mode makes the field display-only, so the click below must not move the thumb.
    field.SetzmDXValueTrackMode(true);
    field.SetzmDXValueThumbText(QStringLiteral("XYZ"));
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(20, 110));
    EXPECT_EQ(Thumb(), QPoint(78, 62));

    const auto textPixels = [&] {
        const QImage image = test::Grab(field);
        int bright = 0;
        // The band scanned is the 14 rows just above the thumb's top edge at 62 - 25.
        for (int y = 62 - 25 - 14; y < 62 - 25; ++y)
            for (int x = 60; x < 97; ++x)
                bright += Brightness(image.pixelColor(x, y)) > 200 ? 1 : 0;
        return bright;
    };
    EXPECT_GT(textPixels(), 5);
    field.SetzmDXValueThumbText({});
    EXPECT_EQ(textPixels(), 0);
    // The inactive thumb is grey, not glowing.
    const QColor middle = PixelAt(field, 78, 62);
    EXPECT_LT(Brightness(middle), 160);
    EXPECT_GT(Brightness(middle), 90);
    EXPECT_EQ(middle.red(), middle.blue());
}

TEST_F(TrackFieldWidget, aThrownThumbKeepsMovingAfterTheReleaseOnlyWithASpeed)
{
    // The same throw runs twice: at speed 0.9 the factor is 1 and the velocity is kept, at speed 0
    // it is gone.
    for (double speed : { 0.9, 0.0 }) {
        field.SetzmDXThumbSpeed(speed);
        field.SetzmDXValueDoubleX(0.5);
        field.SetzmDXValueDoubleY(1.0);
        QPoint mouse = Thumb();
        QTest::mousePress(&field, Qt::LeftButton, {}, mouse);
        // A tick after each 5-pixel move lets the held thumb measure 5 pixels per tick.
        for (int i = 0; i < 3; ++i) {
            mouse += QPoint(5, 0);
            QTest::mouseMove(&field, mouse);
            Tick(hub);
        }
        QTest::mouseRelease(&field, Qt::LeftButton, {}, mouse);
        const double released = field.ThumbX();
        Tick(hub, 4);
        if (speed > 0) {
            EXPECT_DOUBLE_EQ(field.ThumbX(), released + 4 * 5) << "the drag's 5 pixels a tick";
            EXPECT_GT(field.zmDXValueDoubleX(), 0.5);
        } else {
            EXPECT_EQ(field.ThumbX(), released) << "no momentum at speed 0";
        }
    }
}

TEST_F(TrackFieldWidget, aValueMessageMovesTheThumbAtTheNextTickAndNothingGoesBack)
{
    // The probe sends on the hub like another component, so its messages count as received values.
    test::MessageProbe engine(nullptr, "Engine", &hub);
    SentCounter counter(hub);
    EXPECT_GT(Brightness(PixelAt(field, 78, 62)), 240) << "the glowing thumb in the middle";

    engine.zmDXMessagerLink().SendDouble(kX, 1.5);
    engine.zmDXMessagerLink().SendDouble(kY, 0.5);
    // The received value is only stored; the thumb waits for the tick.
    EXPECT_EQ(Thumb(), QPoint(78, 62)) << "not before the tick";
    Tick(hub);
    // 1.5 of 2 is position 750: pixel 1 + 155 x 0.75; 0.5 is 250: 123 - 122 x 0.25.
    EXPECT_EQ(Thumb(), QPoint(117, 93));
    EXPECT_GT(Brightness(PixelAt(field, 117, 93)), 240);
    EXPECT_LT(Brightness(PixelAt(field, 78, 62)), 200) << "the old place shows the background";
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleX(), 1.5);
    // The counter only sees sends made after it was built, so any send here would be an echo.
    EXPECT_EQ(counter.FromAny(&field), 0) << "a received value is not sent back";
    EXPECT_TRUE(field.zmDXHasChanged());

    // NaN is refused, infinity lands on the edge.
    engine.zmDXMessagerLink().SendDouble(kX, std::numeric_limits<double>::quiet_NaN());
    Tick(hub);
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleX(), 1.5);
    engine.zmDXMessagerLink().SendDouble(kX, -std::numeric_limits<double>::infinity());
    Tick(hub);
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleX(), 0.0);
}

TEST_F(TrackFieldWidget, resetMessagesClearTheChangeMarkAtTheTickWithoutMovingTheThumb)
{
    double x = 0.25;
    for (const char* reset : { "M_GlobalTrackbarReset", "M_Reset" }) {
        // x becomes 0.5, then 0.75, so each pass sets a new value and raises the change mark.
        field.SetzmDXValueDoubleX(x += 0.25);
        field.SetzmDXSelShowNext(true);
        ASSERT_TRUE(field.zmDXHasChanged());
        const FieldPosition before = field.Position();
        Send(hub, reset, 0);
        EXPECT_TRUE(field.zmDXHasChanged()) << reset << ": waits for the tick";
        Tick(hub);
        EXPECT_FALSE(field.zmDXHasChanged()) << reset;
        EXPECT_FALSE(field.zmDXSelShowNext()) << reset;
        EXPECT_EQ(field.Position(), before) << reset;
    }
    // Cleared in code: at the tick with a hub, at once without.
    field.SetzmDXValueDoubleX(0.5);
    // With a hub, clearing the mark waits for the tick; the lone field below has no hub and clears
    // at once.
    field.SetzmDXHasChanged(false);
    EXPECT_TRUE(field.zmDXHasChanged());
    Tick(hub);
    EXPECT_FALSE(field.zmDXHasChanged());
    TzmDXTrackFieldDouble alone;
    alone.SetzmDXValueDoubleX(0.5);
    alone.SetzmDXHasChanged(false);
    EXPECT_FALSE(alone.zmDXHasChanged());
}

TEST_F(TrackFieldWidget, bowlAndSpeedMessagesTakeEffectAtOnceAndTheirSettersAnnounceThem)
{
    SentCounter counter(hub);
    struct Case {
        const char* name;
        double sent, expected;
    };
    // Bowl depth is held to 0 to 1 and speed to no less than 0; NaN leaves the bowl at 1, after 7
    // was clamped to 1.
    const Case cases[] = {
        { kBowl, 0.5, 0.5 },
        { kBowl, 7, 1 },
        { kBowl, std::numeric_limits<double>::quiet_NaN(), 1 },
        { kSpeed, 0.9, 0.9 },
        { kSpeed, -3, 0 },
    };
    for (const Case& c : cases) {
        Send(hub, c.name, c.sent);
        // Unlike value messages these apply without a tick, so the getters are read straight after
        // the send.
        const double now
            = c.name == std::string(kBowl) ? field.zmDXBowlDepth() : field.zmDXThumbSpeed();
        EXPECT_EQ(now, c.expected) << c.name << " " << c.sent;
    }
    // Settings that were received are not announced again.
    EXPECT_EQ(counter.FromAny(&field), 0);

    field.SetzmDXBowlDepth(0.25);
    field.SetzmDXThumbSpeed(0.5);
    // Setting the same speed a second time announces nothing.
    field.SetzmDXThumbSpeed(0.5);
    EXPECT_EQ(counter.From(&field, kBowl), 1);
    EXPECT_EQ(counter.From(&field, kSpeed), 1) << "only a new value is announced";
    EXPECT_EQ(counter.last[kBowl], 0.25);
}

TEST_F(TrackFieldWidget, theBackgroundIsBuiltOnlyWhenItsLookChanges)
{
    // The first grab builds the background, so the count is taken after it.
    test::Grab(field);
    const int builds = field.BackgroundBuilds();
    for (double x : { 0.0, 0.5, 1.5, 2.0 }) {
        field.SetzmDXValueDoubleX(x);
        test::Grab(field);
    }
    EXPECT_EQ(field.BackgroundBuilds(), builds) << "a moving thumb reuses the background";

    // The bowl depth, the line colour and the size each change the look and cost exactly one
    // rebuild.
    field.SetzmDXBowlDepth(0.5);
    test::Grab(field);
    EXPECT_EQ(field.BackgroundBuilds(), builds + 1);
    field.SetzmDXColorBackgroundLines(clTeal);
    test::Grab(field);
    EXPECT_EQ(field.BackgroundBuilds(), builds + 2);
    field.resize(160, 124);
    test::Grab(field);
    EXPECT_EQ(field.BackgroundBuilds(), builds + 3);
}

TEST_F(TrackFieldWidget, aBowlStoredFromAnotherThreadIsDrawnAfterTheNextTick)
{
    test::Grab(field);
    const int builds = field.BackgroundBuilds();
    std::thread midi([&] { Send(hub, kBowl, 0.75); });
    midi.join();
    // The value is stored at once on the sending thread, but nothing is drawn yet.
    EXPECT_EQ(field.zmDXBowlDepth(), 0.75);
    Tick(hub);
    // The repaint the tick asks for is queued, so events are processed before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(field.BackgroundBuilds(), builds + 1) << "the tick asked for the repaint";
}

// The cloud node and the field on the same two names, through the real hub.
TEST_F(TrackFieldWidget, staysInStepWithTheCloudNodeBothWaysWithoutEcho)
{
    TzmDXTransCloud cloud(nullptr);
    cloud.SetzmDXMessageCloudManual1(kX);
    cloud.SetzmDXMessageCloudManual2(kY);
    cloud.zmDXMessagerLink().SetMessager(&hub);
    // Built after the cloud is linked, so the count covers only the field and cloud traffic below.
    SentCounter counter(hub);

    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(117, 93));
    QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(117, 93));
    const double y = field.zmDXValueDoubleY();
    // Pixel 117 maps to (117 - 1) / 155 x 2, about 1.497, hence the tolerance of 0.01.
    EXPECT_NEAR(field.zmDXValueDoubleX(), 1.5, 0.01);
    EXPECT_DOUBLE_EQ(cloud.zmDXCloudManual1(), field.zmDXValueDoubleX());
    EXPECT_DOUBLE_EQ(cloud.zmDXCloudManual2(), y);
    EXPECT_EQ(counter.FromAny(&cloud), 0) << "the node does not send back what it was told";

    const int fieldSent = counter.FromAny(&field);
    // The cloud's setter sends once on kX, and the field takes the value at the next tick.
    cloud.SetzmDXCloudManual1(0.25); // as a MIDI controller or a sheet would
    EXPECT_EQ(counter.From(&cloud, kX), 1);
    Tick(hub);
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleX(), 0.25);
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleY(), y);
    EXPECT_EQ(counter.FromAny(&field), fieldSent)
        << "the field does not send back what it was told";
    // Still one: neither side answered the other.
    EXPECT_EQ(counter.From(&cloud, kX), 1);
}

TEST_F(TrackFieldWidget, twoFieldsOnTheSameNamesFollowEachOther)
{
    TzmDXTrackFieldDouble other;
    MakeManualField(other, &hub);
    other.SetzmDXThumbSpeed(0.9);
    // Both fields get speed 0.9, a factor of 1, so the thrown field keeps its velocity.
    field.SetzmDXThumbSpeed(0.9);
    SentCounter counter(hub);

    // The press moves the field's thumb and sends; the other field follows at the tick.
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(20, 20));
    Tick(hub);
    EXPECT_EQ(other.Position(), field.Position());
    QTest::mouseMove(&field, QPoint(140, 100));
    QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(140, 100));
    Tick(hub);
    EXPECT_EQ(other.Position(), field.Position());
    EXPECT_EQ(counter.FromAny(&other), 0) << "the follower sends nothing";
    EXPECT_EQ(other.ThumbX(), PixelOfPosition(other.UsableRectangle(), field.Position()).x);

    // The follower takes no momentum from the jumps it is told: the thrown field leads.
    for (int i = 0; i < 10; ++i) {
        Tick(hub);
        EXPECT_EQ(other.Position(), field.Position()) << "tick " << i;
    }

    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(40, 30));
    Tick(hub);
    EXPECT_EQ(field.Position(), other.Position()) << "and the other way round";
}

// A MIDI thread posting values while the GUI ticks: the field ends on the last value posted.
TEST_F(TrackFieldWidget, valuesPostedFromAnotherThreadWhileTheGuiTicksEndOnTheLastOne)
{
    // The last post sets X to 2.0 x 2000 / 2000 = 2.0 and the bowl to (2000 % 2) x 0.5 = 0.
    constexpr int kPosts = 2000;
    std::atomic<bool> done { false };
    std::thread midi([&] {
        for (int i = 1; i <= kPosts; ++i) {
            Send(hub, kX, 2.0 * i / kPosts);
            Send(hub, kBowl, (i % 2) * 0.5);
        }
        done = true;
    });
    // The GUI thread ticks and paints while the other thread posts, so values arrive between and
    // during ticks.
    while (!done) {
        Tick(hub);
        test::Grab(field);
    }
    midi.join();
    // A final tick after the join applies whatever was posted after the last tick in the loop.
    Tick(hub);
    EXPECT_DOUBLE_EQ(field.zmDXValueDoubleX(), 2.0);
    EXPECT_EQ(field.zmDXBowlDepth(), 0.0);
}

TEST(TrackFieldDouble, rangeSettingsRefuseNonsenseAndTheScaleKeepsBothValues)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    TzmDXTrackFieldDouble f;
    f.resize(157, 124);
    f.SetzmDXMaxDouble(2);
    f.SetzmDXValueDoubleX(0.5);
    f.SetzmDXValueDoubleY(1.5);

    // Each non-finite setting is refused, so min, max and scale keep 0, 2 and 1.
    for (double nonsense : { kNaN, kInf, -kInf }) {
        f.SetzmDXMaxDouble(nonsense);
        f.SetzmDXMinDouble(nonsense);
        f.SetzmDXScale(nonsense);
    }
    f.SetzmDXScale(1e308); // a finite scale whose range overflows
    EXPECT_EQ(f.zmDXMinDouble(), 0.0);
    EXPECT_EQ(f.zmDXMaxDouble(), 2.0);
    EXPECT_EQ(f.zmDXScale(), 1.0);

    f.SetzmDXScale(2);
    EXPECT_DOUBLE_EQ(f.zmDXValueDoubleX(), 0.5) << "the scale keeps the values";
    EXPECT_DOUBLE_EQ(f.zmDXValueDoubleY(), 1.5);
    // A zero scale is raised to kFieldSmallestScale.
    f.SetzmDXScale(0);
    EXPECT_EQ(f.zmDXScale(), kFieldSmallestScale);

    f.SetzmDXScale(1);
    // The minimum is held to at most the maximum, and the maximum to at least the minimum, leaving
    // the empty range 2 to 2.
    f.SetzmDXMinDouble(5);
    EXPECT_EQ(f.zmDXMinDouble(), 2.0) << "never above the maximum";
    f.SetzmDXMaxDouble(-1);
    EXPECT_EQ(f.zmDXMaxDouble(), 2.0) << "never below the minimum";
    EXPECT_EQ(f.zmDXValueDoubleX(), 2.0) << "an empty range shows its minimum";
}

} // namespace nd::TrackFieldWidgetTest
