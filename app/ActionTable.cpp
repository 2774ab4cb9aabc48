/*
 * Holds the fixed table of action rows, built at compile time, and answers lookups into it by
 * action number. Small constexpr helpers turn each row's literal arguments into a TActionEntry, so
 * the table reads as one call per row: one kind of helper for parameter rows, one for program
 * actions, and one for follow-ups. Static assertions tie each named action number to the row
 * carrying its display name. Callers get the whole array, one range-checked row, or whether queued
 * values for a number may be collapsed to the newest.
 */
#include "app/ActionTable.h"

#include <array>
#include <stdexcept>
#include <string>

namespace nd {
namespace {

    // A row's follow-up and its argument; the defaults give the None/0 pair that rows without a
    // follow-up carry.
    struct FollowUpOf {
        TActionFollowUp what = TActionFollowUp::None;
        std::int32_t number = 0;
    };
    // File(1) yields {SelectFile, 1}, so after the row's value changes the file frame is to show
    // player 1.
    constexpr FollowUpOf File(std::int32_t number)
    {
        return { TActionFollowUp::SelectFile, number };
    }
    // The same pairing for the DCO frame: Dco(3) yields {SelectDco, 3}.
    constexpr FollowUpOf Dco(std::int32_t number) { return { TActionFollowUp::SelectDco, number }; }

    // Value("name", "M_Message", min, max), Level(...), ...: a parameter row of that kind.
    struct ParameterOfKind {
        // The kind stamped on every row this object builds; the four instances below differ only
        // in it.
        TActionKind kind;
        // Builds the entry in field order: names, range, the stored kind, then the follow-up split
        // into FollowUp and FollowUpArgument.
        constexpr TActionEntry operator()(std::string_view displayName,
            std::string_view messageName, double minimum, double maximum,
            FollowUpOf followUp = {}) const
        {
            return { displayName, messageName, minimum, maximum, kind, followUp.what,
                followUp.number };
        }
    };
    constexpr ParameterOfKind Value { TActionKind::PlainValue };
    constexpr ParameterOfKind Level { TActionKind::LevelDb };
    constexpr ParameterOfKind SendTo { TActionKind::SendTo };
    constexpr ParameterOfKind DcoKey { TActionKind::DcoKey };

    // Program rows leave MessageName empty because they are posted as program actions rather than
    // delivered to a message, so only name, range and follow-up vary.
    constexpr TActionEntry Program(
        std::string_view displayName, double minimum, double maximum, FollowUpOf followUp = {})
    {
        return { displayName, {}, minimum, maximum, TActionKind::ProgramAction, followUp.what,
            followUp.number };
    }

