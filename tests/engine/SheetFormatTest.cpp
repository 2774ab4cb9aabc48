/*
 * Tests the sheet format end to end through TzmWStreamLoad. A written sheet is compared byte for
 * byte with one built by SheetBytes, and a saved sheet is read into a second list and written
 * again unchanged. Hand-made sheets check which blocks load, which are skipped and counted, which
 * are refused and which throw SheetError. Sheet sets up a form with members A and B linked to one
 * list and given known starting values, so each check can tell loaded members from untouched ones.
 * Further tests cover the class-not-found and application-block handlers, putting values back
 * after a failed load, size accounting on save, member lookup and change marks.
 */
#include "engine/ClassInfoBuilder.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXComponentList.h"
#include "engine/TzmDXDesigner.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXMsgCount.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmWStreamLoad.h"

#include "engine/SheetBytes.h"
#include "engine/SheetTestComponent.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace nd::test {
namespace {

    // Copies a test component's three values so that whole members can be compared with one
    // EXPECT_EQ.
    struct Values {
        int i;
        double d;
        std::string text;
        bool operator==(const Values&) const = default;
    };

    // gtest finds this through argument-dependent lookup in this namespace, so a failing
    // comparison prints all three fields.
    void PrintTo(const Values& v, std::ostream* os)
    {
        *os << "(" << v.i << ", " << v.d << ", \"" << v.text << "\")";
    }

    Values ValuesOf(const TzmTestComponent& c)
    {
        return { c.zmTestInt(), c.zmTestDouble(), c.zmTestText() };
    }

    // Turns a saved byte vector into a string so it can be compared with the text built by
    // SheetBytes.
    std::string AsText(const std::vector<std::uint8_t>& bytes)
    {
        return { bytes.begin(), bytes.end() };
    }

    // A load list with two test components "A" (1, 1.5, "a") and "B" (2, 2.5, "b") on a form.
    struct Sheet {
        Component form { nullptr };
        // The members are declared after list, so Member can link each one to it during
        // construction.
        TzmWStreamLoad* list = new TzmWStreamLoad(&form);
        TzmTestComponent* a = Member("A");
        TzmTestComponent* b = Member("B");

        Sheet()
        {
            // Save writes these identifications; the component blocks carry "Test FILE" and the
            // application blocks "Test EVENT".
            list->SetzmStreamIdentify("Test FILE");
            list->SetzmEventIdentify("Test EVENT");
            // These are the old values, kOldA and kOldB, that a member keeps when its block is not
            // applied.
            a->Set(1, 1.5, "a");
            b->Set(2, 2.5, "b");
        }

        TzmTestComponent* Member(const std::string& name)
        {
            auto* c = new TzmTestComponent(&form, name);
            c->zmStreamLink().SetzmStreamLoad(list);
            return c;
        }

        // Returns what LoadFromStream returns, which is false when the identification is refused
        // or the banner is missing. Damaged data throws SheetError instead.
        bool Load(const std::string& bytes)
        {
            MemoryStream s(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            return list->LoadFromStream(s);
        }

        std::string Save()
        {
            MemoryStream s;
            list->SaveToStream(s);
            return AsText(s.Bytes());
        }
    };

    // Banner followed by the identification this list writes, the opening of every well-formed
    // test sheet.
    SheetBytes Start() { return SheetBytes().Banner().Identify("Test FILE"); }

