/*
 * Checks that language and layout lines reach a window's widgets through QtTranslatableNode. Each
 * test builds a fresh TestWindow and wraps its top widget in a node. Lines then reach the node in
 * one of three ways: split and applied with ApplyTranslation, applied as layout text by a
 * TzmWPoser at a scale, or read from a language file by TranslateWindow. The checks read the
 * result's count of properties set, its skipped lines and its missing-component message, then each
 * widget's text, tooltip, geometry or property. A widget marked as a frame keeps its children to
 * itself, so lines reach them only through the frame's name.
 */
#include "app/window/QtTranslatableNode.h"

#include "support/FormTranslator.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"
#include "support/TzmWPoser.h"
#include "visual/TzmDXText.h"
#include "visual/TzmDXTrackBarCombo.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace nd {
namespace {

    // Makes a W and names it, the name being what the lines address; a parent that is no QWidget
    // casts to null, and the widget is then made without one.
    template <class W> W* Named(QObject* parent, const char* name)
    {
        auto* w = new W(qobject_cast<QWidget*>(parent));
        w->setObjectName(name);
        return w;
    }

    // A small window: a button, a label, a group box with a button, a combo box, a memo, a tab
    // page, a menu with an action, two engine controls, a panel titled by its "Caption", and a
    // frame that holds a button of its own and one named like the window's.
    struct TestWindow {
        // Its object name "fTest" is the first part of every line the tests feed in.
        QWidget window;
        QPushButton* bOK;
        QLabel* lText;
        QGroupBox* gpMorph;
        QPushButton* bLink;
        QComboBox* cbQuality;
        QPlainTextEdit* mInfo;
        QWidget* tsSetup;
        QMenu* mFile;
        QAction* aOpen;
        TzmDXTrackBarCombo* tbMorph;
        TzmDXText* txCpu;
        QWidget* pTitle;
        QWidget* fFader;
        // Shares the name "bOK" with the window's own button, so a line must say which one it
        // means.
        QPushButton* frameOK;
        QPushButton* bReset;

        TestWindow()
        {
            window.setObjectName("fTest");
            window.setWindowTitle("designed");
            bOK = Named<QPushButton>(&window, "bOK");
            lText = Named<QLabel>(&window, "lText");
            gpMorph = Named<QGroupBox>(&window, "gpMorph");
            // A plain dynamic property; the layout test expects it scaled like a size, 4 becoming
            // 6 at 150%.
            gpMorph->setProperty("EndPixelCount", 3);
            bLink = Named<QPushButton>(gpMorph, "bLink");
            cbQuality = Named<QComboBox>(&window, "cbQuality");
            cbQuality->addItems({ "a", "b", "c" });
            // The last of three items is chosen, so translating to two items shows how the chosen
            // index falls back.
            cbQuality->setCurrentIndex(2);
            mInfo = Named<QPlainTextEdit>(&window, "mInfo");
            auto* tabs = Named<QTabWidget>(&window, "pcPages");
            // Made without a parent; addTab places it inside the tab widget, so it is no direct
            // child of the window.
            tsSetup = new QWidget;
            tsSetup->setObjectName("tsSetup");
            tabs->addTab(tsSetup, "designed");
            mFile = Named<QMenu>(&window, "mFile");
            aOpen = mFile->addAction("designed");
            aOpen->setObjectName("aOpen");
            tbMorph = new TzmDXTrackBarCombo(nullptr, &window);
            tbMorph->setObjectName("tbMorph");
            txCpu = new TzmDXText(nullptr, &window);
            txCpu->setObjectName("txCpu");
            pTitle = Named<QWidget>(&window, "pTitle");
            // The panel's title lives in this dynamic property, which a Caption line is expected
            // to set.
            pTitle->setProperty("Caption", "designed");
            fFader = Named<QWidget>(&window, "fFader");
            // Marks fFader as a frame: its own children are reached as fTest.fFader.name, not as
            // fTest.name.
            fFader->setProperty("ndFrame", true);
            frameOK = Named<QPushButton>(fFader, "bOK");
            bReset = Named<QPushButton>(fFader, "bReset");
        }

        TranslationResult Translate(const std::vector<std::string>& lines)
        {
            // A new node over the window for each call; the lines are split into properties before
            // they are applied.
            QtTranslatableNode node(window, true);
            return ApplyTranslation(node, SplitPropertyLines(lines));
        }
    };

