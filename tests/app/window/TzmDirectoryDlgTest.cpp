// The folder list dialog edits a ";"-separated list: adding through the folder browser, deleting
// the selection, reordering, and OK or Cancel.
#include "app/window/TzmDirectoryDlg.h"

#include "support/DialogProbes.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nd {
namespace {

    using test::ClickControl;

    // Building the dialog from "/a;/b;;/c" gives three rows, because the empty entry between ";;"
    // is dropped. ChooseFolder gets the dialog's title on each Add. An empty answer adds nothing,
    // and Paths joins the rows with ";".
    TEST(TfzmWDirectory, editsTheFolderList)
    {
        TfzmWDirectory window("Searching WAV-Files in:", "/a;/b;;/c");
        window.show();
        EXPECT_EQ(window.objectName(), "fzmWDirectory");
        EXPECT_EQ(window.List().count(), 3);
        std::vector<std::string> titles;
        std::optional<std::string> answer = "/new";
        window.ChooseFolder = [&](const std::string& title) {
            titles.push_back(title);
            return answer;
        };
        ClickControl(window, "bAdd");
        answer.reset();
        ClickControl(window, "bAdd"); // cancelled
        EXPECT_EQ(titles, std::vector<std::string>(2, "Searching WAV-Files in:"));
        EXPECT_EQ(window.Paths(), "/a;/b;/c;/new");

        // With nothing selected, Delete removes nothing. Selecting row 1 ("/b") and pressing
        // Delete removes that row alone.
        window.List().clearSelection();
        ClickControl(window, "bDelete");
        EXPECT_EQ(window.Paths(), "/a;/b;/c;/new") << "nothing selected, nothing deleted";
        window.List().item(1)->setSelected(true);
        ClickControl(window, "bDelete");
        EXPECT_EQ(window.Paths(), "/a;/c;/new");

        // A drag within the list moves the row.
        EXPECT_EQ(window.List().dragDropMode(), QAbstractItemView::InternalMove);
        // Moving row 2 ("/new") to the front through the model does what an internal drag does.
        // Paths follows the new row order.
        ASSERT_TRUE(window.List().model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
        EXPECT_EQ(window.Paths(), "/new;/a;/c");
        ClickControl(window, "bOK");
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }

    // Execute runs the window modally, so the zero-delay timer fires inside its event loop. The
    // timer finds the active modal window, deletes "/a", and presses OK or Cancel. Execute returns
    // true only for OK, and only OK replaces zmPaths with "/b".
    TEST(TzmDirectoryDlg, okTakesTheListCancelKeepsTheOld)
    {
        for (const bool ok : { true, false }) {
            TzmDirectoryDlg dialog;
            dialog.SetzmTitel("Folders");
            dialog.SetzmPaths("/a;/b");
            QTimer::singleShot(0, [ok] {
                auto* window = dynamic_cast<TfzmWDirectory*>(QApplication::activeModalWidget());
                // ASSERT_NE is allowed here because the lambda returns void.
                ASSERT_NE(window, nullptr);
                window->List().item(0)->setSelected(true);
                ClickControl(*window, "bDelete");
                ClickControl(*window, ok ? "bOK" : "bCancel");
            });
            EXPECT_EQ(dialog.Execute(), ok);
            EXPECT_EQ(dialog.zmPaths(), ok ? "/b" : "/a;/b");
        }
    }

} // namespace
} // namespace nd
