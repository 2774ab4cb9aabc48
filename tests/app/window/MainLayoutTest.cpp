// The main window's compiled-in layouts: the expert layout keeps the window as built at full scale
// and scales it otherwise; the beginner layout hides the advanced panels and controls, packs the
// rest, and the expert layout brings everything back.
#include "app/TzmNimbuloProps.h"
#include "app/window/TfMain.h"
#include "app/window/WindowLayouts.h"
#include "tests/app/window/NamedWidgets.h"

#include <QGroupBox>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    using Geometries = std::map<std::string, QRect>;

    Geometries GeometriesOf(QWidget& window)
    {
        Geometries all;
        for (QWidget* w : NamedWidgets(window))
            all[w->objectName().toStdString()] = w->geometry();
        return all;
    }

    // Writes the expert layout from the window as built: run with
    // --gtest_also_run_disabled_tests and ND_LAYOUT_OUT naming the file.
    TEST(MainLayout, DISABLED_WriteExpertLayout)
    {
        const char* out = std::getenv("ND_LAYOUT_OUT");
        ASSERT_TRUE(out);
        TfMain form;
        form.Opt().SetzmInterfaceScale(100);
        form.SetNewbieMode(true); // lays the window out at full scale
        form.SetNewbieMode(false);
        std::ofstream(out, std::ios::binary) << DescribeLayout(form.Window());
    }

    TEST(MainLayout, TheExpertLayoutKeepsTheWindowAsBuiltAndScalesIt)
    {
        const Geometries designed = [] {
            TfMain built; // one form at a time
            return GeometriesOf(built.Window());
        }();
        const std::optional<std::string> expert = LayoutText(kExpertLayout);
        ASSERT_TRUE(expert);
        for (const auto& [name, place] : designed)
            EXPECT_NE(expert->find("fMain." + name + ".left="), std::string::npos)
                << name << " has no place in the expert layout";

        for (const int scale : { 150, 100 }) { // back to full scale after a larger one
            TfMain form;
            form.Opt().SetzmInterfaceScale(scale);
            form.Window().show();
            form.SetNewbieMode(true);
            form.SetNewbieMode(false);
            const Geometries laid = GeometriesOf(form.Window());
            for (const auto& [name, place] : designed) {
                const QRect expected(place.x() * scale / 100, place.y() * scale / 100,
                    place.width() * scale / 100, place.height() * scale / 100);
                EXPECT_EQ(laid.at(name), expected) << name << " at " << scale << " %";
            }
            EXPECT_EQ(form.Widgets().panels.at("gpMorph")->font().pointSize(),
                form.Window().font().pointSize())
                << scale;
        }
    }

    // The panels a beginner sees besides the menu bar, the logo and the status bar.
    constexpr const char* kBeginnerPanels[] = { "gpRun", "gpUndo", "gpWindows", "gpSampler",
        "gpRecord", "gpVaporParam", "gpVaporizer", "gpManual", "gpMixer", "gpDCO", "gpInput" };

    TEST(MainLayout, BeginnerModeHidesTheAdvancedPartsAndExpertModeShowsThemAgain)
    {
        const std::set<std::string> hiddenForBeginners = { "gpMorph", "gpLoadlist", "gpEffects",
            "gpSetup", "gPDirectOut", "gpLimiter", "gpTrigger", "gpFeed", "gpVaporRandom", "tbOutR",
            "tbThruL", "tbThruR", "tbEffectL", "tbEffectR", "tbInR", "bLink", "fInputPan", "tbDCO",
            "bResetDCO", "bRandomDCO", "fDCOPan", "lGeneratorOffset", "tbBirthTime", "eBirthTime",
            "fVaporPan", "bShowIOLevel", "bShowFileLevel", "bShowOsc", "bShowTangle" };
        // Shown only while the plug-in bridge runs, whatever the layout.
        const std::set<std::string> bridgeOnly = { "imgVST", "lInstance" };
        for (const int scale : { 100, 150 }) {
            TfMain form;
            form.Opt().SetzmInterfaceScale(scale);
            QWidget& window = form.Window();
            window.show();
            form.SetNewbieMode(true);
            for (QWidget* w : NamedWidgets(window)) {
                const std::string name = w->objectName().toStdString();
                if (bridgeOnly.count(name))
                    continue;
                const std::string panel = w->parentWidget()->objectName().toStdString();
                const bool hidden
                    = hiddenForBeginners.count(name) || hiddenForBeginners.count(panel);
                EXPECT_EQ(w->isVisibleTo(&window), !hidden) << name << " at " << scale << " %";
            }
            const QGroupBox* status = form.Widgets().panels.at("gpStatus");
            EXPECT_LT(status->y(), 584 * scale / 100) << "the packed window is lower";
            EXPECT_EQ(window.maximumSize(),
                QSize(status->x() + status->width(), status->y() + status->height()));
            for (const char* name : kBeginnerPanels) {
                const QRect place = form.Widgets().panels.at(name)->geometry();
                EXPECT_LE(place.bottom(), status->y()) << name << " overlaps the status bar";
                for (const char* other : kBeginnerPanels) {
                    const QRect elsewhere = form.Widgets().panels.at(other)->geometry();
                    EXPECT_TRUE(std::string_view(name) == other || !place.intersects(elsewhere))
                        << name << " overlaps " << other;
                }
            }

            form.SetNewbieMode(false);
            for (QWidget* w : NamedWidgets(window)) {
                const std::string name = w->objectName().toStdString();
                EXPECT_TRUE(bridgeOnly.count(name) || w->isVisibleTo(&window)) << name;
            }
            EXPECT_EQ(status->y(), 584 * scale / 100);
        }
    }

} // namespace
} // namespace nd::test
