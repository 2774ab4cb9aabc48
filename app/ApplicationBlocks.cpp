/*
 * Serializes the program's before-block and after-block to a Stream and reads them back from any
 * of the sheet layouts, which are recognised by their identification strings. The before-block is
 * written and read field by field in one fixed order. The after-block is always written in the
 * present layout. When reading it, LayoutOf tells which optional parts the given version holds;
 * what a version lacks is skipped or left at its prior value. AfterBlockSize counts the same bytes
 * WriteAfterBlock emits, so the two must change together.
 */
#include "app/ApplicationBlocks.h"

#include <utility>

namespace nd {
namespace {

    // Maps each layout's identification number to its SheetVersion, listed in declaration order;
    // IdentifyVersion scans it linearly.
    constexpr std::pair<const char*, SheetVersion> kVersions[] = {
        { "1.40", SheetVersion::V140 },
        { "1.50", SheetVersion::V150 },
        { "2.00", SheetVersion::V200 },
        { "2.01", SheetVersion::V201 },
        { "2.11", SheetVersion::V211 },
        { "2.37", SheetVersion::V237 },
        { "2.40", SheetVersion::V240 },
        { "3.10", SheetVersion::V310 },
        { "3.12", SheetVersion::V312 },
    };

    // Matches exactly, with no trimming or case folding. "Nimbulo-Dovo 2.40 FILE" with kind FILE
    // gives V240, while a doubled blank or an unlisted number gives none.
    std::optional<SheetVersion> IdentifyVersion(std::string_view identify, std::string_view kind)
    {
        constexpr std::string_view prefix = "Nimbulo-Dovo ";
        for (const auto& [number, version] : kVersions)
            if (identify == std::string(prefix) + number + " " + std::string(kind))
                return version;
        return std::nullopt;
    }

    // The fader's stored states per parameter: depth and offset, two unused bytes, then cloud.
    constexpr int kDepthOffsetStates = 6;
    constexpr int kUnusedFaderBytes = 2;
    // Five bytes that some older layouts hold after the view data, four doubles after the glide
    // times (written as 1.0, skipped on reading), and two bytes after all fader parameters
    // (written as zero, skipped on reading).
    constexpr int kSpareBytes = 5;
    constexpr int kReservedDoubles = 4;
    constexpr int kCloudFaderBytes = 2;

    void WriteBytes(Stream& s, const std::uint8_t* data, std::size_t count)
    {
        s.Write(data, count);
    }

    void ReadBytes(Stream& s, std::uint8_t* data, std::size_t count)
    {
        // Unlike WriteBytes, this checks the count: a block that ends early throws StreamError
        // instead of returning with fewer bytes than asked.
        if (s.Read(data, count) != count)
            throw StreamError("The application block ends early");
    }

    void WriteLoadOptions(Stream& s, const LoadOptions& o)
    {
        // Five booleans in fixed order; ReadLoadOptions must visit the fields in exactly this
        // order.
        for (bool b : { o.midi, o.limiter, o.windows, o.joystick, o.morphLoadListTime })
            WriteBool(s, b);
    }