    TEST(QtTranslatableNode, languageLinesReachCaptionsHintsListsAndControlTexts)
    {
        TestWindow w;
        // Seventeen lines, each expected to set exactly one property: "~~" becomes a line break, a
        // lower-case name still finds bOK, and "fTest.bOK" means the window's button, not the
        // frame's.
        const TranslationResult result = w.Translate({
            "fTest.Caption=Window",
            "fTest.bOK.Caption=&Yes",
            "fTest.bok.Hint=Two~~lines",
            "fTest.lText.Caption=Min~~&Bitrate",
            "fTest.gpMorph.Caption=Morphing",
            "fTest.bLink.Caption=Link",
            "fTest.cbQuality.Items.Text=Normal~~Low~~",
            "fTest.mInfo.Lines.Text=one~~two",
            "fTest.tsSetup.Caption=&Setup",
            "fTest.mFile.Caption=&File",
            "fTest.aOpen.Caption=&Open...",
            "fTest.aOpen.Hint=Open a sheet",
            "fTest.txCpu.zmDXText1=CPU: ",
            "fTest.tbMorph.Caption=Morph",
            "fTest.pTitle.Caption=Panel",
            "fTest.fFader.bReset.Caption=Reset",
            "fTest.fFader.bOK.Hint=Inner",
        });
        EXPECT_EQ(result.propertiesSet, 17);
        EXPECT_TRUE(result.skippedLines.empty());
        EXPECT_EQ(w.window.windowTitle(), "Window");
        EXPECT_EQ(w.bOK->text(), "&Yes");
        EXPECT_EQ(w.bOK->toolTip(), "Two\nlines");
        // The label loses its ampersand while the button keeps "&Yes".
        EXPECT_EQ(w.lText->text(), "Min\nBitrate");
        EXPECT_EQ(w.gpMorph->title(), "Morphing");
        EXPECT_EQ(w.bLink->text(), "Link");
        // "Normal~~Low~~" leaves two items, the trailing empty one dropped, and the chosen index 2
        // falls back to 1.
        EXPECT_EQ(w.cbQuality->count(), 2);
        EXPECT_EQ(w.cbQuality->itemText(1), "Low");
        EXPECT_EQ(w.cbQuality->currentIndex(), 1);
        EXPECT_EQ(w.mInfo->toPlainText(), "one\ntwo");
        auto* tabs = w.window.findChild<QTabWidget*>("pcPages");
        EXPECT_EQ(tabs->tabText(0), "&Setup");
        EXPECT_EQ(w.mFile->title(), "&File");
        EXPECT_EQ(w.aOpen->text(), "&Open...");
        EXPECT_EQ(w.aOpen->toolTip(), "Open a sheet");
        EXPECT_EQ(w.txCpu->zmDXText1(), "CPU: ");
        EXPECT_EQ(w.tbMorph->Caption(), "Morph");
        EXPECT_EQ(w.pTitle->property("Caption").toString(), "Panel");
        EXPECT_EQ(w.bReset->text(), "Reset");
        EXPECT_EQ(w.frameOK->toolTip(), "Inner");
        // Checked again after all lines ran: the frame's "fTest.fFader.bOK.Hint" line left the
        // window's own bOK untouched.
        EXPECT_EQ(w.bOK->toolTip(), "Two\nlines");
    }

    TEST(QtTranslatableNode, aFrameKeepsItsComponentsAndWrongNamesTouchNothing)
    {
        TestWindow w;
        // Of six lines only "bOK.Caption" is valid: bReset belongs to the frame alone, "Captoin"
        // and "Caption.Hint" are no properties, a language sets no places, and bGone does not
        // exist.
        const TranslationResult result = w.Translate({
            "fTest.bReset.Caption=x", // only the frame owns it
            "fTest.bOK.Caption=Outer",
            "fTest.bOK.Captoin=x",
            "fTest.bOK.Caption.Hint=x",
            "fTest.bOK.left=5", // languages set no places
            "fTest.fFader.bGone.Caption=x",
        });
        EXPECT_EQ(result.propertiesSet, 1);
        EXPECT_EQ(w.bOK->text(), "Outer");
        EXPECT_EQ(w.frameOK->text(), "");
        EXPECT_EQ(w.bReset->text(), "");
        EXPECT_EQ(w.bOK->toolTip(), "");
        EXPECT_EQ(w.bOK->x(), 0);
        // The message names only the first line whose component was not found and warns that there
        // may be more.
        EXPECT_EQ(result.missingComponentMessage,
            "Can\xC2\xB4t find fTest.bReset.Caption=x! Please delete entry. There might be more!");
        // Five skipped: every line but the one that was set.
        EXPECT_EQ(result.skippedLines.size(), 5u);
    }