    std::string DataA() { return TestComponentData("A", 10, 10.5, "x"); }
    std::string DataB() { return TestComponentData("B", 20, 20.5, "y"); }
    // The old values are those Sheet sets and the new values are those in DataA and DataB, so each
    // member shows whether its block was applied.
    const Values kOldA { 1, 1.5, "a" }, kNewA { 10, 10.5, "x" };
    const Values kOldB { 2, 2.5, "b" }, kNewB { 20, 20.5, "y" };

} // namespace

// Fixes the exact layout. The before block holds the int 42, then come A's and B's component
// blocks, then the after block with one byte, then the end token.
TEST(SheetFormat, writtenSheetHasBannerIdentificationBlocksAndEndInOrder)
{
    Sheet sheet;
    sheet.a->Set(7, 0.25, "");
    // B's text is given here in UTF-8 and is expected on disk in its single-byte form.
    sheet.b->Set(-3, 1e300,
        "Gr\xC3\xBC\xC3\x9F"
        "e");
    // Each size handler must add exactly what its save handler writes, 4 bytes for the int and 1
    // for the bool, because that size is what the block header expects.
    sheet.list->zmOnAddSizeBevoreComponents = [](int& size) { size += 4; };
    sheet.list->zmOnSaveBevoreComponents = [](Stream& s) { WriteInt(s, 42); };
    sheet.list->zmOnAddSizeAfterComponents = [](int& size) { size += 1; };
    sheet.list->zmOnSaveAfterComponents = [](Stream& s) { WriteBool(s, true); };

    const std::string expected
        = Start()
              .Event(true, "Test EVENT", SheetBytes().Int(42).Text())
              .Component("TzmTestComponent", "A", TestComponentData("A", 7, 0.25, ""))
              .Component("TzmTestComponent", "B",
                  TestComponentData("B", -3, 1e300,
                      "Gr\xFC\xDF"
                      "e")) // Windows-1252 on disk
              .Event(false, "Test EVENT", "\x01")
              .End()
              .Text();
    EXPECT_EQ(sheet.Save(), expected);
}

// Only one handler of each pair is set, so neither application block is written and the sheet ends
// with the end token straight after the components.
TEST(SheetFormat, applicationBlockIsWrittenOnlyWhenBothItsHandlersAreSet)
{
    Sheet sheet;
    sheet.list->zmOnSaveBevoreComponents = [](Stream& s) { WriteInt(s, 42); };
    sheet.list->zmOnAddSizeAfterComponents = [](int& size) { size += 1; };
    const std::string saved = sheet.Save();
    EXPECT_EQ(saved.find("zmEVENT"), std::string::npos);
    // The last 6 bytes must be the end token, with nothing written after the components but it.
    EXPECT_EQ(saved.substr(saved.size() - 6), "\rzmEND");
}

TEST(SheetFormat, sheetReadBackGivesTheSameValuesAndIsWrittenAgainByteForByte)
{
    Sheet source;
    // INT_MIN, a tiny double and text with a character outside Windows-1252 test the edges of the
    // round trip, which must give back the same in-memory values.
    source.a->Set(INT_MIN, -0.001,
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x98\x83"); // not all cp1252
    source.b->Set(123456, 3.5e-300, "");
    // The messager link settings are written with each member, so they must survive the round trip
    // as well.
    source.a->zmDXMessagerLink().SetReceiveChannel("Kanal \xC3\xA4");
    source.b->zmDXMessagerLink().SetSendOn(false);
    const std::string bytes = source.Save();

    // A fresh Sheet starts from the old values, so equal values show that the load replaced them.
    Sheet target;
    ASSERT_TRUE(target.Load(bytes));
    EXPECT_EQ(ValuesOf(*target.a), ValuesOf(*source.a));
    EXPECT_EQ(ValuesOf(*target.b), ValuesOf(*source.b));
    EXPECT_EQ(target.a->zmDXMessagerLink().ReceiveChannel(), "Kanal \xC3\xA4");
    EXPECT_FALSE(target.b->zmDXMessagerLink().SendOn());
    EXPECT_EQ(target.list->zmUnKnownObjects(), 0);
    // Saving the loaded sheet again must give the same bytes, so load and save lose and reorder
    // nothing.
    EXPECT_EQ(target.Save(), bytes);
}

// For each class, the size from AddStreamSize must equal the bytes SaveToStream writes. A mismatch
// makes the save throw, as the MiscountingComponent test shows.
TEST(SheetFormat, addStreamSizeEqualsTheBytesSaveToStreamWritesForEveryPersistedClass)
{
    const ClassInfo* classes[] = {
        &TzmWStream::StaticClassInfo(),
        &TzmDXComponent::StaticClassInfo(),
        &TzmDXComponentList::StaticClassInfo(),
        &TzmDXMessager::StaticClassInfo(),
        &TzmDXMsgCount::StaticClassInfo(),
        &TzmDXTimer::StaticClassInfo(),
        &TzmDXDesigner::StaticClassInfo(),
        &TzmTestComponent::StaticClassInfo(),
    };
    for (const ClassInfo* info : classes) {
        SCOPED_TRACE(info->name);
        ASSERT_TRUE(info->create);
        Component form(nullptr);
        // Each class is built through its registered create function. The test fails if a class
        // does not derive from TzmWStream.
        auto* c = dynamic_cast<TzmWStream*>(info->create(&form));
        ASSERT_NE(c, nullptr);
        // Texts whose stored length differs from their length in memory.
        c->SetName("Gr\xC3\xBC\xC3\x9F"
                   "e");
        // Only classes derived from TzmDXComponent have the messager link. The empty send channel
        // tests the shortest text.
        if (auto* dx = dynamic_cast<TzmDXComponent*>(c)) {
            dx->zmDXMessagerLink().SetReceiveChannel("\xE2\x98\x83");
            dx->zmDXMessagerLink().SetSendChannel("");
        }
        if (auto* t = dynamic_cast<TzmTestComponent*>(c))
            t->SetzmTestText("\xC3\xA4\xE2\x98\x83");
        // AddStreamSize adds to the counter it is given, so the counter starts at 0.
        int size = 0;
        c->AddStreamSize(size);
        MemoryStream s;
        c->SaveToStream(s);
        EXPECT_EQ(size, s.Size());
    }
}

namespace {

    // Loads means LoadFromStream returns true, Refused means it returns false, and Fails means it
    // throws SheetError.
    enum class Outcome { Loads, Refused, Fails };

    struct SheetCase {
        const char* what;
        std::string bytes;
        Outcome outcome;
        const char* error; // part of the message when the load fails
        // Expected value of zmUnKnownObjects after the attempt.
        int unknown;
        // Whether A and B end with the values from their blocks rather than their old ones.
        bool aLoaded;
        bool bLoaded;
        int versionA = 0; // the version A was loaded with; 0 when not checked
    };

    std::vector<SheetCase> HandMadeSheets()
    {
        // Every case builds on the same A and B data and changes one thing.
        const std::string a = DataA(), b = DataB();
        const std::string nan = TestComponentData("B", 20, std::nan(""), "y");
        const std::string inf
            = TestComponentData("B", 20, std::numeric_limits<double>::infinity(), "y");
        // B's data with a text length that runs past its block into the bytes after it.
        std::string longText = b;
        // B's data ends with the 4-byte length of "y" and the byte y. Replacing that length with 8
        // claims 8 text bytes where only 1 is left in the block.
        longText.replace(longText.size() - 5, 4, SheetBytes().Int(8).Text());
        const char* T = "TzmTestComponent";
        // The Ghost and TzmOther cases each count 1 unknown block because no member matches both
        // name and class. The stray-byte and missing-end cases still return true but leave B
        // untouched.
        return {
            { "both blocks of the current format load",
                Start().Component(T, "A", a, 4).Component(T, "B", b).End().Text(), Outcome::Loads,
                "", 0, true, true, 4 },
            { "a block of the older format loads with version 1",
                Start().LegacyComponent(T, "A", a).Component(T, "B", b).End().Text(),
                Outcome::Loads, "", 0, true, true, 1 },
            { "an unknown component is skipped and counted, later blocks load",
                Start().Component(T, "Ghost", a).Component(T, "B", b).End().Text(), Outcome::Loads,
                "", 1, false, true },
            { "a known name of another class is skipped",
                Start().Component("TzmOther", "A", a).Component(T, "B", b).End().Text(),
                Outcome::Loads, "", 1, false, true },
            { "application blocks without a reader are skipped and counted",
                Start()
                    .Event(true, "Test EVENT", "1234")
                    .Component(T, "A", a)
                    .Event(false, "Test EVENT", "")
                    .End()
                    .Text(),
                Outcome::Loads, "", 2, true, false },
            { "a padding byte after the end token is ignored",
                Start().Component(T, "A", a).End().Byte(0).Text(), Outcome::Loads, "", 0, true,
                false },
            { "a stray byte between blocks stops loading silently",
                Start().Component(T, "A", a).Byte('x').Component(T, "B", b).End().Text(),
                Outcome::Loads, "", 0, true, false },
            { "a sheet that ends without the end token keeps what it read",
                Start().Component(T, "A", a).Text(), Outcome::Loads, "", 0, true, false },
            { "a refused identification loads nothing",
                SheetBytes().Banner().Identify("Other FILE").Component(T, "A", a).End().Text(),
                Outcome::Refused, "", 0, false, false },
            { "data without the banner loads nothing",
                SheetBytes()
                    .Raw("hello")
                    .Banner()
                    .Identify("Test FILE")
                    .Component(T, "A", a)
                    .Text(),
                Outcome::Refused, "", 0, false, false },
            { "a negative block size fails",
                Start().Component(T, "A", a).Component(T, "B", b, 1, -1).End().Text(),
                Outcome::Fails, "Loading zmWStream: Class Size is not correct!", 0, false, false },
            { "a block size beyond the data fails",
                Start().Component(T, "A", a).Component(T, "B", b, 1, 1 << 30).End().Text(),
                Outcome::Fails, "Loading zmWStream: Class Size is not correct!", 0, false, false },
            { "a block larger than what its component reads fails",
                Start().Component(T, "A", a).Component(T, "B", b + "abc").End().Text(),
                Outcome::Fails, "Loading zmWStream: Class Size is not correct!", 0, false, false },
            { "a block smaller than what its component reads fails",
                Start()
                    .Component(T, "A", a)
                    .Component(T, "B", b, 1, static_cast<int>(b.size()) - 2)
                    .End()
                    .Text(),
                Outcome::Fails, "B (TzmTestComponent)", 0, false, false },
            { "a text length that runs past its block fails",
                Start().Component(T, "A", a).Component(T, "B", longText).End().Text(),
                Outcome::Fails, "does not fit", 0, false, false },
            { "a text length that runs past the data in a block header fails",
                Start().Component(T, "A", a).Raw("\rzmCOMPONENT2\r").Int(1000000).Raw("Tzm").Text(),
                Outcome::Fails, "does not fit", 0, false, false },
            { "a truncated block header fails",
                Start()
                    .Component(T, "A", a)
                    .Raw("\rzmCOMPONENT2\r")
                    .Str(T)
                    .Str("B")
                    .Raw("\x10")
                    .Text(),
                Outcome::Fails, "unexpected end of data", 0, false, false },
            { "a NaN value fails", Start().Component(T, "A", a).Component(T, "B", nan).End().Text(),
                Outcome::Fails, "invalid number", 0, false, false },
            { "an infinite value fails",
                Start().Component(T, "A", a).Component(T, "B", inf).End().Text(), Outcome::Fails,
                "invalid number", 0, false, false },
            { "a negative application block size fails",
                Start().Component(T, "A", a).Event(true, "Test EVENT", "", -5).End().Text(),
                Outcome::Fails, "Loading zmWStream: Applications event Size is not correct!", 0,
                false, false },
        };
    }

} // namespace

// The identify handler accepts only "Test FILE", which is what makes the refused-identification
// case return false.
TEST(SheetFormat, handMadeSheetsLoadSkipOrFailAsTheirDataSays)
{
    for (const SheetCase& c : HandMadeSheets()) {
        SCOPED_TRACE(c.what);
        Sheet sheet;
        sheet.list->zmOnLoadIdentify
            = [](bool& proceed, const std::string& identify) { proceed = identify == "Test FILE"; };
        switch (c.outcome) {
        case Outcome::Loads:
            EXPECT_TRUE(sheet.Load(c.bytes));
            break;
        case Outcome::Refused:
            EXPECT_FALSE(sheet.Load(c.bytes));
            break;
        case Outcome::Fails:
            try {
                sheet.Load(c.bytes);
                ADD_FAILURE() << "the load did not fail";
            } catch (const SheetError& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
            break;
        }
        // Checked for every outcome. A failed load keeps the count from before, which is 0 for a
        // fresh Sheet.
        EXPECT_EQ(sheet.list->zmUnKnownObjects(), c.unknown);
        // A failed load puts back every member, including A, whose block was read before.
        EXPECT_EQ(ValuesOf(*sheet.a), c.aLoaded ? kNewA : kOldA);
        EXPECT_EQ(ValuesOf(*sheet.b), c.bLoaded ? kNewB : kOldB);
        if (c.versionA) {
            // lastVersion records the version the member's loader was given: 4 from a
            // current-format header, and 1 for the legacy format.
            EXPECT_EQ(sheet.a->lastVersion, c.versionA);
        }
    }
}

// The second load would count X as unknown before hitting Y's negative size. Because it throws,
// the count must stay at 1 from the first load.
TEST(SheetFormat, failedLoadKeepsTheUnknownCountOfTheLoadBefore)
{
    Sheet sheet;
    ASSERT_TRUE(sheet.Load(Start().Component("TzmOther", "X", "").End().Text()));
    ASSERT_EQ(sheet.list->zmUnKnownObjects(), 1);
    EXPECT_THROW(
        sheet.Load(
            Start().Component("TzmOther", "X", "").Component("TzmOther", "Y", "", 1, -1).Text()),
        SheetError);
    EXPECT_EQ(sheet.list->zmUnKnownObjects(), 1);
}

// A member marked to skip loading keeps its old values while its block is still passed over. So B
// after it loads, and the skipped block does not count as unknown.
TEST(SheetFormat, memberMarkedSkipLoadingKeepsItsValues)
{
    Sheet sheet;
    sheet.a->zmStreamLink().SetzmSkipLoading(true);
    ASSERT_TRUE(sheet.Load(Start()
                               .Component("TzmTestComponent", "A", DataA())
                               .Component("TzmTestComponent", "B", DataB())
                               .End()
                               .Text()));
    EXPECT_EQ(ValuesOf(*sheet.a), kOldA);
    EXPECT_EQ(ValuesOf(*sheet.b), kNewB);
    EXPECT_EQ(sheet.list->zmUnKnownObjects(), 0);
}

// No class TzmDXTransFileIn is found, so its 8-byte block goes to zmOnClassNotFound with its
// class, name and version 3. Setting seek leaves the rest of the block to the reader to skip.
// Leaving it false claims the block was fully read, so taking only 4 of the 8 bytes fails the size
// check and B is put back.
TEST(SheetFormat, classNotFoundHandlerMayTakeTheBlockOrLeaveTheSkipToTheReader)
{
    struct Case {
        const char* what;
        int bytesTaken;
        bool seekForward;
        bool fails;
    };
    const Case cases[] = {
        { "taking the whole block", 8, false, false },
        { "looking at part of it and leaving the skip", 4, true, false },
        { "looking at nothing", 0, true, false },
        { "taking part of it and claiming the block", 4, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet sheet;
        std::string seen;
        sheet.list->zmOnClassNotFound = [&](Stream& s, const std::string& className,
                                            const std::string& name, int version, bool& seek) {
            seen = className + " " + name + " " + std::to_string(version);
            // Reads bytesTaken / 4 ints: two reads for 8 bytes, one for 4, none for 0.
            for (int i = 0; i < c.bytesTaken / 4; ++i)
                ReadInt(s);
            seek = c.seekForward;
        };
        const std::string bytes
            = Start()
                  .Component("TzmDXTransFileIn", "Old", SheetBytes().Int(1).Int(2).Text(), 3)
                  .Component("TzmTestComponent", "B", DataB())
                  .End()
                  .Text();
        if (c.fails) {
            EXPECT_THROW(sheet.Load(bytes), SheetError);
            EXPECT_EQ(ValuesOf(*sheet.b), kOldB);
        } else {
            EXPECT_TRUE(sheet.Load(bytes));
            EXPECT_EQ(ValuesOf(*sheet.b), kNewB);
            EXPECT_EQ(sheet.list->zmUnKnownObjects(), 1);
        }
        // The handler runs in every case, including the failing one, and receives the header's
        // class, name and version.
        EXPECT_EQ(seen, "TzmDXTransFileIn Old 3");
    }
}

namespace {

    // A list whose application blocks hold one integer each, read and written by handlers.
    struct SheetWithApplication : Sheet {
        // The starting values 100 and 200 show whether a load wrote these fields or put them back.
        int before = 100, after = 200;
        std::vector<std::string> events;

        SheetWithApplication()
        {
            // Each block holds one 4-byte int, so each size handler adds 4.
            list->zmOnAddSizeBevoreComponents = [](int& size) { size += 4; };
            list->zmOnSaveBevoreComponents = [this](Stream& s) { WriteInt(s, before); };
            list->zmOnLoadBevoreComponents = [this](Stream& s, const std::string& id) {
                events.push_back("before " + id);
                before = ReadInt(s);
            };
            list->zmOnAddSizeAfterComponents = [](int& size) { size += 4; };
            list->zmOnSaveAfterComponents = [this](Stream& s) { WriteInt(s, after); };
            list->zmOnLoadAfterComponents = [this](Stream& s, const std::string& id) {
                events.push_back("after " + id);
                after = ReadInt(s);
            };
            // Records the proceed value the list passes in, then accepts. The expected events show
            // that it arrives as false.
            list->zmOnLoadIdentify = [this](bool& proceed, const std::string& id) {
                events.push_back("identify " + id + (proceed ? " proceed" : " wait"));
                proceed = true;
            };
            // Records the identification zmOnLoadEnd receives: that of the last application block
            // read, or empty when none was read.
            list->zmOnLoadEnd = [this](Stream&, const std::string& lastEvent) {
                events.push_back("end " + lastEvent);
            };
        }
    };

    // The 4 bytes of one int, the whole content of an application block here.
    std::string Four(int v) { return SheetBytes().Int(v).Text(); }

} // namespace

// The readers receive "Old EVENT" and "New EVENT" from their own block headers rather than the
// list's event identification. The end handler hears the last of them.
TEST(SheetFormat, applicationBlocksReachTheirReadersAndTheEndHearsTheLastIdentification)
{
    SheetWithApplication sheet;
    ASSERT_TRUE(sheet.Load(Start()
                               .Event(true, "Old EVENT", Four(1))
                               .Component("TzmTestComponent", "A", DataA())
                               .Event(false, "New EVENT", Four(2))
                               .End()
                               .Text()));
    EXPECT_EQ(sheet.before, 1);
    EXPECT_EQ(sheet.after, 2);
    EXPECT_EQ(sheet.events,
        (std::vector<std::string> {
            "identify Test FILE wait", "before Old EVENT", "after New EVENT", "end New EVENT" }));
}

// The reader asks for a second int beyond its 4-byte block. The load must throw and name the
// block, and the before value and A's values must not keep what was read.
TEST(SheetFormat, applicationBlockReaderCannotReadPastItsBlock)
{
    SheetWithApplication sheet;
    sheet.list->zmOnLoadBevoreComponents = [&](Stream& s, const std::string&) {
        sheet.before = ReadInt(s);
        ReadInt(s); // the next four bytes belong to the component block
    };
    try {
        sheet.Load(Start()
                       .Event(true, "Test EVENT", Four(1))
                       .Component("TzmTestComponent", "A", DataA())
                       .End()
                       .Text());
        ADD_FAILURE() << "the load did not fail";
    } catch (const SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("application block Test EVENT"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(sheet.before, 100);
    EXPECT_EQ(ValuesOf(*sheet.a), kOldA);
}

// The after block has 6 bytes but its reader takes 4, so the load fails after the before block and
// A were already read. before, after and A must all return to their values from before the load.
TEST(SheetFormat, failedLoadPutsBackTheApplicationBlocksItHadRead)
{
    SheetWithApplication sheet;
    EXPECT_THROW(sheet.Load(Start()
                                .Event(true, "Test EVENT", Four(1))
                                .Component("TzmTestComponent", "A", DataA())
                                .Event(false, "Test EVENT", Four(2) + "xx") // 2 bytes not read
                                .End()
                                .Text()),
        SheetError);
    EXPECT_EQ(sheet.before, 100);
    EXPECT_EQ(sheet.after, 200);
    EXPECT_EQ(ValuesOf(*sheet.a), kOldA);
}

// Refusing the identification means no application block is read, yet zmOnLoadEnd still runs with
// an empty identification. Because the identify handler is replaced here, only the end is
// recorded.
TEST(SheetFormat, refusedIdentificationStillEndsTheLoad)
{
    SheetWithApplication sheet;
    sheet.list->zmOnLoadIdentify = [](bool& proceed, const std::string&) { proceed = false; };
    EXPECT_FALSE(sheet.Load(Start().Event(true, "Test EVENT", Four(1)).End().Text()));
    EXPECT_EQ(sheet.before, 100);
    EXPECT_EQ(sheet.events, std::vector<std::string> { "end " });
}

// MiscountingComponent reports a size that differs from the data it writes, so SaveToStream throws
// with the member's name in the message.
TEST(SheetFormat, savingAMemberWhoseSizeDiffersFromItsDataFails)
{
    Sheet sheet;
    auto* wrong = new MiscountingComponent(&sheet.form, "Wrong");
    wrong->zmStreamLink().SetzmStreamLoad(sheet.list);
    MemoryStream s;
    try {
        sheet.list->SaveToStream(s);
        ADD_FAILURE() << "the save did not fail";
    } catch (const SheetError& e) {
        EXPECT_NE(
            std::string(e.what()).find("Class Size is not correct! (Wrong"), std::string::npos)
            << e.what();
    }
}

// The name must match exactly, including case, and the class must be the member's own. The base
// class TzmDXComponent does not match a TzmTestComponent.
TEST(SheetFormat, findMemberMatchesNameAndClassExactly)
{
    Sheet sheet;
    EXPECT_EQ(sheet.list->FindMember("A", "TzmTestComponent"), sheet.a);
    EXPECT_EQ(sheet.list->FindMember("a", "TzmTestComponent"), nullptr);
    EXPECT_EQ(sheet.list->FindMember("A", "TzmDXComponent"), nullptr);
}

// The members start marked as changed. A single ResetChangeMarks call on the list clears the mark
// of each one.
TEST(SheetFormat, resetChangeMarksClearsTheMarkOfEveryMember)
{
    Sheet sheet;
    ASSERT_TRUE(sheet.a->Changed());
    ASSERT_TRUE(sheet.b->Changed());
    sheet.list->ResetChangeMarks();
    EXPECT_FALSE(sheet.a->Changed());
    EXPECT_FALSE(sheet.b->Changed());
}

} // namespace nd::test
