/*
 * Tests ApplyTranslation and TranslateFormFromFile. ApplyTranslation takes key=value entries that
 * name a window, its owned controls and their properties by dotted path. TranslateFormFromFile
 * reads that window's section from a language file and reports problems through the dialogs. Each
 * test builds a fresh FakeControl tree with MainWindow, translates it through a FakeNode and reads
 * values back with ValueAt. Each result carries the count of properties set, the first
 * missing-component message and any conversion error; the cases show which lines are applied and
 * which are refused.
 */
#include "support/FormTranslator.h"

#include "support/FakeTranslatableNode.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    using test::FakeControl;
    using test::FakeNode;
    constexpr auto kString = TranslatableKind::String;
    constexpr auto kInteger = TranslatableKind::Integer;

    // fMain with a button, a label, a combo box, a memo, an image list and a frame holding a
    // control and another frame.
    std::unique_ptr<FakeControl> MainWindow()
    {
        auto form = std::make_unique<FakeControl>();
        form->name = "fMain";
        form->formOrFrame = true;
        form->With("Caption", kString, "form")
            .With("Name", kString, "fMain")
            .With("Tag", kInteger, "0");

        // bJoySetup has ParentFont set, so its Font.Size must stay 8, and it has real Tag and
        // Enabled properties, so the refusal of those lines is tested against properties that
        // exist.
        FakeControl& button = form->Own("bJoySetup")
                                  .With("Caption", kString, "button")
                                  .With("Hint", kString, "hint")
                                  .With("Width", kInteger, "10")
                                  .With("Tag", kInteger, "0")
                                  .With("Enabled", TranslatableKind::Other, "true");
        button.booleans["ParentFont"] = true;
        button.WithObject("Font").With("Size", kInteger, "8");

        // lTitle is auto-sized, so Width and Height lines are refused; its Font holds every kind a
        // font line may meet, with Style being a kind that is never set.
        FakeControl& label = form->Own("lTitle").With("Caption", kString, "label");
        label.With("Width", kInteger, "10").With("Height", kInteger, "10");
        label.booleans["AutoSize"] = true;
        label.WithObject("Font")
            .With("Size", kInteger, "8")
            .With("Name", kString, "DejaVu Sans")
            .With("Style", TranslatableKind::Other, "[]")
            .WithEnum("Pitch", { "fpDefault", "fpVariable", "fpFixed" });

        // The combo box and the memo differ only in their list name, Items against Lines, and
        // ValueAt reads either list back joined by "|".
        FakeControl& combo = form->Own("cbQuality").With("Hint", kString, "");
        combo.listName = "Items";
        FakeControl& memo = form->Own("mInfo");
        memo.listName = "Lines";
        form->Own("ilIcons").With("Width", kInteger, "16").imageList = true;

        // Frames are marked formOrFrame and nested two deep, so a path such as
        // fMain.fFader.fInner.bDeep.Hint is reached through owned children.
        FakeControl& frame = form->Own("fFader", true).With("Caption", kString, "frame");
        frame.Own("tbPhase").With("Hint", kString, "");
        frame.Own("fInner", true).Own("bDeep").With("Hint", kString, "");
        return form;
    }

    TranslationResult Translate(FakeControl& form, const std::vector<std::string>& lines)
    {
        std::vector<IniEntry> entries;
        for (const std::string& line : lines) {
            // Only the first '=' splits, so a value may hold further '=' signs; names keep their
            // surrounding spaces, which leaves the trimming to the translator.
            const std::size_t equals = line.find('=');
            entries.push_back({ line.substr(0, equals), line.substr(equals + 1) });
        }
        // The node wraps the caller's tree, so the test reads the changes back from form
        // afterwards.
        FakeNode node(form);
        return ApplyTranslation(node, entries);
    }

    struct LineCase {
        const char* line;
        const char* where; // below the form; "" for the form itself
        const char* expected;
        // The number of properties the line should set: 1 when applied, 0 when refused.
        int propertiesSet;
    };

    // Makes gtest show the line itself when a parameterised case fails.
    void PrintTo(const LineCase& c, std::ostream* out) { *out << c.line; }

    class OneTranslationLine : public testing::TestWithParam<LineCase> { };

    TEST_P(OneTranslationLine, setsWhatItMayAndNothingElse)
    {
        const LineCase& c = GetParam();
        // A fresh window for each case, so no earlier line can alter the value being checked.
        auto form = MainWindow();
        const TranslationResult result = Translate(*form, { c.line });
        EXPECT_EQ(result.propertiesSet, c.propertiesSet) << c.line;
        EXPECT_EQ(form->ValueAt(c.where), c.expected) << c.line;
        // No case may raise a message, so each refusal listed below must stay silent.
        EXPECT_EQ(result.missingComponentMessage, "") << c.line;
        EXPECT_EQ(result.conversionError, "") << c.line;
    }

    // In a string, "~~" turns into CR LF, so "Joystick~~setup" gives "Joystick\r\nsetup". In a
    // list's Text it splits lines instead, and a trailing "~~" adds no empty line, while "a~~~~b"
    // keeps an empty middle line. Names below the window ignore case and surrounding spaces, but
    // the window's own name must match exactly. Integer text is trimmed, so " -7 " gives -7.
    INSTANTIATE_TEST_SUITE_P(Cases, OneTranslationLine,
        testing::Values(LineCase { "fMain.Caption=Nimbulo", "Caption", "Nimbulo", 1 },
            LineCase {
                "fMain.bJoySetup.Hint=Joystick~~setup", "bJoySetup.Hint", "Joystick\r\nsetup", 1 },
            LineCase { "fMain.bjoysetup.hint=lower case", "bJoySetup.Hint", "lower case", 1 },
            LineCase { " fMain . bJoySetup . Caption =Go", "bJoySetup.Caption", "Go", 1 },
            LineCase { "fMain.bJoySetup.Caption=", "bJoySetup.Caption", "", 1 },
            LineCase { "fMain.fFader.tbPhase.Hint=Phase", "fFader.tbPhase.Hint", "Phase", 1 },
            LineCase { "fMain.fFader.Caption=Fader", "fFader.Caption", "Fader", 1 },
            LineCase {
                "fMain.fFader.fInner.bDeep.Hint=Deep", "fFader.fInner.bDeep.Hint", "Deep", 1 },
            LineCase { "fMain.cbQuality.Items.Text=Normal~~Low~~High~~Voice~~", "cbQuality.Items",
                "Normal|Low|High|Voice", 1 },
            LineCase { "fMain.mInfo.Lines.Text=a~~~~b", "mInfo.Lines", "a||b", 1 },
            LineCase { "fMain.lTitle.Font.Size=12", "lTitle.Font.Size", "12", 1 },
            LineCase { "fMain.lTitle.Font.Size= -7 ", "lTitle.Font.Size", "-7", 1 },
            LineCase { "fMain.lTitle.Font.Name=Arial", "lTitle.Font.Name", "Arial", 1 },
            LineCase { "fMain.lTitle.Font.Pitch=fpFixed", "lTitle.Font.Pitch", "fpFixed", 1 },
            LineCase { "fMain.bJoySetup.Width=99", "bJoySetup.Width", "99", 1 },
            // Ignored: another window, fewer than two names, a name not exactly the window's.
            LineCase { "fOther.Caption=x", "Caption", "form", 0 },
            LineCase { "fMain=x", "Caption", "form", 0 },
            LineCase { "fmain.Caption=x", "Caption", "form", 0 },
            // Ignored: the parent's font, the size of an auto-sized control, image lists.
            LineCase { "fMain.bJoySetup.Font.Size=12", "bJoySetup.Font.Size", "8", 0 },
            LineCase { "fMain.lTitle.Width=99", "lTitle.Width", "10", 0 },
            LineCase { "fMain.lTitle.height=99", "lTitle.Height", "10", 0 },
            LineCase { "fMain.ilIcons.Width=32", "ilIcons.Width", "16", 0 },
            // Ignored: kinds that are never set, and properties a language file must not touch.
            LineCase { "fMain.lTitle.Font.Style=[fsBold]", "lTitle.Font.Style", "[]", 0 },
            LineCase { "fMain.bJoySetup.Enabled=false", "bJoySetup.Enabled", "true", 0 },
            LineCase { "fMain.Name=fEvil", "Name", "fMain", 0 },
            LineCase { "fMain.bJoySetup.Tag=5", "bJoySetup.Tag", "0", 0 },
            // Ignored silently: an unknown property of a control that owns nothing.
            LineCase { "fMain.bJoySetup.Hintt=x", "bJoySetup.Hint", "hint", 0 },
            LineCase { "fMain.bJoySetup=x", "bJoySetup.Caption", "button", 0 },
            // Ignored: a path that goes on past a property never sets that property.
            LineCase { "fMain.bJoySetup.Hint.Text=x", "bJoySetup.Hint", "hint", 0 },
            LineCase { "fMain.fFader.Caption.Hint=x", "fFader.Caption", "frame", 0 }));

    // Only the first missing control is reported, quoting its whole line. The later missing
    // control inside fFader adds nothing, and fMain.Caption is still set, so the count is 1.
    TEST(FormTranslator, missingComponentIsReportedOnceAndTheOtherLinesStillApply)
    {
        auto form = MainWindow();
        const TranslationResult result = Translate(*form,
            { "fMain.bGone.Caption=A", "fMain.bAlsoGone.Caption=B", "fMain.Caption=C",
                "fMain.fFader.tbMissing.Hint=D" });
        EXPECT_EQ(result.missingComponentMessage,
            "Can\xC2\xB4t find fMain.bGone.Caption=A! Please delete entry. There might be more!");
        EXPECT_EQ(result.propertiesSet, 1);
        EXPECT_EQ(form->ValueAt("Caption"), "C");
    }

    // Unlike the silent Hintt on bJoySetup, an unknown name on a frame, which owns controls, is
    // read as a missing control.
    TEST(FormTranslator, unknownPropertyOfAFrameIsTakenForAMissingComponent)
    {
        auto form = MainWindow();
        const TranslationResult result = Translate(*form, { "fMain.fFader.Captoin=x" });
        EXPECT_EQ(result.missingComponentMessage,
            "Can\xC2\xB4t find fMain.fFader.Captoin=x! Please delete entry. There might be more!");
        EXPECT_EQ(result.propertiesSet, 0);
    }

    TEST(FormTranslator, valueThatDoesNotFitItsPropertyEndsTheTranslation)
    {
        // The bad values: not a number, trailing text, an empty value, a number too large for an
        // int, and an unlisted enumeration name.
        const char* badLines[] = { "fMain.bJoySetup.Width=wide", "fMain.bJoySetup.Width=12px",
            "fMain.bJoySetup.Width=", "fMain.bJoySetup.Width=99999999999",
            "fMain.lTitle.Font.Pitch=fpWobbly" };
        for (const char* bad : badLines) {
            auto form = MainWindow();
            // The good line before the bad one stays applied and the line after it is never
            // reached, so the count is 1 and the form caption remains "form".
            const TranslationResult result
                = Translate(*form, { "fMain.bJoySetup.Caption=Go", bad, "fMain.Caption=Late" });
            EXPECT_EQ(result.propertiesSet, 1) << bad;
            EXPECT_EQ(form->ValueAt("bJoySetup.Caption"), "Go") << bad;
            EXPECT_EQ(form->ValueAt("Caption"), "form") << bad;
            EXPECT_NE(result.conversionError.find(bad), std::string::npos)
                << result.conversionError;
        }
    }

    TEST(FormTranslator, translatesFromTheWindowsSectionAndShowsMessagesOnce)
    {
        test::ScopedDataFolders folders;
        test::RecordingDialogs dialogs;
        // The file mixes line ends and has a [Messages] entry for the same key. Only the [fMain]
        // section may apply, with "~~" turned into CR LF and the non-ASCII byte re-encoded.
        folders.WriteProgramFile("german.lng",
            "[Messages]\nfMain.Caption=not this one\n"
            "[fMain]\r\n"
            "fMain.Caption=Hauptfenster\r\n"
            "fMain.bGone.Caption=x\r\n"
            "fMain.bGoneToo.Caption=y\r\n"
            "fMain.bJoySetup.Hint=Joystick einrichten~~(Kr\xE4"
            "fte)\r\n");
        auto form = MainWindow();
        FakeNode node(*form);
        // Two properties are set, Caption and Hint, and the two missing controls give one dialog
        // whose title is the file name.
        EXPECT_EQ(TranslateFormFromFile(node, LanguageFileNames {}, 1), 2);
        EXPECT_EQ(form->ValueAt("Caption"), "Hauptfenster");
        EXPECT_EQ(form->ValueAt("bJoySetup.Hint"),
            "Joystick einrichten\r\n(Kr\xC3\xA4"
            "fte)");
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text,
            "Can\xC2\xB4t find fMain.bGone.Caption=x! Please delete entry. There might be more!");
        EXPECT_EQ(dialogs.calls[0].title, "german.lng");

        // A window without a section, or a missing file, stays as designed.
        dialogs.calls.clear();
        // Renaming the control changes the section looked up, and index 2 has no file written;
        // neither case shows a dialog.
        form->name = "fOptions";
        EXPECT_EQ(TranslateFormFromFile(node, LanguageFileNames {}, 1), 0);
        EXPECT_EQ(TranslateFormFromFile(node, LanguageFileNames {}, 2), 0);
        EXPECT_TRUE(dialogs.calls.empty());
    }

    TEST(FormTranslator, aUserFileWithoutTheWindowsSectionLeavesTheShippedOneInCharge)
    {
        test::ScopedDataFolders folders;
        test::RecordingDialogs dialogs;
        folders.WriteProgramFile("german.lng", "[fMain]\nfMain.Caption=Hauptfenster\n");
        auto form = MainWindow();
        FakeNode node(*form);
        // An empty user file has no [fMain] section, so the program file's text still applies;
        // once the user file has that section, even with bare CR line ends, its text is used.
        folders.WriteUserFile("german.lng", "");
        EXPECT_EQ(TranslateFormFromFile(node, LanguageFileNames {}, 1), 1);
        EXPECT_EQ(form->ValueAt("Caption"), "Hauptfenster");
        folders.WriteUserFile("german.lng", "[fMain]\rfMain.Caption=Mein Fenster\r");
        EXPECT_EQ(TranslateFormFromFile(node, LanguageFileNames {}, 1), 1);
        EXPECT_EQ(form->ValueAt("Caption"), "Mein Fenster");
    }

    TEST(FormTranslator, conversionErrorIsShownAsAnError)
    {
        test::ScopedDataFolders folders;
        test::RecordingDialogs dialogs;
        // Index 0 reads english.lng here. A size that is not a number sets nothing, returns 0 and
        // shows an error that quotes the value.
        folders.WriteProgramFile("english.lng", "[fMain]\nfMain.lTitle.Font.Size=big\n");
        auto form = MainWindow();
        FakeNode node(*form);
        EXPECT_EQ(TranslateFormFromFile(node, LanguageFileNames {}, 0), 0);
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_NE(dialogs.calls[0].text.find("'big'"), std::string::npos);
        EXPECT_EQ(dialogs.calls[0].title, "english.lng");
    }

} // namespace
} // namespace nd
