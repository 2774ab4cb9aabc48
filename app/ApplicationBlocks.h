// The program's own data inside every sheet and undo snapshot: the block before the components
// and the block after them, written in the present layout and read in every layout the program
// ever wrote. Pure data and its byte layout; applying it is the form's business.
// Thread: GUI; may allocate.
#pragma once

#include "engine/Stream.h"
#include "engine/StreamPrimitives.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

// The layouts in the order the program wrote them.
enum class SheetVersion { V140, V150, V200, V201, V211, V237, V240, V310, V312 };

inline constexpr const char* kSheetFileIdentify = "Nimbulo-Dovo 3.12 FILE";
inline constexpr const char* kSheetEventIdentify = "Nimbulo-Dovo 3.12 EVENT";

// The version of a sheet identification ("Nimbulo-Dovo 2.40 FILE") or of an application block
// identification ("Nimbulo-Dovo 2.40 EVENT"); none for anything else.
std::optional<SheetVersion> FileIdentifyVersion(std::string_view identify);
std::optional<SheetVersion> EventIdentifyVersion(std::string_view identify);

// What a sheet may change besides the sound (the user's choice, or a sheet's own while it loads).
struct LoadOptions {
    bool midi = false;
    bool limiter = true;
    bool windows = true;
    bool joystick = false;
    bool morphLoadListTime = false;
    bool operator==(const LoadOptions&) const = default;
};

struct BeforeBlock {
    bool loadChecks = false; // the sheet's own load options apply while it loads
    LoadOptions loadOptions;
    double morphTime = 0.1;
    double loadListStepTime = 5.0;
};

inline constexpr int kBeforeBlockSize = 22;

void WriteBeforeBlock(Stream& s, const BeforeBlock& block);
BeforeBlock ReadBeforeBlock(Stream& s);

// The tool windows whose placements a sheet carries, in stored order.
enum class ToolWindow { Cloud3D, IOLevel, FileLevel, CPU, Memo, Tangle3D, Osc, Count };
inline constexpr int kToolWindowCount = static_cast<int>(ToolWindow::Count);
inline constexpr int kFaderParameters = 9;
inline constexpr int kFaderRangeStates = 9; // depth x3, offset x3, cloud x3
inline constexpr int kViewValues = 8; // origin x, y; rotation x, y, z; zoom x, y, z
inline constexpr int kJoystickBlockSize = 180;

struct AfterBlock {
    using FaderRanges = std::array<std::uint8_t, kFaderRangeStates>;
    // Per fader parameter: the down states of the range buttons (the x0.01 button of each group
    // down at first).
    std::array<FaderRanges, kFaderParameters> faderRanges = DefaultFaderRanges();
    std::string memo;
    std::array<double, kViewValues> cloudView { 0, 0, 0, 0, 0, 1, 1, 1 };
    std::array<double, kViewValues> structureView { 0, 0, 0, 0, 0, 1, 1, 1 };
    std::array<WindowPlacement, kToolWindowCount> placements {};
    std::array<std::uint8_t, kJoystickBlockSize> joystick {};
    std::vector<std::uint8_t> midi; // the MIDI mappings as stored
    bool newbieMode = false;
    std::int32_t channelOffset = 0;
    std::int32_t fileSelection = 1;
    std::int32_t faderSelection = 1;
    std::int32_t oscSelection = 1;
    double thumbSpeed = 1.0;
    double bowlDepth = 0.0;
    double pitchGlide = 0.1;
    double delayGlide = 0.1;

    static std::array<FaderRanges, kFaderParameters> DefaultFaderRanges();
};

int AfterBlockSize(const AfterBlock& block);
void WriteAfterBlock(Stream& s, const AfterBlock& block);

// Which parts of the after-block a layout holds.
struct AfterBlockLayout {
    bool faderCloudRanges; // 3 cloud range states per fader parameter
    bool hasBeforeBlock; // sheets of this version carry a before-block
    bool fiveSpareBytes; // after the view data
    bool newbieMode;
    bool channelOffset;
    bool oscSelection;
    bool fieldValues; // thumb speed and bowl depth
    bool glideTimes; // pitch and delay glide, four reserved values
};
AfterBlockLayout LayoutOf(SheetVersion version);

// Reads a block of that version into block; what the version does not hold keeps its value.
void ReadAfterBlock(Stream& s, SheetVersion version, AfterBlock& block);

} // namespace nd
