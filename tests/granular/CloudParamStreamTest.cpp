// The sets' stream blocks: layout, round trip, the older versions, the legacy reading, and
// damaged blocks that must change nothing.
#include "CloudParamKit.h"
#include "engine/SheetBytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace nd::test {
namespace {

    using enum TDXGranulCloudMode;

    // Every field gets a value away from its default that binary doubles hold exactly, so byte
    // comparisons and equality checks are exact.
    void Fill(TzmDXTransCloudParam2& p)
    {
        p.SetMode(gcmRandomLine);
        p.SetDepth(0.3125);
        p.SetGeneratorPhase(-0.125);
        p.SetSpeed(2.5);
        p.SetLogMod(-42);
        p.SetOffSet(1234.5);
        p.SetCloudDepth(7.75);
        p.SetCloudPhase(0.375);
    }

    TEST(CloudParamStream, WritesTheFixedLittleEndianLayout)
    {
        CloudParamKit kit;
        Fill(kit.set);
        MemoryStream s;
        kit.set.SaveToStream(s);
        // The block is the mode as one byte, then depth, generator phase and speed as doubles, the
        // curve as a 32-bit integer, then offset, cloud depth and cloud phase as doubles. That
        // makes 1 + 3*8 + 4 + 3*8 = 53 bytes, with gcmRandomLine written as 6.
        const std::string expected = SheetBytes()
                                         .Byte(6)
                                         .Double(0.3125)
                                         .Double(-0.125)
                                         .Double(2.5)
                                         .Int(-42)
                                         .Double(1234.5)
                                         .Double(7.75)
                                         .Double(0.375)
                                         .Text();
        EXPECT_EQ(s.Bytes(), std::vector<std::uint8_t>(expected.begin(), expected.end()));
        int size = 0;
        kit.set.AddStreamSize(size);
        EXPECT_EQ(size, 53);
        EXPECT_EQ(s.Size(), 53);

        // The modulator writes only the first five fields, 1 + 3*8 + 4 = 29 bytes.
        MemoryStream cloudBlock;
        kit.cloud.SaveToStream(cloudBlock);
        size = 0;
        kit.cloud.AddStreamSize(size);
        EXPECT_EQ(size, 29);
        EXPECT_EQ(cloudBlock.Size(), 29);
    }

    TEST(CloudParamStream, ARoundTripReturnsEveryValue)
    {
        CloudParamKit written;
        Fill(written.set);
        written.cloud.SetMode(gcmManualDn2);
        written.cloud.SetDepth(80.0);
        written.cloud.SetSpeed(0.5);
        written.cloud.SetGeneratorPhase(0.0625);
        written.cloud.SetLogMod(9);
        // Both blocks go into one stream back to back, so each read must take exactly its own
        // bytes. The Remaining check of 0 after both reads shows this.
        MemoryStream s;
        written.set.SaveToStream(s);
        written.cloud.SaveToStream(s);

        CloudParamKit read;
        s.Seek(0);
        // Version 7 reads the full layout the layout test writes.
        read.set.LoadFromStream(s, 7);
        read.cloud.LoadFromStream(s, 7);
        EXPECT_EQ(s.Remaining(), 0);
        // The fields both kinds share are compared through the base type. The three only the set
        // has are checked after the loop.
        for (const auto& [a, b] :
            { std::pair<const TzmDXTransCloudParam1*, const TzmDXTransCloudParam1*> {
                  &read.set, &written.set },
                { &read.cloud, &written.cloud } }) {
            EXPECT_EQ(a->Mode(), b->Mode());
            EXPECT_EQ(a->Depth(), b->Depth());
            EXPECT_EQ(a->GeneratorPhase(), b->GeneratorPhase());
            EXPECT_EQ(a->Speed(), b->Speed());
            EXPECT_EQ(a->LogMod(), b->LogMod());
        }
        EXPECT_EQ(read.set.OffSet(), 1234.5);
        EXPECT_EQ(read.set.CloudDepth(), 7.75);
        EXPECT_EQ(read.set.CloudPhase(), 0.375);
    }

