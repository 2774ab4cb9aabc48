// The main window's options: the dialog opens on the page a command asks for, its OK reaches
// the form (the background window follows "Show Background"), and Cancel leaves the options.
#include "app/TzmNimbuloProps.h"
#include "app/window/TfBackground.h"
#include "app/window/TfMain.h"
#include "app/window/TfOptions.h"
#include "support/DialogProbes.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace nd {
namespace {

    // Runs act on the options dialog once it shows modally.
    void OnOptionsDialog(const std::function<void(TfOptions&)>& act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<TfOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }

    TEST(MainOptions, theDialogOpensOnTheAskedPageAndOkReachesTheBackgroundWindow)
    {
        TfMain form;
        form.Opt().SetzmDialogIndexOptions(kOptionsPageInterface);
        form.ApplyBackground();
        ASSERT_NE(form.Background(), nullptr);
        EXPECT_TRUE(form.Background()->isVisible());

        const std::pair<int, int> pages[]
            = { { kOptionsOpenStored, kOptionsPageInterface }, { kOptionsOpenVst, kOptionsPageVst },
                  { kOptionsOpenUninstall, kOptionsPageUninstall } };
        for (const auto& [request, page] : pages) {
            int shown = -1;
            OnOptionsDialog([&shown](TfOptions& dialog) {
                shown = dialog.CurrentPage();
                test::ClickControl(dialog, "bCancel");
            });
            EXPECT_EQ(form.ShowOptions(request), QDialog::Rejected);
            EXPECT_EQ(shown, page) << request;
        }
        EXPECT_EQ(form.Opt().zmDialogIndexOptions(), kOptionsPageInterface) << "Cancel keeps it";

        OnOptionsDialog([](TfOptions& dialog) {
            test::FindControl<QTabWidget>(dialog, "pcOptions")
                .setCurrentIndex(kOptionsPageBackground);
            test::ClickControl(dialog, "cbBackgroundShow");
            test::ClickControl(dialog, "bOK");
        });
        EXPECT_EQ(form.ShowOptions(kOptionsOpenStored), QDialog::Accepted);
        EXPECT_FALSE(form.Opt().zmBackgroundShow());
        EXPECT_FALSE(form.Background()->isVisible());
        EXPECT_EQ(form.Opt().zmDialogIndexOptions(), kOptionsPageBackground);
    }

} // namespace
} // namespace nd