    // Row 88 follows its neighbours (a level through VolMessager, up to 20 dB); as a program
    // action it would be a fader that moves nothing, since no action has that number.
    constexpr std::array<TActionEntry, ActionCount> Rows = { {
        // clang-format off
        /*   0 */ Value("PM-Field X", "M_ValueManual1", 0, 2),
        /*   1 */ Value("PM-Field Y", "M_ValueManual2", 0, 2),
        /*   2 */ Program("LoadList Nr.", 1, 128),
        /*   3 */ Program("LoadList Up", 0, 1),
        /*   4 */ Program("LoadList Dn", 0, 1),
        /*   5 */ Program("LoadList Run", 0, 1),
        /*   6 */ Program("LoadList Backw.", 0, 1),
        /*   7 */ Program("LoadList Loop", 0, 1),
        /*   8 */ Program("LoadList Time", 0, 30),
        /*   9 */ Program("Generators", 1, 128),
        /*  10 */ Value("Generator Offset", "M_GeneratorBirthTime", 0, 1),
        /*  11 */ Program("Nimbulo Start/Stop", 0, 1),
        /*  12 */ Program("Nimbulo Toggle", 0, 1),
        /*  13 */ Program("Record Start/Stop", 0, 1),
        /*  14 */ Program("Record Toggle", 0, 1),
        /*  15 */ Program("Trigger Auto On/Off", 0, 1),
        /*  16 */ Program("Trigger Auto Toggle", 0, 1),
        /*  17 */ Program("Trigger Manual", 0, 1),
        /*  18 */ Value("Cloud Speed", "M_ValueDoubleCloudSpeed", 0, 10),
        /*  19 */ Value("Cloud Depth", "M_ValueCloudProz", 0, 100),
        /*  20 */ Program("Cloud Mode", 0, 127),
        /*  21 */ Program("Cloud Log", -100, 100),
        /*  22 */ Value("Cloud Phase", "M_ValueDoubleCloudPhase", -0.5, 0.5),
        /*  23 */ Program("Random DCO", 0, 1),
        /*  24 */ Program("Random D/L/P", 0, 1),
        /*  25 */ Program("Random Speed/Dir", 0, 1),
        /*  26 */ Program("Random Filter", 0, 1),
        /*  27 */ Program("Random Vol/Pan", 0, 1),
        /*  28 */ Program("Random All", 0, 1),
        /*  29 */ Program("Undo", 0, 1),
        /*  30 */ Program("Redo", 0, 1),
        /*  31 */ Level("OutL Vol", "M_VolumedBOutL", -60, 20),
        /*  32 */ Level("OutR Vol", "M_VolumedBOutR", -60, 20),
        /*  33 */ Level("DryL Vol", "M_VolumedBThruL", -60, 10),
        /*  34 */ Level("DryR Vol", "M_VolumedBThruR", -60, 10),
        /*  35 */ Level("EffectL Vol", "M_VolumedBEffL", -60, 10),
        /*  36 */ Level("EffectR Vol", "M_VolumedBEffR", -60, 10),
        /*  37 */ Level("VaporL Vol", "M_VolumedBCL", -60, 20),
        /*  38 */ Level("VaporR Vol", "M_VolumedBCR", -60, 20),
        /*  39 */ Level("Feed Vol", "M_VolumedBFeedLR", -20, 20),
        /*  40 */ SendTo("Feed Send to", "M_PanFeed", 0, 1),
        /*  41 */ Level("InpL Vol", "M_VolumedBInL", -60, 20),
        /*  42 */ Level("InpR Vol", "M_VolumedBInR", -60, 20),
        /*  43 */ SendTo("Inp Send to", "M_PanIn", 0, 1),
        /*  44 */ Level("Vol DCOs", "M_VolumedBO", -60, 10),
        /*  45 */ SendTo("Vapor Send to", "M_PanVapor", 0, 1),
        /*  46 */ Program("File1 Play", 0, 1, File(1)),
        /*  47 */ Value("File1 Speed", "M_ValueDoubleReF1", 0.1, 5, File(1)),
        /*  48 */ Level("File1 Vol", "M_VolumedBF1", -60, 20, File(1)),
        /*  49 */ SendTo("File1 Send to", "M_PanF1", 0, 1, File(1)),
        /*  50 */ Program("File2 Play", 0, 1, File(2)),
        /*  51 */ Value("File2 Speed", "M_ValueDoubleReF2", 0.1, 5, File(2)),
        /*  52 */ Level("File2 Vol", "M_VolumedBF2", -60, 20, File(2)),
        /*  53 */ SendTo("File2 Send to", "M_PanF2", 0, 1, File(2)),
        /*  54 */ Program("File3 Play", 0, 1, File(3)),
        /*  55 */ Value("File3 Speed", "M_ValueDoubleReF3", 0.1, 5, File(3)),
        /*  56 */ Level("File3 Vol", "M_VolumedBF3", -60, 20, File(3)),
        /*  57 */ SendTo("File3 Send to", "M_PanF3", 0, 1, File(3)),
        /*  58 */ Program("File4 Play", 0, 1, File(4)),
        /*  59 */ Value("File4 Speed", "M_ValueDoubleReF4", 0.1, 5, File(4)),
        /*  60 */ Level("File4 Vol", "M_VolumedBF4", -60, 20, File(4)),
        /*  61 */ SendTo("File4 Send to", "M_PanF4", 0, 1, File(4)),
        /*  62 */ DcoKey("DCO1 Freq", "M_DCOMidiKey1", 0, 127, Dco(1)),
        /*  63 */ Value("DCO1 Mod", "M_ValueDoubleMod1", 0, 0.1, Dco(1)),
        /*  64 */ Level("DCO1 Vol", "M_VolumedBO1", -60, 0, Dco(1)),
        /*  65 */ DcoKey("DCO2 Freq", "M_DCOMidiKey2", 0, 127, Dco(2)),
        /*  66 */ Value("DCO2 Mod", "M_ValueDoubleMod2", 0, 0.1, Dco(2)),
        /*  67 */ Level("DCO2 Vol", "M_VolumedBO2", -60, 0, Dco(2)),
        /*  68 */ DcoKey("DCO3 Freq", "M_DCOMidiKey3", 0, 127, Dco(3)),
        /*  69 */ Value("DCO3 Mod", "M_ValueDoubleMod3", 0, 0.1, Dco(3)),
        /*  70 */ Level("DCO3 Vol", "M_VolumedBO3", -60, 0, Dco(3)),
        /*  71 */ DcoKey("DCO4 Freq", "M_DCOMidiKey4", 0, 127, Dco(4)),
        /*  72 */ Value("DCO4 Mod", "M_ValueDoubleMod4", 0, 0.1, Dco(4)),
        /*  73 */ Level("DCO4 Vol", "M_VolumedBO4", -60, 0, Dco(4)),
        /*  74 */ SendTo("DCO Send to", "M_PanDCO", 0, 1),
        /*  75 */ Program("Windows Show/Hide", 1, 128),
        /*  76 */ Program("Reset DCO", 0, 1),
        /*  77 */ Program("Reset D/L/P", 0, 1),
        /*  78 */ Program("Reset Speed/Dir", 0, 1),
        /*  79 */ Program("Reset Filter", 0, 1),
        /*  80 */ Program("Reset Vol/Pan", 0, 1),
        /*  81 */ Program("Reset All", 0, 1),
        /*  82 */ Program("Output Channel Assign", 0, 127),
        /*  83 */ Level("Direct Vol Ch. 3 ", "M_VolumedBOut2", -60, 20),
        /*  84 */ Level("Direct Vol Ch. 4 ", "M_VolumedBOut3", -60, 20),
        /*  85 */ Level("Direct Vol Ch. 5 ", "M_VolumedBOut4", -60, 20),
        /*  86 */ Level("Direct Vol Ch. 6 ", "M_VolumedBOut5", -60, 20),
        /*  87 */ Level("Direct Vol Ch. 7 ", "M_VolumedBOut6", -60, 20),
        /*  88 */ Level("Direct Vol Ch. 8 ", "M_VolumedBOut7", -60, 20),
        /*  89 */ Level("Direct Vol Ch. 9 ", "M_VolumedBOut8", -60, 20),
        /*  90 */ Level("Direct Vol Ch. 10", "M_VolumedBOut9", -60, 20),
        /*  91 */ Program("Morph Time", 0.01, 30),
        /*  92 */ Program("Morph Apply", 0, 1),
        /*  93 */ Program("Morph Pause", 0, 1),
        /*  94 */ Program("Morph Fast Forward", 0, 1),
        /*  95 */ Value("Effect Delay L", "M_ValueDoubleBoostL", 0, 4),
        /*  96 */ Value("Effect Delay R", "M_ValueDoubleBoostR", 0, 4),
        /*  97 */ Value("Effect Delay Scratch", "M_MorphTimeDelay", 0.02, 5),
        /*  98 */ SendTo("Effect Delay Source ", "M_ValueDoubleDelayPan", 0, 1),
        /*  99 */ Value("Effect Pitch L", "M_ValueDoublePitchL", 0, 4),
        /* 100 */ Value("Effect Pitch R", "M_ValueDoublePitchR", 0, 4),
        /* 101 */ Value("Effect Pitch Sweep", "M_MorphTimePitch", 0.02, 10),
        /* 102 */ SendTo("Effect Pitch Source", "M_ValueDoublePitchPan", 0, 1),
        /* 103 */ Value("Effect Reverb Time L", "M_ValueDoubleRevRoomL", 0, 1),
        /* 104 */ Value("Effect Reverb Time R", "M_ValueDoubleRevRoomR", 0, 1),
        /* 105 */ Value("Effect Reverb Damp", "M_ValueDoubleRevDamp", 0, 1),
        /* 106 */ Program("Undo History", 0, 127),
        // clang-format on
    } };

