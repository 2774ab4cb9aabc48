#include "engine/SheetDump.h"
#include "engine/SheetError.h"

#include "engine/SheetBytes.h"
#include "engine/SheetTestComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace nd::test {

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

    SheetBytes Start() { return SheetBytes().Banner().Identify("Nimbulo-Dovo 3.12 FILE"); }

    std::string Dump(const std::string& bytes) { return DumpSheet({ bytes.begin(), bytes.end() }); }

} // namespace

TEST(SheetDump, describesEveryBlockAndTheValuesOfKnownClasses)
{
    ClassRegistry::Register(TzmTestComponent::StaticClassInfo());
    const std::string data = TestComponentData("File1", 10, 10.5, "x");
    const std::string text = Dump(
        Start()
            .Event(true, "Nimbulo-Dovo 3.12 EVENT", "1234")
            .Component("TzmTestComponent", "File1", data, 3)
            .Component("TzmNoSuchClass", "Old", "12345678")
            .LegacyComponent("TzmTestComponent", "File2", TestComponentData("File2", -1, 0, ""))
            .Event(false, "Nimbulo-Dovo 3.12 EVENT", "")
            .End()
            .Byte(0)
            .Text());
    EXPECT_THAT(text, HasSubstr("identification: Nimbulo-Dovo 3.12 FILE\n"));
    EXPECT_THAT(text,
        HasSubstr("application block before the components: Nimbulo-Dovo 3.12 EVENT, 4 bytes\n"));
    EXPECT_THAT(text,
        HasSubstr("component File1: TzmTestComponent, version 3, " + std::to_string(data.size())
            + " bytes\n"));
    EXPECT_THAT(text, HasSubstr("  Name = File1\n"));
    EXPECT_THAT(text, HasSubstr("  zmTestInt = 10\n  zmTestDouble = 10.5\n  zmTestText = x\n"));
    EXPECT_THAT(text, HasSubstr("component Old: TzmNoSuchClass, version 1, 8 bytes\n"));
    EXPECT_THAT(text, HasSubstr("component File2: TzmTestComponent, version 1"));
    EXPECT_THAT(text, HasSubstr("  zmTestInt = -1\n"));
    EXPECT_THAT(text,
        HasSubstr("application block after the components: Nimbulo-Dovo 3.12 EVENT, 0 bytes\n"));
    EXPECT_THAT(text, HasSubstr("\nend\nskipped blocks: 1\n"));
}

TEST(SheetDump, countsTheBlocksAfterStrayDataAsSkipped)
{
    const std::string text = Dump(Start()
                                      .Component("TzmNoSuchClass", "A", "")
                                      .Byte('x')
                                      .Component("TzmNoSuchClass", "B", "")
                                      .LegacyComponent("TzmNoSuchClass", "C", "")
                                      .End()
                                      .Text());
    EXPECT_THAT(text, HasSubstr("component A"));
    EXPECT_THAT(text, Not(HasSubstr("component B")));
    EXPECT_THAT(text, HasSubstr("2 blocks after it are not read\n"));
    EXPECT_THAT(text, HasSubstr("skipped blocks: 3\n"));
}

TEST(SheetDump, refusesWhatIsNotASheetAndDamagedSheets)
{
    ClassRegistry::Register(TzmTestComponent::StaticClassInfo());
    const std::string nan = TestComponentData("A", 1, std::nan(""), "");
    const std::string cases[] = {
        "",
        "plain text, no sheet at all",
        SheetBytes().Banner().Text(),
        Start().Component("TzmNoSuchClass", "A", "", 1, -4).End().Text(),
        Start().Component("TzmNoSuchClass", "A", "", 1, 1 << 30).End().Text(),
        Start().Component("TzmTestComponent", "A", nan).End().Text(),
        Start().Component("TzmTestComponent", "A", nan + "more").End().Text(),
        Start().Event(false, "E", "", -1).End().Text(),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_THROW(Dump(bytes), SheetError);
    }
}

} // namespace nd::test