    TEST(QtTranslatableNode, layoutPlacesSizesAndHidesAtTwoScales)
    {
        // Thirteen lines, of which only eleven are expected to take: the window's own width and a
        // Caption are not set from a layout.
        const std::string layout = "[Interface]\r\n"
                                   "fTest.width=999\r\n"
                                   "fTest.gpMorph.left=658\r\n"
                                   "fTest.gpMorph.top=10\r\n"
                                   "fTest.gpMorph.width=100\r\n"
                                   "fTest.gpMorph.height=40\r\n"
                                   "fTest.gpMorph.Font.Size=6\r\n"
                                   "fTest.gpMorph.EndPixelCount=4\r\n"
                                   "fTest.bLink.visible=False\r\n"
                                   "fTest.aOpen.visible=False\r\n"
                                   "fTest.tbMorph.zmDXThumbwidth=10\r\n"
                                   "fTest.tbMorph.zmDXGroupButtonsVisible=false\r\n"
                                   "fTest.fFader.bReset.top=20\r\n"
                                   "fTest.gpMorph.Caption=not from a layout\r\n";
        // Expected values at each scale are the layout's values times percent over 100, e.g. left
        // 658 at 150% gives 987 and font size 6 gives 9.
        struct Scale {
            int percent, left, top, width, height, fontSize, endPixels, thumb, resetTop;
        } scales[]
            = { { 100, 658, 10, 100, 40, 6, 4, 10, 20 }, { 150, 987, 15, 150, 60, 9, 6, 15, 30 } };
        for (const Scale& s : scales) {
            TestWindow w;
            const int windowWidth = w.window.width();
            TzmWPoser poser;
            poser.SetzmScaleFakt(s.percent);
            poser.SetzmScaleDiv(100);
            QtTranslatableNode node(w.window, true);
            const TranslationResult result = poser.ApplyText(node, layout);
            EXPECT_EQ(result.propertiesSet, 11) << s.percent;
            EXPECT_EQ(w.gpMorph->geometry(), QRect(s.left, s.top, s.width, s.height)) << s.percent;
            EXPECT_EQ(w.gpMorph->font().pointSize(), s.fontSize);
            EXPECT_EQ(w.gpMorph->property("EndPixelCount").toInt(), s.endPixels);
            EXPECT_TRUE(w.bLink->isHidden());
            // Hiding also reaches an action, which is addressed by its object name like a widget.
            EXPECT_FALSE(w.aOpen->isVisible());
            EXPECT_EQ(w.tbMorph->zmDXThumbwidth(), s.thumb);
            EXPECT_FALSE(w.tbMorph->zmDXGroupButtonsVisible());
            // A place inside the frame is set through the frame's path and scales like the others:
            // 20 becomes 30.
            EXPECT_EQ(w.bReset->y(), s.resetTop);
            EXPECT_EQ(w.gpMorph->title(), "");
            EXPECT_EQ(w.window.width(), windowWidth);
        }
    }

    TEST(QtTranslatableNode, translateWindowReadsTheWindowsSectionOfTheLanguage)
    {
        test::ScopedDataFolders folders;
        test::RecordingDialogs dialogs;
        // The file holds one section named after the window, with two lines.
        folders.WriteProgramFile("german.lng",
            "[fTest]\r\nfTest.bOK.Caption=&Ja\r\nfTest.aOpen.Caption=\xD6"
            "ffnen\r\n");
        TestWindow w;
        // Language index 1 sets both lines and returns the count 2.
        EXPECT_EQ(TranslateWindow(w.window, 1), 2);
        EXPECT_EQ(w.bOK->text(), "&Ja");
        EXPECT_EQ(w.aOpen->text(), "\u00D6ffnen");
        // Index 0 sets nothing here and returns 0.
        EXPECT_EQ(TranslateWindow(w.window, 0), 0);
        // No dialog was asked for, so neither read opened an error.
        EXPECT_TRUE(dialogs.calls.empty());
    }

} // namespace
} // namespace nd