    TEST(CloudParamStream, ReadingAppliesValuesThroughTheSettersInTheirOrder)
    {
        CloudParamKit kit;
        kit.set.SetMessageDepth("M_D");
        kit.set.SetMessageMode("M_M");
        kit.set.SetMessageGeneratorPhase("M_GP");
        kit.set.SetMessageSpeed("M_S");
        kit.set.SetMessageOffset("M_O");
        kit.set.SetMessageCloudDepth("M_CD");
        kit.set.SetMessageCloudPhase("M_CP");
        // Out-of-range values are held by the setters as if typed in.
        MemoryStream s(SheetBytes()
                           .Byte(2)
                           .Double(-5.0)
                           .Double(0.9)
                           .Double(0.0)
                           .Int(3)
                           .Double(1.0)
                           .Double(2.0)
                           .Double(-0.75)
                           .Bytes());
        kit.set.SetDepth(1.0); // so that the read depth is a change
        kit.announced.clear();
        kit.set.LoadFromStream(s, 7);
        // Fields are applied through the setters with announcements in the order mode, depth,
        // phase, speed, offset, cloud depth, cloud phase. Each carries the clamped value: -5 gives
        // 0, 0.9 gives 0.5, speed 0 gives 0.01 and -0.75 gives -0.5. The curve has no message, so
        // only its stored 3 is checked.
        EXPECT_EQ(kit.announced,
            (std::vector<Announcement> { { "M_M", 0.0, 2 }, { "M_D", 0.0, 0 }, { "M_GP", 0.5, 0 },
                { "M_S", 0.01, 0 }, { "M_O", 1.0, 0 }, { "M_CD", 2.0, 0 }, { "M_CP", -0.5, 0 } }));
        EXPECT_EQ(kit.set.LogMod(), 3);
    }

    // One older block holds its version, its bytes, and the depth, offset, curve and cloud phase
    // that version must yield. Mode, phase, speed and cloud depth are the same in every case.
    struct VersionCase {
        int version;
        std::string block;
        double depth;
        double offset;
        std::int32_t curve;
        double cloudPhase;
    };

    class OlderBlock : public testing::TestWithParam<VersionCase> { };

    TEST_P(OlderBlock, ReadsTheFieldsItsVersionHas)
    {
        const VersionCase& c = GetParam();
        CloudParamKit kit;
        // Curve and cloud phase start away from their defaults. A version lacking them must
        // therefore show them reset to 0, not kept.
        kit.set.SetLogMod(50);
        kit.set.SetCloudPhase(0.25);
        MemoryStream s(std::vector<std::uint8_t>(c.block.begin(), c.block.end()));
        kit.set.LoadFromStream(s, c.version);
        EXPECT_EQ(s.Remaining(), 0) << c.version;
        EXPECT_EQ(kit.set.Mode(), gcmSawUp);
        EXPECT_EQ(kit.set.Depth(), c.depth);
        EXPECT_EQ(kit.set.GeneratorPhase(), 0.125);
        EXPECT_EQ(kit.set.Speed(), 1.5);
        EXPECT_EQ(kit.set.LogMod(), c.curve);
        EXPECT_EQ(kit.set.OffSet(), c.offset);
        EXPECT_EQ(kit.set.CloudDepth(), 4.0);
        EXPECT_EQ(kit.set.CloudPhase(), c.cloudPhase);
    }

    // Version 1 is 1+4+8+8+4+8 = 33 bytes. Version 3 adds a 4-byte curve before the offset, making
    // 37. Version 6 widens depth and offset to doubles, making 45. Only version 7 adds the cloud
    // phase.
    INSTANTIATE_TEST_SUITE_P(Versions, OlderBlock,
        testing::Values(
            // Version 1: depth and offset as integers, no curve, no cloud phase.
            VersionCase { 1,
                SheetBytes().Byte(3).Int(12).Double(0.125).Double(1.5).Int(-300).Double(4.0).Text(),
                12.0, -300.0, 0, 0.0 },
            VersionCase { 3,
                SheetBytes()
                    .Byte(3)
                    .Int(12)
                    .Double(0.125)
                    .Double(1.5)
                    .Int(-8)
                    .Int(-300)
                    .Double(4.0)
                    .Text(),
                12.0, -300.0, -8, 0.0 },
            VersionCase { 6,
                SheetBytes()
                    .Byte(3)
                    .Double(12.5)
                    .Double(0.125)
                    .Double(1.5)
                    .Int(-8)
                    .Double(-300.25)
                    .Double(4.0)
                    .Text(),
                12.5, -300.25, -8, 0.0 }));

    TEST(CloudParamStream, LegacyReadingSetsShapeAndHandsBackDepthOffsetAndCloudDepth)
    {
        CloudParamKit kit;
        kit.set.SetDepth(9.0);
        kit.set.SetOffSet(9.0);
        kit.set.SetCloudDepth(9.0);
        kit.set.SetCloudPhase(0.4);
        // The legacy block is the mode byte, depth as an integer, phase, speed, the curve, offset
        // as an integer, and cloud depth, 37 bytes in all.
        MemoryStream s(SheetBytes()
                           .Byte(1)
                           .Int(20)
                           .Double(0.25)
                           .Double(3.0)
                           .Int(15)
                           .Int(-6)
                           .Double(2.5)
                           .Bytes());
        double oldCloudDepth = 0.0, oldDepth = 0.0, oldOffset = 0.0;
        // Depth, offset and cloud depth come back through the three references as doubles: 20, -6
        // and 2.5. The set keeps its own 9s, and cloud phase, absent from this layout, returns to
        // 0.
        kit.set.LoadLegacy(s, 3, oldCloudDepth, oldDepth, oldOffset);
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(oldDepth, 20.0);
        EXPECT_EQ(oldOffset, -6.0);
        EXPECT_EQ(oldCloudDepth, 2.5);
        EXPECT_EQ(kit.set.Mode(), gcmTriangle);
        EXPECT_EQ(kit.set.GeneratorPhase(), 0.25);
        EXPECT_EQ(kit.set.Speed(), 3.0);
        EXPECT_EQ(kit.set.LogMod(), 15);
        EXPECT_EQ(kit.set.CloudPhase(), 0.0);
        // Depth, offset and cloud depth are the cloud's to convert.
        EXPECT_EQ(kit.set.Depth(), 9.0);
        EXPECT_EQ(kit.set.OffSet(), 9.0);
        EXPECT_EQ(kit.set.CloudDepth(), 9.0);
    }

