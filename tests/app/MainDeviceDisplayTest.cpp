/*
 * These tests check the main window's pure display helpers: ChannelCaption and
 * ComputeDeviceDisplay turn device facts into output and input captions, DeviceLabelFor chooses a
 * label key for each device kind, and StatusBarTexts, MainWindowTitle and InterfaceFontPoints
 * produce the status panels, the title and the font size. Each text is looked up by key through a
 * function passed in, so the tests supply English, a small fixed table. Each test builds facts,
 * calls one helper and compares the strings.
 */
#include "app/MainDeviceDisplay.h"
#include "app/MainStatusTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace nd::test {
namespace {

    // The English language table's texts for the keys the main window shows.
    std::string English(std::string_view key)
    {
        // The transparent comparator lets find take a string_view key without building a string.
        static const std::map<std::string, std::string, std::less<>> texts = {
            { "nbl_OutCaption", "Out" },
            { "nbl_OutNotAssigned", "x" },
            { "nbl_InpCaption", "In" },
            { "nbl_InpCaptionNotAssigned", "x" },
            { "nbl_StatusModifiedText", "Modified" },
            { "nbl_StatusNotModifiedText", "" },
            { "nbl_StatusUndoLevel", "Undo:" },
            { "nbl_StatusDSPOnText", "DSP: On" },
            { "nbl_StatusDSPOffText", "DSP: Off" },
            { "nbl_StatusVSTOnText", "VST: Connected!" },
            { "nbl_StatusAutoSaveOnText", "AutoSave" },
            { "nbl_StatusAutoSaveOffText", "" },
        };
        const auto found = texts.find(key);
        // An unknown key comes back as "?" and the key, so a lookup of the wrong key shows up
        // plainly in a failed comparison.
        return found == texts.end() ? "?" + std::string(key) : found->second;
    }

