// The driver sample types: each supported type both ways, with and without the 16-bit shift.
#include "devices/AsioSampleConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace nd {
namespace {

    // One GraphToAsio check: the graph sample, the target type with or without the 16-bit shift,
    // and the value the driver buffer must then hold.
    struct ToDriverCase {
        int type;
        bool shift16;
        std::int32_t graph;
        std::int64_t driver; // the stored value, sign-extended from its width
    };

    // Reads back the type's width from the buffer as a signed value. The 24-bit case puts the
    // three bytes at the top of a 32-bit word and shifts right by 8 to carry the sign down: bytes
    // 00 FD FF give 0xFFFD0000, then 0xFFFFFD00, which is -768. Int32LSB and Int32LSB24 both take
    // four bytes.
    std::int64_t StoredValue(int type, const std::uint8_t* p)
    {
        switch (type) {
        case kAsioInt16LSB: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case kAsioInt24LSB:
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8
                       | static_cast<std::uint32_t>(p[1]) << 16
                       | static_cast<std::uint32_t>(p[2]) << 24)
                >> 8;
        default: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        }
    }

    // With the shift a 16-bit graph value moves up to the type's width: -3 becomes -768 for Int24,
    // and 100 becomes 6553600 for Int32. Input out of range is clamped, so 40000 gives 32767 for
    // Int16. Positive full scale 32767 goes to the type's top value 0x7FFFFF, not 0x7FFF00.
    // Without the shift the value is stored unscaled.
    TEST(AsioSampleConversion, graphSamplesBecomeDriverSamplesWithTheTypesLimits)
    {
        const ToDriverCase cases[] = {
            { kAsioInt16LSB, true, 40000, 32767 },
            { kAsioInt16LSB, true, -40000, -32768 },
            { kAsioInt16LSB, true, -1234, -1234 },
            { kAsioInt24LSB, true, 32767, 0x7FFFFF },
            { kAsioInt24LSB, true, -32768, -8388608 },
            { kAsioInt24LSB, true, -3, -768 },
            { kAsioInt24LSB, false, 0x12345678, 0x345678 }, // the low three bytes
            { kAsioInt32LSB, true, 40000, 0x7FFFFFFF },
            { kAsioInt32LSB, true, -40000, -2147483647 },
            { kAsioInt32LSB, true, 100, 100 * 65536 },
            { kAsioInt32LSB, false, 40000, 40000 },
            { kAsioInt32LSB24, true, 40000, 0x7FFFFF },
            { kAsioInt32LSB24, true, -2, -512 },
            { kAsioInt32LSB24, false, -70000, -70000 },
        };
        for (const ToDriverCase& c : cases) {
            // Filler, so a byte the conversion skipped does not happen to read back as zero.
            std::uint8_t bytes[4] = { 0xEE, 0xEE, 0xEE, 0xEE };
            ASSERT_TRUE(GraphToAsio(c.type, &c.graph, bytes, 1, c.shift16));
            EXPECT_EQ(StoredValue(c.type, bytes), c.driver)
                << AsioSampleTypeName(c.type) << " shift " << c.shift16 << " v " << c.graph;
        }
    }

    // Shifting back down truncates toward zero rather than flooring. Int24 -257 is -1.004 in graph
    // units and gives -1, and Int32 65535 gives 0. Unshifted values pass through as stored.
    TEST(AsioSampleConversion, driverSamplesBecomeGraphSamplesTruncatedTowardZero)
    {
        struct Case {
            int type;
            bool shift16;
            std::int32_t driver;
            std::int32_t graph;
        };
        const Case cases[] = {
            { kAsioInt16LSB, true, -32768, -32768 },
            { kAsioInt24LSB, true, -257, -1 },
            { kAsioInt24LSB, true, 0x7FFFFF, 32767 },
            { kAsioInt24LSB, false, -8388608, -8388608 },
            { kAsioInt32LSB, true, -65537, -1 },
            { kAsioInt32LSB, true, 65535, 0 },
            { kAsioInt32LSB, false, -65537, -65537 },
            { kAsioInt32LSB24, true, -257, -1 },
            { kAsioInt32LSB24, false, 1000, 1000 },
        };
        for (const Case& c : cases) {
            std::uint8_t bytes[4];
            std::memcpy(bytes, &c.driver, 4); // little-endian: the 3-byte type takes the low bytes
            // No case expects 12345, so a conversion that writes nothing fails the check.
            std::int32_t graph = 12345;
            ASSERT_TRUE(AsioToGraph(c.type, bytes, &graph, 1, c.shift16));
            EXPECT_EQ(graph, c.graph) << AsioSampleTypeName(c.type) << " s " << c.driver;
        }
    }

    // Float driver samples are multiplied by 32767 and rounded to nearest, halves away from zero:
    // -0.5 gives -16383.5, stored as -16384. They are then clamped to the int32 range, and NaN
    // becomes 0. The other way divides by 32767, so -65534 gives -2.0.
    TEST(AsioSampleConversion, floatsAreScaledBy32767AndClampedBeforeBecomingIntegers)
    {
        const float driver[] = { 1.0f, -0.5f, 0.5f, 3e9f, -INFINITY, NAN };
        const std::int32_t expected[] = { 32767, -16384, 16384, 2147483647, -2147483647 - 1, 0 };
        std::int32_t graph[6] = {};
        ASSERT_TRUE(AsioToGraph(kAsioFloat32LSB, driver, graph, 6, true));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(graph[i], expected[i]) << "sample " << i;

        const std::int32_t values[] = { 32767, -65534, 0 };
        float out[3];
        ASSERT_TRUE(GraphToAsio(kAsioFloat32LSB, values, out, 3, true));
        EXPECT_EQ(out[0], 1.0f);
        EXPECT_EQ(out[1], -2.0f) << "levels above full scale are not clipped";
        EXPECT_EQ(out[2], 0.0f);
    }

    // An unsupported code makes both directions return false without touching the destination,
    // which the sentinels 77 and 88 surviving show.
    TEST(AsioSampleConversion, anUnsupportedTypeLeavesTheBufferAsItIs)
    {
        // Int16MSB, Float64LSB, Int32LSB16 and a code that is no type.
        for (int type : { 0, 20, 24, 99 }) {
            EXPECT_FALSE(AsioSampleTypeSupported(type));
            std::int32_t graph = 77;
            const std::int32_t driver = 5;
            EXPECT_FALSE(AsioToGraph(type, &driver, &graph, 1, true));
            EXPECT_EQ(graph, 77);
            std::int32_t stored = 88;
            EXPECT_FALSE(GraphToAsio(type, &graph, &stored, 1, true));
            EXPECT_EQ(stored, 88);
        }
        EXPECT_EQ(AsioSampleTypeName(kAsioInt32LSB24), "Int32LSB24");
        EXPECT_EQ(AsioSampleTypeName(kAsioFloat32MSB), "Float32MSB");
        // A code with no type name yields an empty string.
        EXPECT_TRUE(AsioSampleTypeName(5).empty());
    }

} // namespace
} // namespace nd
