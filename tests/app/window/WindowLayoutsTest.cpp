/*
 * Checks the layouts compiled into the program and the applying of one to a window. Each layout is
 * found by its name, and its "Counts" entry must equal the number of lines in its Interface
 * section. "nbmainform" gives the beginner layout, while unknown names and the "NBX" kind give
 * nothing. A layout scaled by 150/100 moves a control from 40 to 60 and leaves the scroll-bar
 * policies as they were set.
 */
#include "app/window/WindowLayouts.h"

#include "support/RecordingDialogs.h"
#include "support/TzmWMemIniStream.h"

#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace nd {
namespace {

    TEST(WindowLayouts, bothLayoutsAreCompiledInAndCountTheirLines)
    {
        for (std::string_view name : { kExpertLayout, kBeginnerLayout }) {
            const std::optional<std::string> text = LayoutText(name);
            ASSERT_TRUE(text) << name;
            const TzmWMemIniStream ini(*text);
            EXPECT_EQ(ini.ReadString("Counts", "Probs, (you can clear that section)", "?"),
                std::to_string(ini.ReadSectionValues("Interface").size()))
                << name;
        }
        // "nbmainform" yields the same text as the beginner layout.
        EXPECT_EQ(LayoutText("nbmainform"), LayoutText(kBeginnerLayout));
        EXPECT_FALSE(LayoutText("OTHER"));
        // The program's layout resources answer only the "pos" kind with the layout text.
        EXPECT_FALSE(ProgramLayoutResources()(kExpertLayout, "NBX"));
        EXPECT_EQ(ProgramLayoutResources()(kExpertLayout, "pos"), LayoutText(kExpertLayout));
    }

    TEST(WindowLayouts, scrollBarsAreBackAsTheyWereAfterALayout)
    {
        test::RecordingDialogs dialogs;
        QWidget window;
        window.setObjectName("fMain");
        auto* area = new QScrollArea(&window);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* button = new QPushButton(&window);
        button->setObjectName("bGo");
        // For any request, the resource function returns a layout with one entry that sets bGo's
        // left edge to 40.
        TzmWPoser poser([](std::string_view, std::string_view) -> std::optional<std::string> {
            return "[Interface]\r\nfMain.bGo.left=40\r\n";
        });
        poser.SetzmResourceUse(true);
        poser.SetzmScaleFakt(150);
        poser.SetzmScaleDiv(100);
        // 40 × 150 / 100 = 60. ApplyWindowLayout returns 1 for the layout's single entry.
        EXPECT_EQ(ApplyWindowLayout(window, poser), 1);
        EXPECT_EQ(button->x(), 60);
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // No dialog was shown while the layout was applied.
        EXPECT_TRUE(dialogs.calls.empty());
    }

} // namespace
} // namespace nd
