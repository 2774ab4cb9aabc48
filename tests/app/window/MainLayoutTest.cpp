// The main window's compiled-in layouts: the expert layout keeps the window as built at full scale
// and scales it otherwise.
#include "app/TzmNimbuloProps.h"
#include "app/window/TfMain.h"
#include "app/window/WindowLayouts.h"
#include "tests/app/window/NamedWidgets.h"

#include <QGroupBox>

#include <cstdlib>
#include <fstream>
#include <map>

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

} // namespace
} // namespace nd::test
