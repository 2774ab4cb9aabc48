// The command layer of the main form: program actions and their queue, sheets with the program's
// own data, loads that fail, older sheets, undo and redo, and the morph commands.
#include "app/TfAction.h"
#include "app/ActionTable.h"
#include "app/TzmNimbuloProps.h"
#include "bridge/device/FakeBridgeLink.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXDSP.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/SheetTokens.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXUndo.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransPanOut.h"
#include "nodes/TzmDXTransReSample.h"
#include "nodes/TzmDXTransVol.h"
#include "soundfiles/FilePlayerKit.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "support/FakeUndoClock.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Records what the window would have been told.
    class RecordingAction : public TfAction {
    public:
        // Each ActionDone call, as action number and value, in call order.
        std::vector<std::pair<int, double>> done;
        // Each ShowMorphPause argument, in call order.
        std::vector<bool> pauses;

    protected:
        // The component argument is ignored; only the action number and the value are kept.
        void ActionDone(int action, Component*, double value) override
        {
            done.emplace_back(action, value);
        }
        void ShowMorphPause(bool down) override { pauses.push_back(down); }
        void ShowMorphProgress(int) override { ++progressShown; }
        void LoadListTick() override { ++loadListTicks; }

    public:
        int progressShown = 0;
        int loadListTicks = 0;
    };

    // Where two sheets part, with the text before it, for a readable failure.
    std::string FirstDifference(const std::string& a, const std::string& b)
    {
        // The four-iterator form of std::mismatch stops at the end of the shorter string. If one
        // sheet is a prefix of the other, at is therefore the shorter length.
        const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        const std::size_t at = static_cast<std::size_t>(ia - a.begin());
        // Up to 60 bytes before the difference are kept, with unprintable bytes shown as '.'. For
        // example, a difference at byte 100 shows bytes 40 to 99, and one at byte 30 shows bytes 0
        // to 29.
        const std::size_t from = at > 60 ? at - 60 : 0;
        std::string context;
        for (char c : a.substr(from, at - from))
            context += std::isprint(static_cast<unsigned char>(c)) ? c : '.';
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size())
            + ", first difference at byte " + std::to_string(at) + " after \"" + context + "\"";
    }

    // The save must succeed, and the written file's bytes are returned for exact comparison.
    std::string SavedSheet(TfAction& form, const std::filesystem::path& file)
    {
        EXPECT_TRUE(form.SaveSheetFile(file.string()));
        return ReadBytes(file);
    }

    // Where the data of the application block after (or before) the components starts.
    std::size_t EventDataAt(const std::string& sheet, std::string_view token)
    {
        // Uses the first occurrence of the token. After the token come a string and an int, and
        // the data starts right after that int.
        const std::size_t at = sheet.find(token);
        EXPECT_NE(at, std::string::npos);
        MemoryStream m(std::vector<std::uint8_t>(sheet.begin(), sheet.end()));
        m.Seek(static_cast<std::int64_t>(at + token.size()));
        ReadString(m);
        ReadInt(m);
        return static_cast<std::size_t>(m.Position());
    }

    std::int32_t EventSize(const std::string& sheet, std::string_view token)
    {
        MemoryStream m(std::vector<std::uint8_t>(sheet.begin(), sheet.end()));
        // The int just read by EventDataAt is the block's size, so it is read again 4 bytes before
        // the data start.
        m.Seek(static_cast<std::int64_t>(EventDataAt(sheet, token) - 4));
        return ReadInt(m);
    }

    // Overwrites 4 bytes at the offset with v in host byte order. The caller must keep at + 4
    // within the string.
    void PutInt(std::string& bytes, std::size_t at, std::int32_t v)
    {
        std::memcpy(bytes.data() + at, &v, sizeof v);
    }

    // Offsets inside the after-block's data of a sheet written now (empty memo).
    constexpr std::size_t kPlacementsAt = 99 + 2 + 4 + 128;
    // The three selection ints lie back to back from kFileSelectionAt, as the writes at +4 and +8
    // below assume. These offsets hold only for a sheet written with an empty memo.
    constexpr std::size_t kNewbieAt = kPlacementsAt + 7 * 17 + 180 + 4;
    constexpr std::size_t kFileSelectionAt = kNewbieAt + 1 + 4;

    // Posted actions wait in a queue until DrainActions. Repeated posts of a continuous action
    // collapse into one call with the last value. For example, generators posted as 10, 20 and 30
    // become the single entry (9, 30.0).
    TEST(TfAction, PostedActionsRunOnTheNextTickWithContinuousValuesMerged)
    {
        RecordingAction form;
        auto* cloud = form.Node<TzmDXTransCloud>("Cloud");
        for (double v : { 10.0, 20.0, 30.0 })
            form.PostAction(kActionGenerators, nullptr, v);
        EXPECT_EQ(cloud->zmDXGenerators(), 1) << "nothing runs before the tick";
        form.DrainActions();
        EXPECT_EQ(form.done, (std::vector<std::pair<int, double>> { { 9, 30.0 } }));
        EXPECT_EQ(cloud->zmDXGenerators(), 30);

        form.done.clear();
        // Interleaved posts: generators 10, speed 0.5, generators 12 give two entries. The
        // generators entry keeps its first place in the queue but takes the later value 12.
        form.PostAction(kActionGenerators, nullptr, 10);
        form.PostAction(kActionCloudSpeed, nullptr, 0.5);
        form.PostAction(kActionGenerators, nullptr, 12);
        form.DrainActions();
        EXPECT_EQ(form.done, (std::vector<std::pair<int, double>> { { 9, 12.0 }, { 18, 0.5 } }));

        // A press and its release both arrive.
        form.done.clear();
        form.pauses.clear();
        form.PostAction(kActionMorphPause, nullptr, 1);
        form.PostAction(kActionMorphPause, nullptr, 0);
        form.DrainActions();
        EXPECT_EQ(form.pauses, (std::vector<bool> { true, false }));
    }

    // The load list advances on each of the 12 graphics ticks, while the morph progress is shown
    // only on every sixth tick, which makes 2 showings.
    TEST(TfAction, EveryGraphicsTickDrivesTheLoadListAndEverySixthShowsTheMorph)
    {
        RecordingAction form;
        for (int tick = 0; tick < 12; ++tick)
            form.GrafikFileTimer().DoTimer();
        EXPECT_EQ(form.loadListTicks, 12);
        EXPECT_EQ(form.progressShown, 2);
    }

    TEST(TfAction, APlugInHostTakesTheGraphAndGivesItBack)
    {
        // With a queued dispatcher installed, calls the bridge sends to the GUI wait until
        // RunPending runs them inside await.
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher installed(&gui);
        auto plug = std::make_shared<FakeLink::Shared>();
        TfAction form;
        form.VST().SetLinkFactory([plug] { return std::make_unique<FakeLink>(plug); });
        form.VST().SetzmDXVSTRun(true);
        // Waits up to 5 ms at a time for a pending GUI call and runs it, until the condition holds
        // or 10 s pass. It returns the condition's final state, so a timeout fails the ASSERT.
        const auto await = [&](auto done) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done() && std::chrono::steady_clock::now() < deadline)
                if (gui.WaitForCall(std::chrono::milliseconds(5)))
                    gui.RunPending();
            return done();
        };
        auto* outL = form.Node<TzmDXOut>("OutL");

        // A posted block from the host turns the bridge device on; it then becomes the active
        // device and the output node's DSP.
        PostBridgeCommand(*plug, BridgeBlock(256, 2, 10));
        ASSERT_TRUE(await([&] { return form.VST().GetzmDXDSPOn(); }));
        EXPECT_EQ(outL->zmDXDSP(), &form.VST());
        EXPECT_EQ(&form.ActiveDevice(), &form.VST());
        form.ExecuteAction(kActionStartStop, 1);
        EXPECT_FALSE(form.DirectX().GetzmDXDSPOn()) << "Start leaves the host in charge";

        // Suspending the host turns the bridge off and hands the output back to DirectX.
        BridgeCommandRecord suspend;
        suspend.command = BridgeCommand::Suspend;
        PostBridgeCommand(*plug, suspend);
        ASSERT_TRUE(await([&] { return !form.VST().GetzmDXDSPOn(); }));
        EXPECT_EQ(outL->zmDXDSP(), &form.DirectX()) << "back to the chosen device";
        form.VST().SetzmDXVSTRun(false);
    }

    // Values of 1 flip the bound offline device on and then off again, while 0.2 counts as a
    // release and leaves it off.
    TEST(TfAction, ToggleActionStartsAndStopsTheEngine)
    {
        RecordingAction form;
        TzmDXRenderDevice offline(nullptr);
        form.BindDeviceTo(offline);
        form.ExecuteAction(kActionStartToggle, 1);
        EXPECT_TRUE(offline.GetzmDXDSPOn());
        form.ExecuteAction(kActionStartToggle, 1);
        EXPECT_FALSE(offline.GetzmDXDSPOn());
        form.ExecuteAction(kActionStartToggle, 0.2);
        EXPECT_FALSE(offline.GetzmDXDSPOn()) << "a release does not toggle";
    }

    // Pause is held from 0.5 upward: 0.4 reports false and 0.5 reports true.
    TEST(TfAction, MorphPauseTakesHoldFromOneHalf)
    {
        RecordingAction form;
        form.ExecuteAction(kActionMorphPause, 0.4);
        form.ExecuteAction(kActionMorphPause, 0.5);
        EXPECT_EQ(form.pauses, (std::vector<bool> { false, true }));
    }

    // The previous player of player 1 is player 4. The copy takes file name, start and stop
    // samples, loop, volume and resample rate. The 4000-frame wave keeps samples 100 to 3000
    // inside the file.
    TEST(TfAction, CopyFromPreviousFileOfTheFirstPlayerTakesTheFourth)
    {
        TempFolder folder;
        const std::string wave = (folder.Path() / "ramp.wav").string();
        WriteWave(wave, 1, RampFrames(4000));
        TfAction form;
        auto* file4 = form.Node<TzmDXTransFileIn>("File4");
        file4->SetzmDXFilename(wave);
        file4->SetzmDXStartSampleCount(100);
        file4->SetzmDXStopSampleCount(3000);
        file4->SetzmDXLoop(true);
        form.Node<TzmDXTransVol>("VolFile4")->SetzmDXVolumedB(-6);
        form.Node<TzmDXTransReSample>("ReSampleF4")->SetzmDXReSample(1.5);

        form.CopyFromPreviousFile(1);
        auto* file1 = form.Node<TzmDXTransFileIn>("File1");
        EXPECT_EQ(file1->zmDXFilename(), file4->zmDXFilename());
        EXPECT_EQ(file1->zmDXStartSampleCount(), 100);
        EXPECT_EQ(file1->zmDXStopSampleCount(), 3000);
        EXPECT_TRUE(file1->zmDXLoop());
        // Volume is compared with a tolerance of 0.1 dB, while the resample rate must match
        // exactly.
        EXPECT_NEAR(form.Node<TzmDXTransVol>("VolFile1")->zmDXVolumedB(), -6, 0.1);
        EXPECT_EQ(form.Node<TzmDXTransReSample>("ReSampleF1")->zmDXReSample(), 1.5);
    }

    // Over 20 random rounds, DCO1's frequency must stay within [100, 3000) and DCO3's within
    // [0.01, 0.22). Every mode must stay below kDcoModeCount, and DCO4's control depth must stay
    // untouched.
    TEST(TfAction, RandomOscillatorsStayInTheirRanges)
    {
        TfAction form;
        auto* dco4 = form.Node<TzmDXTransDCO>("DCO4");
        dco4->SetzmDXControlDepth(0.02);
        for (int round = 0; round < 20; ++round) {
            form.ExecuteAction(kActionRandomDco, 1);
            const double f1 = form.Node<TzmDXTransDCO>("DCO1")->zmDXFrequency();
            EXPECT_GE(f1, 100);
            EXPECT_LT(f1, 3000);
            const double f3 = form.Node<TzmDXTransDCO>("DCO3")->zmDXFrequency();
            EXPECT_GE(f3, 0.01);
            EXPECT_LT(f3, 0.22);
            for (const char* name : { "DCO1", "DCO2", "DCO3", "DCO4" }) {
                const int type = static_cast<int>(form.Node<TzmDXTransDCO>(name)->zmDXDCOType());
                EXPECT_LT(type, kDcoModeCount) << name;
            }
            EXPECT_EQ(dco4->zmDXControlDepth(), 0.02) << "the fourth keeps its depth";
        }
    }

    TEST(TfAction, ASheetCarriesTheProgramsDataAndSavesBackByteIdentical)
    {
        TempFolder folder;
        std::string first;
        {
            // The inner scope destroys the writing form before another form loads its sheet.
            TfAction form;
            form.Opt().SetzmLoadMorphLoadListTime(true); // sheets bring their morph time
            form.SetMorphTime(2.5);
            form.SetChannelOffset(3);
            form.Node<TzmDXTrans>("PitchL")->SetzmDXMorphTime(0.7);
            first = SavedSheet(form, folder.Path() / "a.nbx");
        }
        // The before-block must have the fixed size, and the after-block 617 bytes.
        EXPECT_EQ(EventSize(first, kSheetEventBeforeToken), kBeforeBlockSize);
        EXPECT_EQ(EventSize(first, kSheetEventAfterToken), 617);

        TfAction loaded;
        loaded.Opt().SetzmLoadMorphLoadListTime(true);
        ASSERT_TRUE(loaded.LoadSheet((folder.Path() / "a.nbx").string()));
        EXPECT_EQ(loaded.MorphTime(), 2.5);
        EXPECT_EQ(loaded.ChannelOffset(), 3);
        // The morph time set on PitchL before saving is expected back on PitchR after loading.
        EXPECT_EQ(loaded.Node<TzmDXTrans>("PitchR")->zmDXMorphTime(), 0.7);
        EXPECT_FALSE(loaded.Save().zmModified());
        EXPECT_EQ(loaded.Save().zmFileName(), (folder.Path() / "a.nbx").string());
        // A loaded sheet saved again must match the first byte for byte; FirstDifference locates
        // any change.
        const std::string second = SavedSheet(loaded, folder.Path() / "b.nbx");
        EXPECT_TRUE(second == first) << FirstDifference(first, second);

        // Beginner mode travels too (and brings its own short morph time).
        loaded.SetNewbieMode(true);
        SavedSheet(loaded, folder.Path() / "c.nbx");
        loaded.SetNewbieMode(false);
        loaded.SetMorphTime(3);
        // The morph time set to 3 before loading is replaced by the sheet's beginner mode, giving
        // 0.01.
        ASSERT_TRUE(loaded.LoadSheet((folder.Path() / "c.nbx").string()));
        EXPECT_TRUE(loaded.NewbieMode());
        EXPECT_EQ(loaded.MorphTime(), 0.01);
    }

    TEST(TfAction, AFailedLoadLeavesValuesTimerUndoAndTheUsersLoadOptions)
    {
        TempFolder folder;
        RecordingDialogs dialogs;
        std::string sheet;
        {
            TfAction other;
            other.Opt().SetzmLoadChecks(true); // the sheet brings its own load options
            other.Opt().SetzmLoadWindows(false);
            other.Opt().SetzmLoadMidi(true);
            other.Node<TzmDXTransCloud>("Cloud")->SetzmDXGenerators(17);
            sheet = SavedSheet(other, folder.Path() / "whole.nbx");
        }
        const auto truncated = folder.Path() / "cut.nbx";
        // Dropping the last 200 bytes makes the sheet unreadable partway through.
        WriteBytes(truncated, std::string_view(sheet).substr(0, sheet.size() - 200));

        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher installed(&gui);
        TfAction form;
        form.GrafikFileTimer().SetzmDXEnabled(true);
        form.Undo().SetzmEnabled(true);
        const LoadOptions users = form.CurrentLoadOptions();
        // The failed load must show one error naming the file. It must leave the generator count
        // at the fresh form's 1, the timer and undo enabled, the user's load options, and the file
        // name "Untitled".
        EXPECT_FALSE(form.LoadSheet(truncated.string()));
        const std::vector<std::string> errors = dialogs.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cut.nbx"), std::string::npos) << errors[0];
        EXPECT_EQ(form.Node<TzmDXTransCloud>("Cloud")->zmDXGenerators(), 1);
        EXPECT_TRUE(form.GrafikFileTimer().zmDXEnabled());
        EXPECT_TRUE(form.Undo().zmEnabled());
        EXPECT_EQ(form.CurrentLoadOptions(), users);
        EXPECT_EQ(form.Save().zmFileName(), "Untitled");

        // The program goes on: the whole sheet loads afterwards.
        EXPECT_TRUE(form.LoadSheet((folder.Path() / "whole.nbx").string()));
        EXPECT_EQ(form.Node<TzmDXTransCloud>("Cloud")->zmDXGenerators(), 17);
        EXPECT_EQ(form.CurrentLoadOptions(), users);
        form.GrafikFileTimer().SetzmDXThreadRun(false);
    }

    TEST(TfAction, ASheetsOwnLoadOptionsApplyOnlyWhileItLoads)
    {
        TempFolder folder;
        std::string sheet;
        {
            TfAction other;
            sheet = SavedSheet(other, folder.Path() / "plain.nbx");
        }
        // A tool window placed in the sheet, and the selections stored out of their ranges.
        const std::size_t after = EventDataAt(sheet, kSheetEventAfterToken);
        PutInt(sheet, after + kPlacementsAt, 123);
        PutInt(sheet, after + kFileSelectionAt, 99);
        PutInt(sheet, after + kFileSelectionAt + 4, -5);
        PutInt(sheet, after + kFileSelectionAt + 8, 7);
        WriteBytes(folder.Path() / "placed.nbx", sheet);
        // The same sheet with its own options: windows are not to be moved.
        const std::size_t before = EventDataAt(sheet, kSheetEventBeforeToken);
        sheet[before] = 1; // zmLoadChecks
        sheet[before + 3] = 0; // zmLoadWindows
        WriteBytes(folder.Path() / "unplaced.nbx", sheet);

        TfAction form;
        const LoadOptions users = form.CurrentLoadOptions();
        ASSERT_TRUE(users.windows);
        // With checks on and windows off, the patched placement of 123 is not applied and left
        // stays 0. The user's options come back after the load.
        ASSERT_TRUE(form.LoadSheet((folder.Path() / "unplaced.nbx").string()));
        EXPECT_EQ(form.StoredWindowData().placements[0].bounds.left, 0);
        EXPECT_EQ(form.CurrentLoadOptions(), users);

        // Without the sheet's own options, the placement applies. The stored selections 99, -5 and
        // 7 come back as 4, 1 and 4.
        ASSERT_TRUE(form.LoadSheet((folder.Path() / "placed.nbx").string()));
        EXPECT_EQ(form.StoredWindowData().placements[0].bounds.left, 123);
        EXPECT_EQ(form.StoredWindowData().fileSelection, 4);
        EXPECT_EQ(form.StoredWindowData().faderSelection, 1);
        EXPECT_EQ(form.StoredWindowData().oscSelection, 4);
    }

    // A minimal sheet made of banner, identify tag, identification string and end token, with no
    // components.
    std::string SheetOfVersion(std::string_view identify)
    {
        MemoryStream m;
        WriteToken(m, kSheetBanner);
        WriteToken(m, kSheetIdentifyTag);
        WriteString(m, identify);
        WriteToken(m, kSheetEndToken);
        const std::vector<std::uint8_t>& b = m.Bytes();
        return std::string(b.begin(), b.end());
    }

    // Loading this identification sets VolEffektL's volume to 0 and centres the PanFeed and
    // PanFile3 pans, whatever they were before.
    TEST(TfAction, AnOldSheetPlaysDryWithEverySendCentred)
    {
        TempFolder folder;
        WriteBytes(folder.Path() / "old.nbx", SheetOfVersion("Nimbulo-Dovo 2.40 FILE"));
        TfAction form;
        form.Node<TzmDXTransVol>("VolEffektL")->SetzmDXVolumedB(0);
        form.Node<TzmDXTransPanOut>("PanFeed")->SetzmDXPan(0.8);
        form.Node<TzmDXTransPanOut>("PanFile3")->SetzmDXPan(0.3);
        ASSERT_TRUE(form.LoadSheet((folder.Path() / "old.nbx").string()));
        EXPECT_EQ(form.Node<TzmDXTransVol>("VolEffektL")->zmDXVolume(), 0);
        EXPECT_EQ(form.Node<TzmDXTransPanOut>("PanFeed")->zmDXPan(), 0);
        EXPECT_EQ(form.Node<TzmDXTransPanOut>("PanFile3")->zmDXPan(), 0);
    }

    // The refusal shows one error: the title text, then the sheet's identification, then the
    // message text. PanFeed keeps 0.8, so nothing was applied.
    TEST(TfAction, ASheetOfAnUnknownVersionIsRefusedWithItsIdentification)
    {
        TempFolder folder;
        RecordingDialogs dialogs;
        WriteBytes(folder.Path() / "new.nbx", SheetOfVersion("Nimbulo-Dovo 4.00 FILE"));
        TfAction form;
        form.Node<TzmDXTransPanOut>("PanFeed")->SetzmDXPan(0.8);
        EXPECT_FALSE(form.LoadSheet((folder.Path() / "new.nbx").string()));
        const std::vector<std::string> errors = dialogs.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0],
            LangText("nbl_WrongFileVersionTitel")
                + " Nimbulo-Dovo 4.00 FILE: " + LangText("nbl_WrongFileVersion"));
        EXPECT_EQ(form.Node<TzmDXTransPanOut>("PanFeed")->zmDXPan(), 0.8);
    }

    TEST(TfAction, UndoAndRedoAcrossTheRingsWrapRestoreExactValues)
    {
        FakeUndoClock clock;
        TfAction form;
        form.Undo().SetClock(&clock);
        form.Undo().SetzmEnabled(true);
        auto* dco = form.Node<TzmDXTransDCO>("DCO1");
        const auto frequency = [](int step) { return 100.0 + step * 0.37; };
        constexpr int kSteps = 140; // more than the ring holds
        // Each step sets a new frequency, advances the fake clock by 2000 and ticks undo to record
        // a snapshot. Beginner mode is switched on at step 139.
        for (int step = 1; step <= kSteps; ++step) {
            dco->SetzmDXFrequency(frequency(step));
            if (step == kSteps - 1)
                form.SetNewbieMode(true);
            clock.now += 2000;
            form.Undo().Tick();
        }
        // 127 undos from step 140 reach step 13 (140 - 127). That snapshot was taken before
        // beginner mode was switched on, so it is off again.
        for (int back = 1; back <= 127; ++back)
            form.UndoStep();
        EXPECT_EQ(dco->zmDXFrequency(), frequency(kSteps - 127));
        EXPECT_FALSE(form.NewbieMode()) << "the snapshot's beginner mode comes back";
        // The first of these undos reaches step 12 (140 - 128), the oldest snapshot kept, and the
        // second changes nothing.
        form.UndoStep();
        form.UndoStep(); // nothing older is kept
        EXPECT_EQ(dco->zmDXFrequency(), frequency(kSteps - 128));
        // 127 redos from step 12 reach step 139 (12 + 127), where beginner mode was already on.
        for (int forward = 1; forward <= 127; ++forward)
            form.RedoStep();
        EXPECT_EQ(dco->zmDXFrequency(), frequency(kSteps - 1));
        EXPECT_TRUE(form.NewbieMode());
    }

} // namespace
} // namespace nd::test
