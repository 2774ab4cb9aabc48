/*
 * Checks the layout applier on a fake form tree: fMain owns a panel with a font, a slider, and a
 * frame holding a button and a nested frame. Each fMain.path.property=value line reaches the tree
 * through a fake node. Integer places and sizes are scaled by factor/divider and clamped to the
 * int range, while enumerated values match without regard to case. Texts, font names, other values
 * and, by default, the form itself stay untouched. Lines naming nothing are skipped, traced and
 * summed up in one message, and the layout comes from a named resource or a file.
 */
#include "support/TzmWPoser.h"

#include "support/FakeTranslatableNode.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"
#include "support/TraceLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace nd {
namespace {

    using test::FakeControl;
    using test::FakeNode;
    constexpr auto kInteger = TranslatableKind::Integer;
    // Listed spellings of the enumerated values; a layout's "true" is stored as "True".
    const std::vector<std::string> kBoolean = { "False", "True" };

    // fMain with a panel, a slider and a frame holding a button and another frame.
    std::unique_ptr<FakeControl> MainWindow()
    {
        auto form = std::make_unique<FakeControl>();
        form->name = "fMain";
        form->formOrFrame = true;
        // The form's own properties, applied only once form ignoring is switched off.
        form->With("left", kInteger, "1").With("Caption", TranslatableKind::String, "form");
        FakeControl& panel = form->Own("gpMorph")
                                 .With("left", kInteger, "0")
                                 .With("width", kInteger, "0")
                                 .With("EndPixelCount", kInteger, "0")
                                 .With("Caption", TranslatableKind::String, "Morphing")
                                 .WithEnum("visible", kBoolean);
        panel.WithObject("Font")
            .With("Size", kInteger, "8")
            .With("Name", TranslatableKind::String, "Sans");
        // zmDXThumbwidth is scaled like a size, while zmDXMin is a value that layouts may not
        // change.
        form->Own("tbMorph")
            .With("zmDXThumbwidth", kInteger, "0")
            .With("zmDXMin", kInteger, "0")
            .WithEnum("zmDXGroupButtonsVisible", kBoolean);
        // fFile and fInner are owned with the extra true argument, unlike the other children, and
        // a line reaches bDeep through both of them.
        FakeControl& frame = form->Own("fFile", true).With("top", kInteger, "0");
        frame.Own("sbPlay1").With("top", kInteger, "0");
        frame.Own("fInner", true).Own("bDeep").WithEnum("visible", kBoolean);
        return form;
    }

    // Every case runs on a whole text with an Interface section followed by a Counts section.
    std::string Layout(const std::vector<std::string>& lines)
    {
        std::string text = "[Interface]\r\n";
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text + "[Counts]\r\nProbs, (you can clear that section)=2\r\n";
    }

    struct LayoutCase {
        const char* line;
        int fakt, div;
        const char* where;
        const char* expected;
        int propertiesSet;
    };

    // Names each parameter by its line and scale in test output instead of raw bytes.
    void PrintTo(const LayoutCase& c, std::ostream* out)
    {
        *out << c.line << " at " << c.fakt << "/" << c.div;
    }

    class OneLayoutLine : public testing::TestWithParam<LayoutCase> { };

    TEST_P(OneLayoutLine, setsPlacesAndSizesScaledAndNothingElse)
    {
        const LayoutCase& c = GetParam();
        auto form = MainWindow();
        FakeNode node(*form);
        TzmWPoser poser;
        poser.SetzmScaleFakt(c.fakt);
        poser.SetzmScaleDiv(c.div);
        const TranslationResult result = poser.ApplyText(node, Layout({ c.line }));
        // An applied line counts 1 and a refused one 0, and neither raises a missing-component
        // message or conversion error.
        EXPECT_EQ(result.propertiesSet, c.propertiesSet);
        EXPECT_EQ(form->ValueAt(c.where), c.expected);
        EXPECT_EQ(result.missingComponentMessage, "");
        EXPECT_EQ(result.conversionError, "");
    }

