// The fixed table of the 107 controllable parameters and program actions that MIDI mappings,
// joystick buttons, the load list and the action executor address by number.
// Thread: any; constant data, no allocation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nd {

constexpr int ActionCount = 107;
// One beyond the last row: the queue's "nothing posted" record carries it.
constexpr std::uint8_t EmptyAction = ActionCount;

// The rows the program performs or reads by their number (the others only carry a value to a
// message). The file players' rows repeat every kActionsPerFilePlayer rows.
enum TActionNumber : int {
    kActionLoadListNumber = 2,
    kActionLoadListUp = 3,
    kActionLoadListDown = 4,
    kActionLoadListRun = 5,
    kActionLoadListBackwards = 6,
    kActionLoadListLoop = 7,
    kActionLoadListTime = 8,
    kActionGenerators = 9,
    kActionStartStop = 11,
    kActionStartToggle = 12,
    kActionRecordStartStop = 13,
    kActionRecordToggle = 14,
    kActionTriggerAutoOnOff = 15,
    kActionTriggerAutoToggle = 16,
    kActionTriggerManual = 17,
    kActionCloudSpeed = 18,
    kActionCloudMode = 20,
    kActionCloudLog = 21,
    kActionRandomDco = 23,
    kActionRandomDelayLengthPitch = 24, // the first of the cloud's parameter groups
    kActionRandomSpeedDirection = 25,
    kActionRandomFilter = 26,
    kActionRandomVolumePan = 27,
    kActionRandomAll = 28,
    kActionUndo = 29,
    kActionRedo = 30,
    kActionFile1Play = 46,
    kActionFile2Play = 50,
    kActionFile3Play = 54,
    kActionFile4Play = 58,
    kActionWindowsShowHide = 75,
    kActionResetDco = 76,
    kActionResetDelayLengthPitch = 77, // the first of the cloud's parameter groups
    kActionResetSpeedDirection = 78,
    kActionResetFilter = 79,
    kActionResetVolumePan = 80,
    kActionResetAll = 81,
    kActionOutputChannelAssign = 82,
    kActionMorphTime = 91,
    kActionMorphApply = 92,
    kActionMorphPause = 93,
    kActionMorphFastForward = 94,
    kActionUndoHistory = 106,
};
constexpr int kActionsPerFilePlayer = kActionFile2Play - kActionFile1Play;

// How a row's value is delivered and read back from passing messages. Stored as a byte.
enum class TActionKind : std::uint8_t {
    VolInteger = 0, // on VolMessager; reads IntValue
    SendTo = 1, // send-to position, broadcast on VolMessager; reads DblValue
    LevelDb = 2, // level in dB, broadcast on VolMessager; reads dBValue
    Silent = 3, // delivered nowhere; reads 0
    PlainValue = 4, // broadcast on GrafikMessager; reads DblValue
    GrafikInteger = 5, // on GrafikMessager; reads IntValue
    DcoKey = 6, // broadcast on GrafikMessager; reads 0
    ProgramAction = 7, // posted as a program action; reported when performed
};

// What the window selects after the row's value changed.
enum class TActionFollowUp : std::uint8_t {
    None = 0,
    SelectDco = 1, // the DCO frame shows the oscillator FollowUpArgument
    SelectFile = 2, // the file frame shows the player FollowUpArgument
};

struct TActionEntry {
    std::string_view DisplayName; // trailing blanks are part of the name
    std::string_view MessageName; // empty for program actions
    double Minimum; // value at 0 % of a mapping curve
    double Maximum; // value at 100 %
    TActionKind Kind;
    TActionFollowUp FollowUp;
    std::int32_t FollowUpArgument; // DCO or file number 1 to 4; 0 without follow-up
};

// All rows, indexed by action number.
std::span<const TActionEntry, ActionCount> ActionTable();

constexpr bool IsActionNumber(int number) { return number >= 0 && number < ActionCount; }

// The row of an action number; throws std::out_of_range outside 0 to 106.
const TActionEntry& ActionEntry(int number);

// True when only the newest of several queued values matters: every parameter row and the
// program actions that set a value (list position and time, generators, cloud mode and curve,
// output channel, morph time, undo position). Presses and toggles are not continuous: each one
// counts. False outside the table.
bool IsContinuousAction(int number);

} // namespace nd