    TEST(MainDeviceDisplay, ChannelCaptionsCountFromOneAndNameTheSide)
    {
        struct Case {
            int n;
            const char* key;
            bool assigned;
            bool prefix;
            const char* shown;
        };
        const Case cases[] = {
            { 0, "nbl_OutCaption", true, true, "Out 1L" },
            { 1, "nbl_OutCaption", true, true, "Out 2R" },
            { 2, "nbl_OutCaption", true, false, "3L" },
            { 9, "nbl_OutCaption", true, false, "10R" },
            { 0, "nbl_InpCaption", true, true, "In 1L" },
            { 4, "nbl_OutCaption", false, true, "x" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(
                ChannelCaption(c.n, c.key, "nbl_OutNotAssigned", c.assigned, c.prefix, English),
                c.shown)
                << c.n;
    }

    // Slider i is routed to channel (offset + i) mod kOutputSliders; an offset of 7 rotates the
    // routing so the first slider sits on channel 7.
    DeviceFacts Outputs(DeviceKind kind, int offset)
    {
        DeviceFacts f;
        f.kind = kind;
        for (int i = 0; i < kOutputSliders; ++i)
            f.outputNodeChannels[static_cast<std::size_t>(i)] = (offset + i) % kOutputSliders;
        return f;
    }

    TEST(MainDeviceDisplay, JackOutputsShowTheDevicesChannelNumbersBeyondItsOffset)
    {
        DeviceFacts f = Outputs(DeviceKind::Asio, 0);
        f.outputChannels = 10;
        // The shown number adds the device offset: channel 0 with offset 2 reads "3L". Only the
        // first two sliders carry the "Out" prefix.
        f.outputOffset = 2;
        f.inputChannels = 2;
        f.inputOffset = 2;
        const DeviceDisplay d = ComputeDeviceDisplay(f, English);
        EXPECT_EQ(d.outputCaptions[0], "Out 3L");
        EXPECT_EQ(d.outputCaptions[1], "Out 4R");
        EXPECT_EQ(d.outputCaptions[2], "5L");
        EXPECT_EQ(d.leftInputCaption, "In 3L");
        EXPECT_EQ(d.rightInputCaption, "In 4R");
        EXPECT_TRUE(d.link);
    }

    TEST(MainDeviceDisplay, ChannelsTheDeviceLacksShowTheNotAssignedText)
    {
        // Six JACK outputs with the outputs rotated by 7: OutL sits on channel 7, which is gone.
        DeviceFacts jack = Outputs(DeviceKind::Asio, 7);
        // The channel numbers in the comments below imply ten sliders; channels 7, 8 and 9 are at
        // or past the six the device has, so their sliders show "x".
        jack.outputChannels = 6;
        const DeviceDisplay j = ComputeDeviceDisplay(jack, English);
        EXPECT_EQ(j.outputCaptions[0], "x");
        EXPECT_EQ(j.outputCaptions[2], "x"); // channel 9
        EXPECT_EQ(j.outputCaptions[3], "1L"); // channel 0
        EXPECT_EQ(j.outputCaptions[8], "6R"); // channel 5

        // A sound card whose second output pair is missing.
        DeviceFacts card = Outputs(DeviceKind::DirectSound, 0);
        // For a sound card, whether a channel exists comes from this predicate rather than from
        // outputChannels, so channel 2 shows "x".
        card.hasOutputChannel = [](int channel) { return channel < 2; };
        const DeviceDisplay c = ComputeDeviceDisplay(card, English);
        EXPECT_EQ(c.outputCaptions[1], "Out 2R");
        EXPECT_EQ(c.outputCaptions[2], "x");
    }

    TEST(MainDeviceDisplay, InputsFollowWhatTheDeviceCaptures)
    {
        struct Case {
            const char* what;
            DeviceKind kind;
            int inputs;
            bool capturePair;
            bool left, right, link;
            const char* leftCaption;
            const char* rightCaption;
        };
        // A sound card follows whether its first input pair has a device and ignores
        // inputChannels; the other kinds follow inputChannels, so one input enables only the left
        // side. Link holds only when both sides are present.
        const Case cases[] = {
            { "sound card without capture", DeviceKind::DirectSound, 0, false, false, false, false,
                "x", "x" },
            { "sound card with capture", DeviceKind::DirectSound, 0, true, true, true, true,
                "In 1L", "In 2R" },
            { "plug-in with one input", DeviceKind::Bridge, 1, false, true, false, false, "In 1L",
                "x" },
            { "JACK without inputs", DeviceKind::Asio, 0, true, false, false, false, "x", "x" },
        };
        for (const Case& c : cases) {
            DeviceFacts f = Outputs(c.kind, 0);
            f.inputChannels = c.inputs;
            f.firstInputPairHasDevice = c.capturePair;
            const DeviceDisplay d = ComputeDeviceDisplay(f, English);
            EXPECT_EQ(d.leftInput, c.left) << c.what;
            EXPECT_EQ(d.rightInput, c.right) << c.what;
            EXPECT_EQ(d.link, c.link) << c.what;
            EXPECT_EQ(d.leftInputCaption, c.leftCaption) << c.what;
            EXPECT_EQ(d.rightInputCaption, c.rightCaption) << c.what;
        }
    }

    TEST(MainDeviceDisplay, TheDeviceLabelNamesTheBridgeJackOrTheSoundCard)
    {
        EXPECT_EQ(DeviceLabelFor(DeviceKind::Bridge).key, "nbl_VSTOn");
        EXPECT_EQ(DeviceLabelFor(DeviceKind::Asio).key, "nbl_ASIOOn");
        EXPECT_EQ(DeviceLabelFor(DeviceKind::DirectSound).key, "nbl_ASIOOff");
    }

    TEST(MainStatusTexts, ThePanelsShowEngineModifiedUndoAndAutoSave)
    {
        struct Case {
            StatusFacts facts;
            std::array<const char*, kStatusTextPanels> shown;
        };
        const Case cases[] = {
            { {}, { "DSP: Off", "", "", "" } },
            { { false, true, true, 3, true }, { "DSP: On", "Modified", "Undo:3", "AutoSave" } },
            { { true, true, false, 0, false }, { "VST: Connected!", "", "", "" } },
            { { true, false, false, 1, false }, { "VST: Connected!", "", "Undo:1", "" } },
        };
        for (const Case& c : cases) {
            const auto texts = StatusBarTexts(c.facts, English);
            for (int i = 0; i < kStatusTextPanels; ++i)
                EXPECT_EQ(texts[static_cast<std::size_t>(i)], c.shown[static_cast<std::size_t>(i)])
                    << "panel " << i << " of " << c.shown[0] << " " << c.shown[2];
        }
    }

    TEST(MainStatusTexts, TheTitleNamesTheSheetWithoutItsFolder)
    {
        // Only the part after the last slash or backslash follows the fixed program prefix; a bare
        // name is shown as it stands.
        EXPECT_EQ(MainWindowTitle("/home/me/sheets/Rain.nbx"), "Nimbulo-Dovo! 3.12 - Rain.nbx");
        EXPECT_EQ(MainWindowTitle("C:\\Sounds\\Old.nbx"), "Nimbulo-Dovo! 3.12 - Old.nbx");
        EXPECT_EQ(MainWindowTitle("Untitled"), "Nimbulo-Dovo! 3.12 - Untitled");
    }

    TEST(MainStatusTexts, TheWindowFontScalesFromSixPoints)
    {
        // Points scale with the percentage from 6 at 100: 150 gives 9, and 75 gives 4.5, which
        // comes out as 4.
        EXPECT_EQ(InterfaceFontPoints(100), 6);
        EXPECT_EQ(InterfaceFontPoints(150), 9);
        EXPECT_EQ(InterfaceFontPoints(75), 4);
    }

} // namespace
} // namespace nd::test