    TEST(CloudParamStream, LegacyReadingOfTheCloudModulatorHandsBackItsDepthOnly)
    {
        CloudParamKit kit;
        // The modulator's legacy block is the mode, depth as a double, phase, speed and curve, 29
        // bytes.
        MemoryStream s(SheetBytes().Byte(9).Double(70.0).Double(0.0).Double(0.3).Int(0).Bytes());
        double oldCloudDepth = -1.0, oldDepth = -1.0, oldOffset = -1.0;
        // Out values the modulator has no field for come back as 0, not at the -1 they started
        // with.
        kit.cloud.LoadLegacy(s, 5, oldCloudDepth, oldDepth, oldOffset);
        EXPECT_EQ(oldDepth, 70.0);
        EXPECT_EQ(oldCloudDepth, 0.0);
        EXPECT_EQ(oldOffset, 0.0);
        EXPECT_EQ(kit.cloud.Mode(), gcmManualUp2);
        EXPECT_EQ(kit.cloud.Speed(), 0.3);
    }

    class DamagedBlock : public testing::TestWithParam<std::string> { };

    TEST_P(DamagedBlock, ThrowsAClearErrorAndChangesNothing)
    {
        CloudParamKit kit;
        Fill(kit.set);
        kit.events.clear();
        // The filled values and the empty event log must survive a StreamError. So no setter may
        // run before the whole block has been read and checked.
        const std::string& bytes = GetParam();
        MemoryStream s(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_THROW(kit.set.LoadFromStream(s, 7), StreamError);
        EXPECT_TRUE(kit.events.empty());
        EXPECT_EQ(kit.set.Mode(), gcmRandomLine);
        EXPECT_EQ(kit.set.Depth(), 0.3125);
        EXPECT_EQ(kit.set.LogMod(), -42);
        EXPECT_EQ(kit.set.OffSet(), 1234.5);
        EXPECT_EQ(kit.set.CloudPhase(), 0.375);
    }

    // A valid 53-byte block, which the cases below cut short or spoil.
    const std::string kWholeBlock = SheetBytes()
                                        .Byte(0)
                                        .Double(1.0)
                                        .Double(0.0)
                                        .Double(1.0)
                                        .Int(0)
                                        .Double(1.0)
                                        .Double(1.0)
                                        .Double(0.0)
                                        .Text();

    // The cases are one byte short, cut after 29 bytes, empty, a NaN speed and an infinite offset.
    // The setters would hold such values, but reading refuses them.
    INSTANTIATE_TEST_SUITE_P(Blocks, DamagedBlock,
        testing::Values(kWholeBlock.substr(0, 52), kWholeBlock.substr(0, 29), std::string(),
            SheetBytes()
                .Byte(0)
                .Double(1.0)
                .Double(0.0)
                .Double(std::numeric_limits<double>::quiet_NaN())
                .Int(0)
                .Double(1.0)
                .Double(1.0)
                .Double(0.0)
                .Text(),
            SheetBytes()
                .Byte(0)
                .Double(1.0)
                .Double(0.0)
                .Double(1.0)
                .Int(0)
                .Double(std::numeric_limits<double>::infinity())
                .Double(1.0)
                .Double(0.0)
                .Text()));

    TEST(CloudParamStream, AModeBeyondTheTableIsKeptAndModulatesNeutrally)
    {
        CloudParamKit kit;
        MemoryStream s(SheetBytes()
                           .Byte(40)
                           .Double(2.0)
                           .Double(0.0)
                           .Double(1.0)
                           .Int(0)
                           .Double(5.0)
                           .Double(0.0)
                           .Double(0.0)
                           .Bytes());
        // A mode byte of 40 lies past the named modes and is still stored as read.
        kit.set.LoadFromStream(s, 7);
        EXPECT_EQ(static_cast<int>(kit.set.Mode()), 40);
        // Jump brings the glided copies up to the values just read, so ModValue works on them.
        kit.Jump();
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources { random, lines, 1.0, 1.0 };
        // With this unknown mode the depth of 2 adds nothing, and the result is the offset, 5.
        EXPECT_EQ(kit.set.ModValue(1, ModMapping::Bipolar, 3, 1.0, kit.cloud, sources), 5.0);
    }

} // namespace
} // namespace nd::test
