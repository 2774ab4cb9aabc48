// The question and error dialogs and the file dialog, as the engine and the form layers reach
// them through the Dialogs interface.
#include "app/window/TfSplash.h"
#include "app/window/TfzmWError.h"
#include "app/window/TfzmWQuestion.h"
#include "app/window/WidgetDialogs.h"

#include "support/TestFolders.h"
#include "support/widgets/ModalDialogProbe.h"

#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // Each case shows a fresh dialog, answers it once by mouse or by key, and expects its result
    // code.
    TEST(QuestionDialog, eachButtonAndAccessKeyGivesItsAnswer)
    {
        struct Case {
            const char* how;
            std::function<void(TfzmWQuestion&)> answer;
            int result;
        };
        // Takes a pointer to one of the dialog's button accessors, so a single helper serves Yes,
        // No and Cancel.
        const auto click = [](QPushButton& (TfzmWQuestion::*button)() const) {
            return
                [button](TfzmWQuestion& q) { QTest::mouseClick(&(q.*button)(), Qt::LeftButton); };
        };
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods) {
            return [k, mods](TfzmWQuestion& q) { QTest::keyClick(&q, k, mods); };
        };
        // Return gives Yes and Escape gives Cancel, alongside the three Alt access keys.
        const Case cases[] = {
            { "click Yes", click(&TfzmWQuestion::bYes), kAnswerYes },
            { "click No", click(&TfzmWQuestion::bNo), kAnswerNo },
            { "click Cancel", click(&TfzmWQuestion::bCancel), kAnswerCancel },
            { "Alt+Y", key(Qt::Key_Y, Qt::AltModifier), kAnswerYes },
            { "Alt+N", key(Qt::Key_N, Qt::AltModifier), kAnswerNo },
            { "Alt+C", key(Qt::Key_C, Qt::AltModifier), kAnswerCancel },
            { "Return", key(Qt::Key_Return, Qt::NoModifier), kAnswerYes },
            { "Escape", key(Qt::Key_Escape, Qt::NoModifier), kAnswerCancel },
        };
        for (const Case& c : cases) {
            TfzmWQuestion question("Save changes?", "Question");
            question.show();
            question.activateWindow();
            // The dialog must be the active window, or the key clicks would not reach it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&question)) << c.how;
            c.answer(question);
            // An access key clicks its button the way a mouse would, pressed for a moment.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !question.isVisible(); }, 2000)) << c.how;
            EXPECT_EQ(question.result(), c.result) << c.how;
        }
    }

    TEST(QuestionDialog, asksModallyWithTheTitleAndTheTextAsPlainLines)
    {
        WidgetDialogs dialogs;
        QString title;
        QString text;
        // Starts as RichText so the check passes only if the label really reports plain text.
        Qt::TextFormat format = Qt::RichText;
        // The handler is installed before the call, which returns only once the modal dialog is
        // answered; clicking No there gives the call its kAnswerNo.
        WhenModalOpens([&](QWidget& modal) {
            ASSERT_EQ(modal.objectName(), "fzmWQuestion");
            title = modal.windowTitle();
            auto* label = modal.findChild<QLabel*>("lText");
            ASSERT_TRUE(label);
            text = label->text();
            format = label->textFormat();
            QTest::mouseClick(modal.findChild<QPushButton*>("bNo"), Qt::LeftButton);
        });
        EXPECT_EQ(dialogs.AskQuestion("Save <b>a.nbx</b>?\r\nSure", "Current sheet not saved", 0),
            kAnswerNo);
        EXPECT_EQ(title, "Current sheet not saved");
        // The CR LF in the question becomes one line break, and the markup stays in the text as
        // written.
        EXPECT_EQ(text, "Save <b>a.nbx</b>?\nSure");
        EXPECT_EQ(format, Qt::PlainText);
    }

    TEST(ErrorDialog, showsTheTextReadOnlyUnderItsTitleUntilOk)
    {
        WidgetDialogs dialogs;
        QString title;
        QString text;
        // Starts false so the check passes only if the memo reports itself read-only.
        bool readOnly = false;
        WhenModalOpens([&](QWidget& modal) {
            ASSERT_EQ(modal.objectName(), "fzmWError");
            title = modal.windowTitle();
            auto* memo = modal.findChild<QPlainTextEdit*>("mText");
            ASSERT_TRUE(memo);
            text = memo->toPlainText();
            readOnly = memo->isReadOnly();
            QTest::mouseClick(modal.findChild<QPushButton*>("bOk"), Qt::LeftButton);
        });
        dialogs.ShowError("Can\xC2\xB4t find sheet: /x/y.nbx\r\nSecond line", "Open sheet", 0);
        EXPECT_EQ(title, "Open sheet");
        // As in the question, CR LF becomes a single line break, and the other text arrives
        // unchanged.
        EXPECT_EQ(text, QString::fromUtf8("Can\xC2\xB4t find sheet: /x/y.nbx\nSecond line"));
        EXPECT_TRUE(readOnly);
    }

    TEST(ErrorDialog, anErrorDuringTheStartIsNotHiddenBehindTheSplash)
    {
        // The splash is showing when the error comes, as during the program's start.
        TfSplash splash;
        splash.ShowNow();
        WidgetDialogs dialogs;
        bool splashShown = true;
        WhenModalOpens([&](QWidget& modal) {
            // Read at the moment the error dialog opens, before it is answered.
            splashShown = splash.isVisible();
            QTest::mouseClick(modal.findChild<QPushButton*>("bOk"), Qt::LeftButton);
        });
        dialogs.ShowError("Damaged start sheet", "Open sheet", 0);
        EXPECT_FALSE(splashShown);
    }

    TEST(FileDialog, opensWithTheProgramsFilterAndGivesTheChosenFile)
    {
        TempFolder folder;
        WriteBytes(folder.Path() / "bells.nbx", "x");
        struct Case {
            bool toSave;
            const char* typed;
            std::filesystem::path chosen;
        };
        // Opening an existing file, saving to a new name without extension, and saving over an
        // existing file.
        const Case cases[] = {
            { false, "bells.nbx", folder.Path() / "bells.nbx" },
            { true, "new", folder.Path() / "new.nbx" },
            // Saving over a file asks the program's own question, not the dialog's.
            { true, "bells.nbx", folder.Path() / "bells.nbx" },
        };
        WidgetDialogs dialogs;
        for (const Case& c : cases) {
            QStringList filters;
            QString title;
            QString start;
            WhenModalOpens([&](QWidget& modal) {
                auto* dialog = qobject_cast<QFileDialog*>(&modal);
                ASSERT_TRUE(dialog);
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                start = dialog->directory().absolutePath();
                dialog->selectFile(QString::fromUtf8(c.typed));
                static_cast<QDialog*>(dialog)->accept(); // through its public base
            });
            // The filter text alternates shown names and patterns separated by '|'; the dialog
            // gets only the shown names, with "*.*" turned into "*".
            const auto chosen = dialogs.ChooseFile("Open Nimbulo Sheet", folder.Path().string(),
                "Nimbulo (*.nbx)|*.nbx|All Files (*.*)|*.*", c.toSave, 0);
            EXPECT_EQ(chosen, c.chosen.string()) << c.typed;
            EXPECT_EQ(title, "Open Nimbulo Sheet");
            EXPECT_EQ(filters, (QStringList { "Nimbulo (*.nbx)", "All Files (*)" }));
            // The dialog opens in the folder that was passed in.
            EXPECT_EQ(start, QString::fromStdString(folder.Path().string()));
        }
        WhenModalOpens([](QWidget& modal) { qobject_cast<QDialog*>(&modal)->reject(); });
        // A rejected dialog gives no file at all, not an empty path.
        EXPECT_EQ(dialogs.ChooseFile("Open", folder.Path().string(), "", false, 0), std::nullopt);
    }

} // namespace
} // namespace nd::test
