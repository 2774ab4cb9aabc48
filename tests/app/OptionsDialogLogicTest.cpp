// The options dialog's decisions without its widgets: what OK writes, the marks that ask for a
// new layout, "Default" against Cancel, the scale and font rule and the page that opens.
#include "app/OptionsDialogLogic.h"

#include "app/TzmNimbuloProps.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    // A state in which every value differs from the options' initial ones.
    OptionsDialogState ChangedState()
    {
        OptionsDialogState s;
        s.autostart = true;
        s.outVolMorph = true;
        s.undoOnMidiJoystick = true;
        s.loadWindows = false;
        s.loadLimiter = false;
        s.loadJoystick = true;
        s.loadMidi = true;
        s.loadMorphLoadListTime = true;
        s.loadChecks = true;
        s.wavPaths = "/a;/b";
        s.nbxPaths = "/sheets";
        s.backgroundShow = false;
        s.backgroundStyle = 1;
        s.backgroundColor = clTeal;
        s.backgroundFilename = "/pictures/back.bmp";
        s.fieldFilename = "/pictures/field.png";
        s.showHints = false;
        s.fontName = "DejaVu Serif";
        s.scalePosition = 17;
        s.page = kOptionsPageBackground;
        return s;
    }

    TEST(OptionsDialogLogic, okWritesEveryControlAndTheStateReadsBackTheSame)
    {
        TzmNimbuloProps options(nullptr);
        OptionsDialogState state = ChangedState();
        const OptionsWriteResult result = WriteOptions(state, OptionsMarks {}, options);
        EXPECT_FALSE(result.applyLayout);
        EXPECT_EQ(options.zmInterfaceScale(), 85);
        EXPECT_EQ(options.zmDialogIndexOptions(), kOptionsPageBackground);
        EXPECT_EQ(OptionsStateFrom(options, kOptionsPageBackground), ChangedState());
    }

    TEST(OptionsDialogLogic, theControlsStartFromTheOptionsWithTheWallpaperBoxClear)
    {
        TzmNimbuloProps options(nullptr);
        OptionsDialogState state = ChangedState();
        state.setWallpaper = true;
        const OptionsWriteResult result = WriteOptions(state, OptionsMarks {}, options);
        EXPECT_TRUE(result.setWallpaper);
        EXPECT_FALSE(state.setWallpaper) << "the box is unticked once it has been done";
        EXPECT_FALSE(OptionsStateFrom(options, 0).setWallpaper);
    }

    TEST(OptionsDialogLogic, eachMarkAsksForTheLayout)
    {
        // Each case sets exactly one of the four marks, and the state is read straight from the
        // options so no control has changed; that one mark alone must make applyLayout true.
        const OptionsMarks cases[] = { { true, false, false, false }, { false, true, false, false },
            { false, false, true, false }, { false, false, false, true } };
        for (const OptionsMarks& marks : cases) {
            TzmNimbuloProps options(nullptr);
            OptionsDialogState state = OptionsStateFrom(options, 0);
            EXPECT_TRUE(WriteOptions(state, marks, options).applyLayout);
        }
    }

    TEST(OptionsDialogLogic, scaleAndFontRule)
    {
        struct Case {
            int position;
            const char* font;
            int scale;
            const char* written;
        };
        // The slider position times 5 gives the scale. "Small Fonts" is written as "Arial" only
        // above 100: position 21 gives 105 and switches it, while 20 gives exactly 100 and keeps
        // it. Any other font is kept even at 200.
        const Case cases[] = {
            { 30, "Small Fonts", 150, "Arial" },
            { 21, "Small Fonts", 105, "Arial" },
            { 20, "Small Fonts", 100, "Small Fonts" },
            { 15, "Small Fonts", 75, "Small Fonts" },
            { 40, "DejaVu Serif", 200, "DejaVu Serif" },
        };
        for (const Case& c : cases) {
            TzmNimbuloProps options(nullptr);
            OptionsDialogState state = OptionsStateFrom(options, 0);
            state.scalePosition = c.position;
            state.fontName = c.font;
            const OptionsWriteResult result = WriteOptions(state, OptionsMarks {}, options);
            EXPECT_EQ(options.zmInterfaceScale(), c.scale) << c.position;
            EXPECT_EQ(options.zmInterfaceFontName(), c.written) << c.position;
            // The returned font name and the state's font name both follow the font that was
            // written, not the one chosen.
            EXPECT_EQ(result.fontName, c.written) << "the list shows the font written";
            EXPECT_EQ(state.fontName, c.written);
        }
    }

    TEST(OptionsDialogLogic, sliderTakesTheScaleInStepsInsideItsRange)
    {
        // The position is the scale divided by 5, rounded to the nearest step and held within 15
        // to 40. So 87 / 5 = 17.4 gives 17, 88 / 5 = 17.6 gives 18, 10 rises to 15 and 500 falls
        // to 40.
        const std::pair<int, int> cases[] = { { 100, 20 }, { 150, 30 }, { 75, 15 }, { 200, 40 },
            { 10, 15 }, { 500, 40 }, { 87, 17 }, { 88, 18 } };
        for (const auto& [scale, position] : cases)
            EXPECT_EQ(ScaleSliderPosition(scale), position) << scale;
    }

    TEST(OptionsDialogLogic, defaultSetsTheScaleAtOnceSoCancelKeepsIt)
    {
        TzmNimbuloProps options(nullptr);
        // The options start away from the defaults, so Default has a scale to change and a font
        // and a field picture it could touch.
        options.SetzmInterfaceScale(150);
        options.SetzmInterfaceFontName("Arial");
        options.SetzmFieldFilename("/pictures/field.png");
        OptionsDialogState state = OptionsStateFrom(options, 0);
        state.showHints = false;
        OptionsMarks marks;
        // Default writes only the scale of 100 into the options at once. The font and field
        // picture stay in the options until OK. It resets the state's controls: slider 20, "Small
        // Fonts", hints on, no field picture. It sets marks.defaults because the scale changed.
        PressOptionsDefault(state, marks, options);
        // Cancel writes nothing more: what the button wrote is what stays.
        EXPECT_EQ(options.zmInterfaceScale(), 100);
        EXPECT_EQ(options.zmInterfaceFontName(), "Arial");
        EXPECT_EQ(options.zmFieldFilename(), "/pictures/field.png");
        EXPECT_TRUE(marks.defaults);
        EXPECT_EQ(state.scalePosition, 20);
        EXPECT_EQ(state.fontName, "Small Fonts");
        EXPECT_TRUE(state.showHints);
        EXPECT_EQ(state.fieldFilename, "");

        OptionsMarks unchanged;
        // Pressing again finds the options' scale already at 100, so a fresh marks object stays
        // without the defaults mark.
        PressOptionsDefault(state, unchanged, options);
        EXPECT_FALSE(unchanged.defaults) << "the scale was 100 already";
    }

    TEST(OptionsDialogLogic, openingPageAndPagesHiddenForBeginners)
    {
        // kOptionsOpenStored opens the page passed in; the other open modes force the VST or the
        // uninstall page whatever page was stored.
        EXPECT_EQ(
            OptionsOpeningPage(kOptionsOpenStored, kOptionsPageInterface), kOptionsPageInterface);
        EXPECT_EQ(OptionsOpeningPage(kOptionsOpenVst, kOptionsPageInterface), kOptionsPageVst);
        EXPECT_EQ(OptionsOpeningPage(kOptionsOpenUninstall, kOptionsPageInterface),
            kOptionsPageUninstall);

        // With the second argument true, only the Setup and LoadUndo pages are hidden, and
        // OptionsShownPage turns either into the VST page. With false, every page is shown.
        for (int page = 0; page < kOptionsPageCount; ++page) {
            const bool hidden = page == kOptionsPageSetup || page == kOptionsPageLoadUndo;
            EXPECT_TRUE(OptionsPageShown(page, false)) << page;
            EXPECT_EQ(OptionsPageShown(page, true), !hidden) << page;
            EXPECT_EQ(OptionsShownPage(page, true), hidden ? kOptionsPageVst : page) << page;
        }
        // Page numbers outside 0 to kOptionsPageCount - 1 are replaced: here the Setup page
        // without the flag and the VST page with it.
        EXPECT_EQ(OptionsShownPage(kOptionsPageCount, false), kOptionsPageSetup);
        EXPECT_EQ(OptionsShownPage(-3, true), kOptionsPageVst);
    }

} // namespace
} // namespace nd
