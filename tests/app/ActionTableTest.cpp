// The table of controllable parameters and program actions: its size, rows read back against
// the published list, and the rules every row must keep.
#include "app/ActionTable.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace nd {
namespace {

    // EmptyAction equals the row count, so 107 is both the sentinel and the first number that
    // IsActionNumber and ActionEntry reject.
    TEST(ActionTable, holdsOneRowForEachOfTheNumbersZeroTo106)
    {
        EXPECT_EQ(ActionTable().size(), 107u);
        EXPECT_EQ(EmptyAction, 107);
        EXPECT_TRUE(IsActionNumber(0));
        EXPECT_TRUE(IsActionNumber(106));
        EXPECT_FALSE(IsActionNumber(107));
        EXPECT_FALSE(IsActionNumber(-1));
        // The addresses must match, so ActionEntry has to return a reference into the table itself
        // rather than a copy.
        EXPECT_EQ(&ActionEntry(106), &ActionTable()[106]);
        // Out-of-range numbers throw on either side instead of being clamped.
        EXPECT_THROW(ActionEntry(107), std::out_of_range);
        EXPECT_THROW(ActionEntry(-1), std::out_of_range);
    }

    TEST(ActionTable, rowsCarryTheirNamesRangesKindsAndFollowUps)
    {
        struct Case {
            int number;
            std::string displayName, messageName;
            double minimum, maximum;
            TActionKind kind;
            TActionFollowUp followUp;
            int followUpArgument;
        };
        using K = TActionKind;
        using F = TActionFollowUp;
        // Rows spread over every kind and follow-up, including both ends of the table. Display
        // names with trailing blanks must match exactly as stored.
        const Case cases[] = {
            { 0, "PM-Field X", "M_ValueManual1", 0, 2, K::PlainValue, F::None, 0 },
            { 2, "LoadList Nr.", "", 1, 128, K::ProgramAction, F::None, 0 },
            { 21, "Cloud Log", "", -100, 100, K::ProgramAction, F::None, 0 },
            { 22, "Cloud Phase", "M_ValueDoubleCloudPhase", -0.5, 0.5, K::PlainValue, F::None, 0 },
            { 39, "Feed Vol", "M_VolumedBFeedLR", -20, 20, K::LevelDb, F::None, 0 },
            { 43, "Inp Send to", "M_PanIn", 0, 1, K::SendTo, F::None, 0 },
            { 54, "File3 Play", "", 0, 1, K::ProgramAction, F::SelectFile, 3 },
            { 59, "File4 Speed", "M_ValueDoubleReF4", 0.1, 5, K::PlainValue, F::SelectFile, 4 },
            { 65, "DCO2 Freq", "M_DCOMidiKey2", 0, 127, K::DcoKey, F::SelectDco, 2 },
            { 73, "DCO4 Vol", "M_VolumedBO4", -60, 0, K::LevelDb, F::SelectDco, 4 },
            { 75, "Windows Show/Hide", "", 1, 128, K::ProgramAction, F::None, 0 },
            { 83, "Direct Vol Ch. 3 ", "M_VolumedBOut2", -60, 20, K::LevelDb, F::None, 0 },
            { 88, "Direct Vol Ch. 8 ", "M_VolumedBOut7", -60, 20, K::LevelDb, F::None, 0 },
            { 90, "Direct Vol Ch. 10", "M_VolumedBOut9", -60, 20, K::LevelDb, F::None, 0 },
            { 91, "Morph Time", "", 0.01, 30, K::ProgramAction, F::None, 0 },
            { 98, "Effect Delay Source ", "M_ValueDoubleDelayPan", 0, 1, K::SendTo, F::None, 0 },
            { 101, "Effect Pitch Sweep", "M_MorphTimePitch", 0.02, 10, K::PlainValue, F::None, 0 },
            { 106, "Undo History", "", 0, 127, K::ProgramAction, F::None, 0 },
        };
        for (const Case& c : cases) {
            // Tags each failure with the row number under check.
            SCOPED_TRACE(c.number);
            const TActionEntry& row = ActionEntry(c.number);
            EXPECT_EQ(row.DisplayName, c.displayName);
            EXPECT_EQ(row.MessageName, c.messageName);
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so ranges like 0.01 or -0.5
            // compare despite binary rounding.
            EXPECT_DOUBLE_EQ(row.Minimum, c.minimum);
            EXPECT_DOUBLE_EQ(row.Maximum, c.maximum);
            EXPECT_EQ(row.Kind, c.kind);
            EXPECT_EQ(row.FollowUp, c.followUp);
            EXPECT_EQ(row.FollowUpArgument, c.followUpArgument);
        }
    }

    // Checks every row, not a sample.
    TEST(ActionTable, namesAreUniqueAndExactlyTheParametersNameAMessage)
    {
        std::set<std::string_view> displayNames, messageNames;
        for (int number = 0; number < ActionCount; ++number) {
            SCOPED_TRACE(number);
            const TActionEntry& row = ActionEntry(number);
            // insert's second is false when the display name was already seen, which fails the
            // row.
            EXPECT_TRUE(displayNames.insert(row.DisplayName).second);
            EXPECT_LT(row.Minimum, row.Maximum);
            // Program actions must carry no message name; every other kind needs one that starts
            // with "M_" and is used by no other row.
            if (row.Kind == TActionKind::ProgramAction) {
                EXPECT_TRUE(row.MessageName.empty());
                continue;
            }
            EXPECT_EQ(row.MessageName.substr(0, 2), "M_");
            EXPECT_TRUE(messageNames.insert(row.MessageName).second) << row.MessageName;
        }
    }

    TEST(ActionTable, parametersAndValueSettingActionsAreContinuousPressesAndTogglesAreNot)
    {
        // These program actions take a value (list number, cloud log, morph time and undo history
        // among them) and count as continuous like every parameter. The other program actions are
        // presses or toggles.
        const std::set<int> valueSettingActions = { 2, 8, 9, 20, 21, 82, 91, 106 };
        int programActions = 0;
        for (int number = 0; number < ActionCount; ++number) {
            const bool parameter = ActionEntry(number).Kind != TActionKind::ProgramAction;
            programActions += parameter ? 0 : 1;
            // For a parameter, continuous is required; for a program action, continuous is
            // required exactly when it is in the set above.
            EXPECT_EQ(
                IsContinuousAction(number), parameter || valueSettingActions.count(number) != 0)
                << number;
        }
        // 42 of the 107 rows are program actions, which leaves 65 parameters.
        EXPECT_EQ(programActions, 42);
        // Numbers outside the table must report false, and the call must not throw.
        for (int outside : { -1, 107, 255 })
            EXPECT_FALSE(IsContinuousAction(outside)) << outside;
    }

} // namespace
} // namespace nd