    LoadOptions ReadLoadOptions(Stream& s)
    {
        LoadOptions o;
        for (bool* b : { &o.midi, &o.limiter, &o.windows, &o.joystick, &o.morphLoadListTime })
            *b = ReadBool(s);
        return o;
    }

} // namespace

std::optional<SheetVersion> FileIdentifyVersion(std::string_view identify)
{
    return IdentifyVersion(identify, "FILE");
}

std::optional<SheetVersion> EventIdentifyVersion(std::string_view identify)
{
    return IdentifyVersion(identify, "EVENT");
}

void WriteBeforeBlock(Stream& s, const BeforeBlock& block)
{
    // One flag, five options and two doubles. With one byte per bool and eight per double, as
    // AfterBlockSize counts them, that is 1 + 5 + 16 = 22, the value of kBeforeBlockSize.
    WriteBool(s, block.loadChecks);
    WriteLoadOptions(s, block.loadOptions);
    WriteDouble(s, block.morphTime);
    WriteDouble(s, block.loadListStepTime);
}

BeforeBlock ReadBeforeBlock(Stream& s)
{
    BeforeBlock block;
    block.loadChecks = ReadBool(s);
    block.loadOptions = ReadLoadOptions(s);
    block.morphTime = ReadDouble(s);
    block.loadListStepTime = ReadDouble(s);
    return block;
}

std::array<AfterBlock::FaderRanges, kFaderParameters> AfterBlock::DefaultFaderRanges()
{
    std::array<FaderRanges, kFaderParameters> ranges {};
    for (FaderRanges& r : ranges)
        r = { 1, 0, 0, 1, 0, 0, 1, 0, 0 };
    return ranges;
}

AfterBlockLayout LayoutOf(SheetVersion v)
{
    // True when v is one of the listed versions; used for the sets of versions that are not one
    // contiguous range.
    const auto in = [v](std::initializer_list<SheetVersion> versions) {
        for (SheetVersion w : versions)
            if (v == w)
                return true;
        return false;
    };
    using V = SheetVersion;
    AfterBlockLayout layout {};
    layout.faderCloudRanges = v == V::V312;
    // The >= comparison relies on SheetVersion being declared in the order the layouts were
    // written, so only V310 and V312 have a before-block.
    layout.hasBeforeBlock = v >= V::V310;
    layout.fiveSpareBytes = in({ V::V240, V::V237, V::V211 });
    layout.newbieMode = !in({ V::V150, V::V140 });
    layout.channelOffset = !in({ V::V150, V::V140, V::V200 });
    layout.oscSelection = v != V::V140;
    layout.fieldValues = !in({ V::V237, V::V211, V::V201, V::V200, V::V150 });
    // Glide times need field values and exclude V240. So V240 yields spare bytes, newbie mode,
    // channel offset, osc selection and field values, but no glide times, cloud ranges or
    // before-block.
    layout.glideTimes = layout.fieldValues && v != V::V240;
    return layout;
}

int AfterBlockSize(const AfterBlock& block)
{
    // Terms follow WriteAfterBlock: 9 × (2 unused + 9 states) = 99, plus 2 cloud-fader bytes, the
    // memo via StringSize, two views of 8 doubles, the placements, 180 joystick bytes, a 4-byte
    // MIDI length plus its bytes, then bool, channel offset and three selections, and 4 + 4
    // doubles.
    int size = kFaderParameters * (kUnusedFaderBytes + kFaderRangeStates) + kCloudFaderBytes;
    StringSize(block.memo, size);
    size += 2 * kViewValues * 8 + kToolWindowCount * kWindowPlacementSize + kJoystickBlockSize;
    size += 4 + static_cast<int>(block.midi.size());
    size += 1 + 4 + 3 * 4 + (4 + kReservedDoubles) * 8;
    return size;
}

void WriteAfterBlock(Stream& s, const AfterBlock& block)
{
    // The stored order differs from the array's: 6 depth/offset states, then 2 zero bytes, then
    // the 3 cloud states.
    static constexpr std::uint8_t unused[kUnusedFaderBytes] = {};
    for (const AfterBlock::FaderRanges& r : block.faderRanges) {
        WriteBytes(s, r.data(), kDepthOffsetStates);
        WriteBytes(s, unused, kUnusedFaderBytes);
        WriteBytes(s, r.data() + kDepthOffsetStates, kFaderRangeStates - kDepthOffsetStates);
    }
    static constexpr std::uint8_t cloudFader[kCloudFaderBytes] = {};
    WriteBytes(s, cloudFader, kCloudFaderBytes);
    WriteString(s, block.memo);
    for (const auto* view : { &block.cloudView, &block.structureView })
        for (double v : *view)
            WriteDouble(s, v);
    // The present layout, V312, has no spare bytes here, so the placements follow the views
    // directly.
    for (const WindowPlacement& p : block.placements)
        WriteWindowPlacement(s, p);
    WriteBytes(s, block.joystick.data(), block.joystick.size());
    WriteInt(s, static_cast<std::int32_t>(block.midi.size()));
    WriteBytes(s, block.midi.data(), block.midi.size());
    WriteBool(s, block.newbieMode);
    WriteInt(s, block.channelOffset);
    WriteInt(s, block.fileSelection);
    WriteInt(s, block.faderSelection);
    WriteInt(s, block.oscSelection);
    for (double v : { block.thumbSpeed, block.bowlDepth, block.pitchGlide, block.delayGlide })
        WriteDouble(s, v);
    // The reserved doubles are always written as 1.0; ReadAfterBlock skips them.
    for (int i = 0; i < kReservedDoubles; ++i)
        WriteDouble(s, 1.0);
}

void ReadAfterBlock(Stream& s, SheetVersion version, AfterBlock& block)
{
    const AfterBlockLayout layout = LayoutOf(version);
    for (AfterBlock::FaderRanges& r : block.faderRanges) {
        ReadBytes(s, r.data(), kDepthOffsetStates);
        // The unused bytes are skipped unchecked. Without cloud ranges (every version but V312),
        // the three cloud states keep the values block already had.
        s.SkipForward(kUnusedFaderBytes);
        if (layout.faderCloudRanges)
            ReadBytes(s, r.data() + kDepthOffsetStates, kFaderRangeStates - kDepthOffsetStates);
    }
    s.SkipForward(kCloudFaderBytes);
    block.memo = ReadString(s);
    for (auto* view : { &block.cloudView, &block.structureView })
        for (double& v : *view)
            v = ReadDouble(s);
    if (layout.fiveSpareBytes)
        s.SkipForward(kSpareBytes);
    for (WindowPlacement& p : block.placements)
        p = ReadWindowPlacement(s);
    ReadBytes(s, block.joystick.data(), block.joystick.size());
    const std::int32_t midiSize = ReadInt(s);
    // A negative length, or one larger than what remains, is rejected before the resize, so the
    // vector never grows past the stream's remaining bytes.
    if (midiSize < 0 || midiSize > s.Remaining())
        throw StreamError("The MIDI mappings claim " + std::to_string(midiSize)
            + " bytes where the block holds " + std::to_string(s.Remaining()));
    block.midi.resize(static_cast<std::size_t>(midiSize));
    ReadBytes(s, block.midi.data(), block.midi.size());
    if (layout.newbieMode)
        block.newbieMode = ReadBool(s);
    if (layout.channelOffset)
        block.channelOffset = ReadInt(s);
    block.fileSelection = ReadInt(s);
    block.faderSelection = ReadInt(s);
    if (layout.oscSelection)
        block.oscSelection = ReadInt(s);
    if (layout.fieldValues) {
        block.thumbSpeed = ReadDouble(s);
        block.bowlDepth = ReadDouble(s);
    }
    if (layout.glideTimes) {
        block.pitchGlide = ReadDouble(s);
        block.delayGlide = ReadDouble(s);
        // Reserved doubles come only together with glide times; their stored values are discarded.
        s.SkipForward(kReservedDoubles * 8);
    }
}

} // namespace nd
