/*
 * Checks the coordinate point types. TDXPoint2DDouble has bounds that clamp on setting, ignores
 * NaN and indices other than 0 (x) and 1 (y), and fires OnChange after storing. The 3D types hold
 * doubles, ints and strings, and the double one clamps only on request. Streaming writes 8 bytes
 * per double coordinate. A short or non-finite stream throws StreamError and leaves the point and
 * its handler untouched, while a complete one loads without clamping and fires once.
 */
#include "visual/TDXPoints.h"
#include "engine/Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace nd {
namespace TDXPointsTest {

    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    std::vector<std::uint8_t> DoubleBytes(std::initializer_list<double> values)
    {
        // Raw doubles are written into a stream so that damaged or short input can be built on
        // purpose.
        MemoryStream s;
        for (double v : values)
            s.Write(&v, sizeof v);
        return s.Bytes();
    }

} // namespace TDXPointsTest
using namespace TDXPointsTest;

TEST(TDXPoint2DDouble, settersClampIntoTheBoundsRefuseNaNAndFireAfterStoring)
{
    struct Case {
        int index;
        double value;
        double expectedX, expectedY;
        int fired;
    };
    // The point starts at x 10, y 50 with bounds 0..100. Values beyond the bounds, infinities
    // included, are held at an end and still fire. NaN and indices 2 and -1 change nothing and do
    // not fire.
    const Case cases[] = {
        { 0, 42, 42, 50, 1 },
        { 1, -20, 10, 0, 1 },
        { 0, 1e9, 100, 50, 1 },
        { 1, kInf, 10, 100, 1 },
        { 0, -kInf, 0, 50, 1 },
        { 0, kNaN, 10, 50, 0 },
        { 2, 5, 10, 50, 0 },
        { -1, 5, 10, 50, 0 },
    };
    for (const Case& c : cases) {
        TDXPoint2DDouble p(10, 50, 0, 100);
        int fired = 0;
        double seenAtFire = -1;
        // The handler reads the coordinate back, which shows the value is stored before OnChange
        // fires.
        p.OnChange = [&] {
            ++fired;
            seenAtFire = c.index == 0 ? p.zmDXx() : p.zmDXy();
        };
        p.SetValue(c.index, c.value);
        EXPECT_EQ(p.zmDXx(), c.expectedX) << c.index << " " << c.value;
        EXPECT_EQ(p.zmDXy(), c.expectedY) << c.index << " " << c.value;
        EXPECT_EQ(fired, c.fired) << c.index << " " << c.value;
        if (fired) {
            EXPECT_EQ(seenAtFire, c.index == 0 ? c.expectedX : c.expectedY) << "stored first";
        }
    }
}

TEST(TDXPoint2DDouble, streamsSixteenBytesAndLoadsUnclampedOrNotAtAll)
{
    TDXPoint2DDouble written(-250.5, 7, -10000, 10000);
    MemoryStream s;
    written.SaveToStream(s);
    ASSERT_EQ(s.Size(), TDXPoint2DDouble::kStreamSize);
    // 16 bytes is two 8-byte doubles.
    EXPECT_EQ(TDXPoint2DDouble::kStreamSize, 16);

    TDXPoint2DDouble read(50, 50, 0, 100);
    int fired = 0;
    read.OnChange = [&] { ++fired; };
    s.Seek(0);
    read.LoadFromStream(s);
    // The bounds 0..100 of the reading point are not applied on load.
    EXPECT_EQ(read.zmDXx(), -250.5) << "a stored value outside the bounds loads as it was";
    EXPECT_EQ(read.zmDXy(), 7);
    EXPECT_EQ(fired, 1);

    // Each stream fails the same way: one is too short, one has a NaN y, one has an infinite x.
    const std::vector<std::vector<std::uint8_t>> refused = {
        { DoubleBytes({ 1.0 }) }, // one coordinate short
        { DoubleBytes({ 1.0, kNaN }) },
        { DoubleBytes({ kInf, 2.0 }) },
    };
    for (const auto& bytes : refused) {
        MemoryStream damaged(bytes);
        EXPECT_THROW(read.LoadFromStream(damaged), StreamError);
        EXPECT_EQ(read.zmDXx(), -250.5) << "a refused stream changes nothing";
        EXPECT_EQ(read.zmDXy(), 7);
    }
    // Only the good load fired; none of the refused ones did.
    EXPECT_EQ(fired, 1);
}

TEST(TDXPoint3DDouble, storesUnclampedRefusesNonFiniteClampsOnRequestAndStreams24Bytes)
{
    TDXPoint3DDouble p(1, 2, 3);
    int fired = 0;
    p.OnChange = [&] { ++fired; };
    // Only z's finite 1e6 is stored and fires; NaN and -infinity are dropped silently.
    p.SetzmDXz(1e6);
    p.SetzmDXx(kNaN);
    p.SetzmDXy(-kInf);
    EXPECT_EQ(p.zmDXx(), 1);
    EXPECT_EQ(p.zmDXy(), 2);
    EXPECT_EQ(p.zmDXz(), 1e6);
    EXPECT_EQ(fired, 1);

    // Clamp(1.5, 100) lifts x from 1 to 1.5, leaves y at 2 and lowers z from 1e6 to 100.
    p.Clamp(1.5, 100);
    EXPECT_EQ(p.zmDXx(), 1.5);
    EXPECT_EQ(p.zmDXy(), 2);
    EXPECT_EQ(p.zmDXz(), 100);
    p.Clamp(kNaN, 1);
    EXPECT_EQ(p.zmDXz(), 100) << "a NaN range is ignored";

    MemoryStream s;
    p.SaveToStream(s);
    // 24 bytes is three 8-byte doubles.
    EXPECT_EQ(s.Size(), 24);
    TDXPoint3DDouble q;
    s.Seek(0);
    q.LoadFromStream(s);
    EXPECT_EQ(q.zmDXx(), 1.5);
    EXPECT_EQ(q.zmDXy(), 2);
    EXPECT_EQ(q.zmDXz(), 100);
    // Two doubles fall 8 bytes short of the 24 a 3D point needs.
    MemoryStream shortStream(DoubleBytes({ 9.0, 9.0 }));
    EXPECT_THROW(q.LoadFromStream(shortStream), StreamError);
    EXPECT_EQ(q.zmDXx(), 1.5);
}

TEST(TDXPoint3D, intAndStringPointsStoreByIndexAndFire)
{
    TDXPoint3DInt ints(5, 5, 5);
    TDXPoint3DString texts("x", "y", "z");
    int fired = 0;
    ints.OnChange = [&] { ++fired; };
    texts.OnChange = [&] { ++fired; };
    ints.SetValue(1, -3);
    // Index 3 is out of range for a 3D point: nothing is stored and nothing fires, so the count
    // reaches 2, from ints.y and texts.z.
    ints.SetValue(3, 9);
    texts.SetzmDXz("depth");
    EXPECT_EQ(ints.zmDXy(), -3);
    EXPECT_EQ(ints.zmDXz(), 5);
    EXPECT_EQ(texts.zmDXz(), "depth");
    EXPECT_EQ(texts.zmDXx(), "x");
    EXPECT_EQ(fired, 2);
}

} // namespace nd