    // Worked numbers: 658 × 150 / 100 = 987; −5 × 75 / 100 = −3.75, read back as −3; a divider of
    // 0 counts as 1, so 7 × 3 = 21; 2000000000 × 1.5 clamps to 2147483647; visible is not scaled.
    INSTANTIATE_TEST_SUITE_P(Cases, OneLayoutLine,
        testing::Values(LayoutCase { "fMain.gpMorph.left=658", 150, 100, "gpMorph.left", "987", 1 },
            LayoutCase { "fMain.gpMorph.left=658", 100, 100, "gpMorph.left", "658", 1 },
            LayoutCase { "fMain.gpMorph.left=-5", 75, 100, "gpMorph.left", "-3", 1 },
            LayoutCase { "fMain.gpMorph.width=7", 3, 0, "gpMorph.width", "21", 1 },
            LayoutCase {
                "fMain.gpMorph.left=2000000000", 150, 100, "gpMorph.left", "2147483647", 1 },
            LayoutCase { "fMain.gpMorph.Font.Size=6", 150, 100, "gpMorph.Font.Size", "9", 1 },
            LayoutCase {
                "fMain.gpMorph.EndPixelCount=4", 200, 100, "gpMorph.EndPixelCount", "8", 1 },
            LayoutCase { "fMain.gpMorph.visible=False", 150, 100, "gpMorph.visible", "False", 1 },
            LayoutCase {
                "fMain.tbMorph.zmDXThumbwidth=10", 150, 100, "tbMorph.zmDXThumbwidth", "15", 1 },
            LayoutCase { "fMain.tbMorph.zmDXGroupButtonsVisible=true", 150, 100,
                "tbMorph.zmDXGroupButtonsVisible", "True", 1 },
            LayoutCase { "fMain.fFile.sbPlay1.top=184", 50, 100, "fFile.sbPlay1.top", "92", 1 },
            LayoutCase { "fMain.fFile.top=10", 100, 100, "fFile.top", "10", 1 },
            LayoutCase { "fMain.fFile.fInner.bDeep.visible=False", 100, 100,
                "fFile.fInner.bDeep.visible", "False", 1 },
            // A layout never changes texts, fonts' names, values or the window itself.
            LayoutCase { "fMain.gpMorph.Caption=Evil", 100, 100, "gpMorph.Caption", "Morphing", 0 },
            LayoutCase { "fMain.gpMorph.Font.Name=Evil", 100, 100, "gpMorph.Font.Name", "Sans", 0 },
            LayoutCase { "fMain.tbMorph.zmDXMin=5", 100, 100, "tbMorph.zmDXMin", "0", 0 },
            LayoutCase { "fMain.left=5", 100, 100, "left", "1", 0 }));

    TEST(TzmWPoser, scaleDividerStaysAtLeastOne)
    {
        TzmWPoser poser;
        // The divider starts at 1, and any setting of zero or below reads back as 1, which is why
        // the divider-0 case above only multiplies.
        EXPECT_EQ(poser.zmScaleDiv(), 1);
        for (int div : { 0, -3 }) {
            poser.SetzmScaleDiv(div);
            EXPECT_EQ(poser.zmScaleDiv(), 1) << div;
        }
        poser.SetzmScaleDiv(100);
        EXPECT_EQ(poser.zmScaleDiv(), 100);
    }

    TEST(TzmWPoser, theWindowsOwnPropertiesAreSetOnlyWhenNotIgnored)
    {
        auto form = MainWindow();
        FakeNode node(*form);
        TzmWPoser poser;
        ASSERT_TRUE(poser.zmIgnoreForm());
        // Form ignoring is on by default, so fMain.left sets nothing until it is switched off.
        EXPECT_EQ(poser.ApplyText(node, Layout({ "fMain.left=5" })).propertiesSet, 0);
        poser.SetzmIgnoreForm(false);
        EXPECT_EQ(poser.ApplyText(node, Layout({ "fMain.left=5" })).propertiesSet, 1);
        EXPECT_EQ(form->ValueAt("left"), "5");
    }

