// The byte layouts of the program's own data in sheets: the present layout round trips, and
// every older layout is read to its last byte and no further.
#include "app/ApplicationBlocks.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // A block of that version and size with an empty memo and zeros elsewhere.
    MemoryStream BlankBlock(SheetVersion version, int size)
    {
        // The memo follows the fader ranges and two more bytes. Fader ranges take 99 bytes when
        // the version's layout has cloud ranges and 72 when it does not.
        const int faderBytes = LayoutOf(version).faderCloudRanges ? 99 : 72;
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size), 0);
        MemoryStream m;
        m.Write(zeros.data(), static_cast<std::size_t>(faderBytes + 2));
        // An empty memo is just its 4-byte length. The remaining zeros number size - faderBytes -
        // 2 - 4, e.g. 617 - 99 - 2 - 4 = 512 for 3.12.
        WriteString(m, "");
        m.Write(zeros.data(), static_cast<std::size_t>(size - faderBytes - 2 - 4));
        // Rewound so the reader starts at the first byte.
        m.Seek(0);
        return m;
    }

    TEST(ApplicationBlocks, TheBlockBeforeTheComponentsIsTwentyTwoBytesAndRoundTrips)
    {
        BeforeBlock block;
        block.loadChecks = true;
        block.loadOptions = { true, false, false, true, true };
        block.morphTime = 2.5;
        block.loadListStepTime = 12.25;
        MemoryStream m;
        WriteBeforeBlock(m, block);
        // The size is checked before reading, so a short or long write fails here rather than in
        // an odd field below.
        ASSERT_EQ(m.Size(), kBeforeBlockSize);
        m.Seek(0);
        const BeforeBlock read = ReadBeforeBlock(m);
        EXPECT_TRUE(read.loadChecks);
        EXPECT_EQ(read.loadOptions, block.loadOptions);
        // Exact equality works because 2.5 and 12.25 are exact binary values that the round trip
        // must keep.
        EXPECT_EQ(read.morphTime, 2.5);
        EXPECT_EQ(read.loadListStepTime, 12.25);
    }

    TEST(ApplicationBlocks, ThePresentAfterBlockHasItsSizeAndRoundTripsEveryField)
    {
        AfterBlock block;
        block.faderRanges[8] = { 0, 1, 0, 0, 0, 1, 0, 0, 1 };
        block.memo = "bells, then the voice";
        block.cloudView[7] = 3.5;
        block.structureView[0] = -20;
        block.placements[4] = { { 10, 20, 310, 220 }, true };
        block.joystick[179] = 0xAB;
        block.midi = { 1, 2, 3, 4, 5 };
        block.newbieMode = true;
        block.channelOffset = 7;
        block.fileSelection = 3;
        block.faderSelection = 9;
        block.oscSelection = 2;
        block.thumbSpeed = 0.75;
        block.bowlDepth = 0.5;
        block.pitchGlide = 1.5;
        block.delayGlide = 2.5;
        // The total is 99 + 2 + 25 + 128 + 119 + 180 + 9 + 1 + 4 + 12 + 64 = 643. Dropping the 21
        // memo bytes and the 5 MIDI bytes gives 617, the 3.12 size used below.
        const int expected = 99 + 2 + (4 + 21) + 128 + 119 + 180 + (4 + 5) + 1 + 4 + 12 + 64;
        EXPECT_EQ(AfterBlockSize(block), expected);
        MemoryStream m;
        WriteAfterBlock(m, block);
        ASSERT_EQ(m.Size(), expected);
        m.Seek(0);
        AfterBlock read;
        // The present layout is read back as V312.
        ReadAfterBlock(m, SheetVersion::V312, read);
        // The reader must stop exactly at the end, or whatever follows the block would be misread.
        EXPECT_EQ(m.Position(), expected);
        EXPECT_EQ(read.faderRanges, block.faderRanges);
        EXPECT_EQ(read.memo, block.memo);
        EXPECT_EQ(read.cloudView, block.cloudView);
        EXPECT_EQ(read.structureView, block.structureView);
        EXPECT_EQ(read.placements, block.placements);
        EXPECT_EQ(read.joystick, block.joystick);
        EXPECT_EQ(read.midi, block.midi);
        EXPECT_TRUE(read.newbieMode);
        EXPECT_EQ(read.channelOffset, 7);
        EXPECT_EQ(read.fileSelection, 3);
        EXPECT_EQ(read.faderSelection, 9);
        EXPECT_EQ(read.oscSelection, 2);
        EXPECT_EQ(read.thumbSpeed, 0.75);
        EXPECT_EQ(read.bowlDepth, 0.5);
        EXPECT_EQ(read.pitchGlide, 1.5);
        EXPECT_EQ(read.delayGlide, 2.5);
    }

    TEST(ApplicationBlocks, EveryOlderLayoutIsReadToItsLastByte)
    {
        // Sizes of a block with an empty memo and no MIDI mappings, summed by hand from the
        // fields each version wrote.
        const struct {
            const char* identify;
            int size;
        } cases[] = {
            { "Nimbulo-Dovo 3.12 EVENT", 617 },
            { "Nimbulo-Dovo 3.10 EVENT", 590 },
            { "Nimbulo-Dovo 2.40 EVENT", 547 },
            { "Nimbulo-Dovo 2.37 EVENT", 531 },
            { "Nimbulo-Dovo 2.11 EVENT", 531 },
            { "Nimbulo-Dovo 2.01 EVENT", 526 },
            { "Nimbulo-Dovo 2.00 EVENT", 522 },
            { "Nimbulo-Dovo 1.50 EVENT", 521 },
            { "Nimbulo-Dovo 1.40 EVENT", 581 },
        };
        // The sizes do not grow with the version: a 1.40 block, at 581 bytes, is larger than a
        // 1.50 block, at 521. Each version's layout must therefore be followed exactly.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.identify);
            const std::optional<SheetVersion> version = EventIdentifyVersion(c.identify);
            ASSERT_TRUE(version);
            MemoryStream m = BlankBlock(*version, c.size);
            ASSERT_EQ(m.Size(), c.size);
            AfterBlock block;
            ReadAfterBlock(m, *version, block);
            EXPECT_EQ(m.Position(), c.size);

            // Dropping the last byte must raise StreamError, which shows the reader needs every
            // byte of the block.
            MemoryStream shortOne(
                std::vector<std::uint8_t>(m.Bytes().begin(), m.Bytes().end() - 1));
            AfterBlock other;
            EXPECT_THROW(ReadAfterBlock(shortOne, *version, other), StreamError);
        }
    }

    TEST(ApplicationBlocks, OlderLayoutsLeaveWhatTheyDoNotHoldAsItWas)
    {
        // The block is preset with non-zero values in fields a 1.50 layout lacks, so an overwrite
        // with zeros from the blank bytes would show.
        MemoryStream m = BlankBlock(SheetVersion::V150, 521);
        AfterBlock block;
        block.faderRanges[0] = { 0, 0, 0, 0, 0, 0, 1, 1, 1 };
        block.newbieMode = true;
        block.channelOffset = 5;
        block.thumbSpeed = 9;
        ReadAfterBlock(m, SheetVersion::V150, block);
        // Element 6 was preset to 1 and keeps it, because no cloud states are read from a 1.50
        // block.
        EXPECT_EQ(block.faderRanges[0][6], 1) << "cloud range states are not in a 1.50 block";
        EXPECT_EQ(block.faderRanges[0][0], 0) << "depth range states are";
        EXPECT_TRUE(block.newbieMode);
        EXPECT_EQ(block.channelOffset, 5);
        EXPECT_EQ(block.thumbSpeed, 9);
    }

    TEST(ApplicationBlocks, MidiMappingsLargerThanTheBlockAreRefused)
    {
        AfterBlock block;
        block.midi = { 9, 9, 9 };
        MemoryStream m;
        WriteAfterBlock(m, block);
        std::vector<std::uint8_t> bytes = m.Bytes();
        // The MIDI size sits right after the 180 joystick bytes.
        const std::size_t midiSizeAt = 99 + 2 + 4 + 128 + 119 + 180;
        // With either byte order, this byte makes the stated size larger than the 84 bytes that
        // follow (3 MIDI bytes, then 1 + 4 + 12 + 64). The reader must refuse it.
        bytes[midiSizeAt + 3] = 0x7F;
        MemoryStream damaged(std::move(bytes));
        AfterBlock read;
        EXPECT_THROW(ReadAfterBlock(damaged, SheetVersion::V312, read), StreamError);
    }

    TEST(ApplicationBlocks, IdentificationsNameTheirVersionAndNothingElseDoes)
    {
        // The suffix must match the kind: an EVENT string is no FILE identification, an unknown
        // version gives nothing, and letter case matters.
        EXPECT_EQ(FileIdentifyVersion("Nimbulo-Dovo 2.40 FILE"), SheetVersion::V240);
        EXPECT_EQ(EventIdentifyVersion("Nimbulo-Dovo 1.40 EVENT"), SheetVersion::V140);
        EXPECT_FALSE(FileIdentifyVersion("Nimbulo-Dovo 3.12 EVENT"));
        EXPECT_FALSE(FileIdentifyVersion("Nimbulo-Dovo 4.00 FILE"));
        EXPECT_FALSE(EventIdentifyVersion("nimbulo-dovo 3.12 event"));
    }

} // namespace
} // namespace nd::test