    // Each named number is the row of its name.
    static_assert(Rows[kActionLoadListNumber].DisplayName == "LoadList Nr.");
    // A row inserted or removed ahead of a named one shifts the names under the constants and
    // stops compilation here, instead of letting callers reach the wrong row by number.
    static_assert(Rows[kActionLoadListUp].DisplayName == "LoadList Up");
    static_assert(Rows[kActionLoadListDown].DisplayName == "LoadList Dn");
    static_assert(Rows[kActionLoadListRun].DisplayName == "LoadList Run");
    static_assert(Rows[kActionLoadListBackwards].DisplayName == "LoadList Backw.");
    static_assert(Rows[kActionLoadListLoop].DisplayName == "LoadList Loop");
    static_assert(Rows[kActionLoadListTime].DisplayName == "LoadList Time");
    static_assert(Rows[kActionGenerators].DisplayName == "Generators");
    static_assert(Rows[kActionStartStop].DisplayName == "Nimbulo Start/Stop");
    static_assert(Rows[kActionStartToggle].DisplayName == "Nimbulo Toggle");
    static_assert(Rows[kActionRecordStartStop].DisplayName == "Record Start/Stop");
    static_assert(Rows[kActionRecordToggle].DisplayName == "Record Toggle");
    static_assert(Rows[kActionTriggerAutoOnOff].DisplayName == "Trigger Auto On/Off");
    static_assert(Rows[kActionTriggerAutoToggle].DisplayName == "Trigger Auto Toggle");
    static_assert(Rows[kActionTriggerManual].DisplayName == "Trigger Manual");
    static_assert(Rows[kActionCloudSpeed].DisplayName == "Cloud Speed");
    static_assert(Rows[kActionCloudMode].DisplayName == "Cloud Mode");
    static_assert(Rows[kActionCloudLog].DisplayName == "Cloud Log");
    static_assert(Rows[kActionRandomDco].DisplayName == "Random DCO");
    static_assert(Rows[kActionRandomDelayLengthPitch].DisplayName == "Random D/L/P");
    static_assert(Rows[kActionRandomSpeedDirection].DisplayName == "Random Speed/Dir");
    static_assert(Rows[kActionRandomFilter].DisplayName == "Random Filter");
    static_assert(Rows[kActionRandomVolumePan].DisplayName == "Random Vol/Pan");
    static_assert(Rows[kActionRandomAll].DisplayName == "Random All");
    static_assert(Rows[kActionUndo].DisplayName == "Undo");
    static_assert(Rows[kActionRedo].DisplayName == "Redo");
    // The Play rows sit 4 apart (46, 50, 54, 58) because each player owns four rows: Play, Speed,
    // Vol and Send to.
    static_assert(Rows[kActionFile1Play].DisplayName == "File1 Play");
    static_assert(Rows[kActionFile2Play].DisplayName == "File2 Play");
    static_assert(Rows[kActionFile3Play].DisplayName == "File3 Play");
    static_assert(Rows[kActionFile4Play].DisplayName == "File4 Play");
    // Checks the stride itself: kActionsPerFilePlayer is 50 - 46 = 4, and 58 - 4 = 54 is File3
    // Play, so stepping back one player from File4 Play lands on the previous player's Play row.
    static_assert(Rows[kActionFile4Play - kActionsPerFilePlayer].DisplayName == "File3 Play");
    static_assert(Rows[kActionWindowsShowHide].DisplayName == "Windows Show/Hide");
    static_assert(Rows[kActionResetDco].DisplayName == "Reset DCO");
    static_assert(Rows[kActionResetDelayLengthPitch].DisplayName == "Reset D/L/P");
    static_assert(Rows[kActionResetSpeedDirection].DisplayName == "Reset Speed/Dir");
    static_assert(Rows[kActionResetFilter].DisplayName == "Reset Filter");
    static_assert(Rows[kActionResetVolumePan].DisplayName == "Reset Vol/Pan");
    static_assert(Rows[kActionResetAll].DisplayName == "Reset All");
    static_assert(Rows[kActionOutputChannelAssign].DisplayName == "Output Channel Assign");
    static_assert(Rows[kActionMorphTime].DisplayName == "Morph Time");
    static_assert(Rows[kActionMorphApply].DisplayName == "Morph Apply");
    static_assert(Rows[kActionMorphPause].DisplayName == "Morph Pause");
    static_assert(Rows[kActionMorphFastForward].DisplayName == "Morph Fast Forward");
    // The last row, 106, is one below ActionCount; EmptyAction (107) has no row.
    static_assert(Rows[kActionUndoHistory].DisplayName == "Undo History");

} // namespace

// Hands out the static array as a fixed-extent span without copying any row; the span stays valid
// for the program's life because Rows has static storage.
std::span<const TActionEntry, ActionCount> ActionTable() { return Rows; }

const TActionEntry& ActionEntry(int number)
{
    // Only 0 to 106 pass. A negative number or EmptyAction throws, e.g. with the message "action
    // number 107 is not in the table".
    if (!IsActionNumber(number))
        throw std::out_of_range("action number " + std::to_string(number) + " is not in the table");
    // The cast is sound only after the range check, because number is then non-negative.
    return Rows[static_cast<std::size_t>(number)];
}

bool IsContinuousAction(int number)
{
    // Unlike ActionEntry, any int is accepted here, including EmptyAction, and yields false rather
    // than an exception.
    if (!IsActionNumber(number))
        return false;
    // Every non-program kind carries a value, so only the last queued one matters: 47 File1 Speed
    // is continuous, while 46 File1 Play, a program row, falls through to the switch.
    if (Rows[static_cast<std::size_t>(number)].Kind != TActionKind::ProgramAction)
        return true;
    // Program rows count as continuous only when they set a value. All eight listed ranges are
    // wider than 0 to 1, e.g. 8 LoadList Time runs 0 to 30, whereas 3 LoadList Up is a 0/1 press.
    switch (number) {
    case kActionLoadListNumber:
    case kActionLoadListTime:
    case kActionGenerators:
    case kActionCloudMode:
    case kActionCloudLog:
    case kActionOutputChannelAssign:
    case kActionMorphTime:
    case kActionUndoHistory:
        return true;
    // Every other program row, such as Undo or Reset All, is a press or toggle whose every
    // occurrence counts, so none may be dropped in favour of a later one.
    default:
        return false;
    }
}

} // namespace nd