    TEST(TzmWPoser, unknownNamesAreSkippedAndTracedWhileTheRestApplies)
    {
        test::TempFolder folder;
        // The global trace log is pointed at a temporary file so the skipped-line notes can be
        // looked up, and it is disabled before the file is read.
        ASSERT_TRUE(ProgramTraceLog().Enable(folder.Path() / "nbllog.txt"));
        auto form = MainWindow();
        FakeNode node(*form);
        TzmWPoser poser;
        // Five bad lines precede the good one: two missing components, a misspelled property, a
        // path running on past left, and a missing child of the frame.
        const TranslationResult result = poser.ApplyText(node,
            Layout({ "fMain.gpGone.left=1", "fMain.gpAlsoGone.left=2", "fMain.gpMorph.lefft=3",
                "fMain.gpMorph.left.top=4", "fMain.fFile.sbGone.top=5", "fMain.gpMorph.left=6" }));
        ProgramTraceLog().Disable();

        EXPECT_EQ(result.propertiesSet, 1);
        EXPECT_EQ(form->ValueAt("gpMorph.left"), "6");
        // Nothing a bad line names reaches another property on the way.
        EXPECT_EQ(form->ValueAt("fFile.top"), "0");
        EXPECT_EQ(form->ValueAt("fFile.sbPlay1.top"), "0");
        // Only the first unknown line is named in the message; the others are left to the trace.
        EXPECT_EQ(result.missingComponentMessage,
            "Can\xC2\xB4t find fMain.gpGone.left=1! Please delete entry. There might be more!");
        ASSERT_EQ(result.skippedLines.size(), 5u);
        std::ifstream in(folder.Path() / "nbllog.txt");
        const std::string log(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& note : result.skippedLines)
            EXPECT_NE(log.find(note), std::string::npos) << note;
        // The note for a missing property names the property, not just the line.
        EXPECT_NE(log.find("fMain.gpMorph.lefft=3: no property lefft"), std::string::npos) << log;
    }

    TEST(TzmWPoser, readsItsLayoutFromTheResourceOrTheFileAndShowsTheMessageOnce)
    {
        test::TempFolder folder;
        test::RecordingDialogs dialogs;
        auto form = MainWindow();
        FakeNode node(*form);
        std::vector<std::string> asked;
        // Records each lookup as name/type; only MAINFORM has a layout, which names two unknown
        // components.
        TzmWPoser poser([&](std::string_view name,
                            std::string_view type) -> std::optional<std::string> {
            asked.push_back(std::string(name) + "/" + std::string(type));
            if (name != "MAINFORM")
                return std::nullopt;
            return Layout({ "fMain.gpMorph.left=10", "fMain.bGone.left=1", "fMain.bGone2.left=1" });
        });
        poser.SetzmScaleFakt(150);
        poser.SetzmScaleDiv(100);

        // Neither a resource nor a file: nothing happens.
        EXPECT_EQ(poser.Apply(node), 0);
        poser.SetzmPoserFileName((folder.Path() / "missing.pos").string());
        // A file name that does not exist applies nothing and shows no dialog.
        EXPECT_EQ(poser.Apply(node), 0);

        poser.SetzmResourceUse(true);
        poser.SetzmResourceName("MAINFORM");
        // Resource use wins over the file name still set: 10 × 150 / 100 = 15, and the two unknown
        // components give one dialog naming only the first.
        EXPECT_EQ(poser.Apply(node), 1);
        EXPECT_EQ(form->ValueAt("gpMorph.left"), "15");
        EXPECT_EQ(asked, (std::vector<std::string> { "MAINFORM/POS" }));
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text,
            "Can\xC2\xB4t find fMain.bGone.left=1! Please delete entry. There might be more!");
        poser.SetzmResourceName("NBMAINFORM");
        // A resource name the callback does not know applies nothing.
        EXPECT_EQ(poser.Apply(node), 0);

        test::WriteBytes(folder.Path() / "mine.pos", Layout({ "fMain.gpMorph.left=20" }));
        poser.SetzmResourceUse(false);
        poser.SetzmPoserFileName((folder.Path() / "mine.pos").string());
        // With resource use off the file is read instead: 20 × 150 / 100 = 30, on the scale set
        // above.
        EXPECT_EQ(poser.Apply(node), 1);
        EXPECT_EQ(form->ValueAt("gpMorph.left"), "30");
    }

} // namespace
} // namespace nd
