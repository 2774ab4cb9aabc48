// The main window as a performer meets it: on a real window system (xvfb-run) and a JACK server
// (scripts/with_jack.sh), with the program's event loop driving the graphics ticks. Start plays
// the start sheet on JACK, a level slider dragged with the mouse moves its node and what comes
// out, the node's own change moves the slider back, closing keeps the sound as the start sheet,
// and the next start reads it and its options and sounds the same. Before all that, the start
// binds the device the options chose.
#include "app/EventLoopDispatcher.h"
#include "app/OptionsStore.h"
#include "app/PropertyAssignment.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/TfMain.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXDSPCustom.h"
#include "engine/TzmDXTimer.h"
#include "nodes/TzmDXTransVol.h"
#include "support/JackLevelProbe.h"
#include "support/RecordingDialogs.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFolders.h"
#include "visual/TzmDXTrackBarCombo.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace nd::test {
namespace {

    using namespace std::chrono_literals;

    constexpr const char* kProgramOutL = "^NimbuloDovo[^:]*:out_1$";
    // The oscillator alone on the dry bus, steady at -12 dB onto OutL and OutR.
    constexpr const char* kSteadyTone[] = { "VolDCO1.zmDXVolumedB=-12", "VolDCO.zmDXVolumedB=0",
        "PanDCO.zmDXPan=0.5", "VolThruL.zmDXVolumedB=0", "VolThruR.zmDXVolumedB=0",
        "VolOutL.zmDXVolumedB=0", "VolOutR.zmDXVolumedB=0" };
    // A level moves over the morph time; the measure starts after it.
    constexpr auto kGlide = 500ms;
    constexpr auto kMeasure = 600ms;
    constexpr double kLevelToleranceDb = 1.5;

    // Runs the event loop until the condition holds; false when the time ran out.
    bool Await(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    // The level on the program's left JACK output once the last change has glided in.
    double OutLevel(JackLevelProbe& listener)
    {
        QTest::qWait(static_cast<int>(kGlide.count()));
        return listener.LevelDb(kMeasure);
    }

    // The window program's start: its options read as the program reads them, the window shown
    // and exposed, then Start pressed; the program's JACK output is connected to the listener.
    std::unique_ptr<TfMain> StartAndPlay(JackLevelProbe& listener)
    {
        auto form = std::make_unique<TfMain>();
        OptionsStore().Read(form->Opt(), stderr);
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form->Window()));
        QTest::mouseClick(form->Widgets().Button("aStart"), Qt::LeftButton);
        EXPECT_TRUE(form->ActiveDevice().GetzmDXDSPOn()) << "Start runs the JACK device";
        EXPECT_TRUE(Await([&] { return listener.Connect(kProgramOutL); }))
            << "the program's JACK ports appear";
        return form;
    }

    void DragThumb(TzmDXTrackBarCombo& slider, int pixelsDown)
    {
        const TrackBarGeometry g = slider.Geometry();
        const TrackRect thumb = g.Thumb(slider.zmDXPosition());
        const QPoint from((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        const QPoint to = from + QPoint(0, pixelsDown);
        QTest::mousePress(&slider, Qt::LeftButton, {}, from);
        QTest::mouseMove(&slider, to);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, to);
    }

    // Binding plays nothing yet, so this needs neither a window system nor a sound server.
    TEST(MainWindowStart, theWindowPlaysOnTheDeviceTheOptionsKept)
    {
        ScopedDataFolders folders;
        QueuedGuiDispatcher gui;
        const ScopedGuiDispatcher installed(&gui);
        for (const bool jackChosen : { true, false }) {
            TfMain form;
            form.Opt().SetzmStartCount(3);
            form.Opt().SetzmASIO(jackChosen);
            form.VST().SetLinkFactory(nullptr); // plug-ins of other tests must not find it
            form.Show();
            const TzmDXDSPCustom& expected = jackChosen
                ? static_cast<const TzmDXDSPCustom&>(form.ASIO())
                : static_cast<const TzmDXDSPCustom&>(form.DirectX());
            EXPECT_EQ(&form.ActiveDevice(), &expected) << "JACK chosen: " << jackChosen;
            form.GrafikFileTimer().SetzmDXThreadRun(false);
        }
    }

    TEST(MainWindowOnJack, playsFollowsTheSliderBothWaysAndTheNextStartSoundsTheSame)
    {
        JackLevelProbe listener("nd-window-listener");
        if (!listener.IsOpen())
            GTEST_SKIP() << "no JACK server answers; run the tests under scripts/with_jack.sh";

        ScopedDataFolders folders;
        TempFolder config;
        const ScopedEnvironment options("XDG_CONFIG_HOME", config.Path().c_str());
        RecordingDialogs dialogs;
        dialogs.answer = kAnswerNo; // the changed sound is not saved as a sheet of its own
        EventLoopDispatcher dispatcher;
        const ScopedGuiDispatcher useDispatcher(&dispatcher);
        {
            // A start sheet with a steady tone, and options that play on JACK.
            TfMain first;
            for (const char* assignment : kSteadyTone)
                ApplyPropertyAssignment(first, assignment);
            ASSERT_TRUE(first.SaveStartSheet());
            first.Opt().SetzmStartCount(1);
            first.Opt().SetzmFirstStart(false); // set up before: Start opens no device dialog
            first.Opt().SetzmASIO(true);
            OptionsStore().Write(first.Opt());
        }

        std::unique_ptr<TfMain> form = StartAndPlay(listener);
        auto* slider = form->Window().findChild<TzmDXTrackBarCombo*>("tbOutL");
        auto* node = form->Node<TzmDXTransVol>("VolOutL");
        ASSERT_TRUE(slider && node);
        ASSERT_TRUE(Await([&] { return slider->zmDXValuedB() == 0; }))
            << "the slider shows the start sheet's level, not " << slider->zmDXValuedB();
        const double full = OutLevel(listener);
        ASSERT_GT(full, -30.0) << "the start sheet's tone comes out of the JACK port";

        DragThumb(*slider, 20);
        const double dragged = node->zmDXVolumedB();
        ASSERT_LT(dragged, -3) << "dragged down: quieter";
        EXPECT_NEAR(slider->zmDXValuedB(), dragged, 0.5) << "the slider shows what its node took";
        EXPECT_NEAR(OutLevel(listener), full + dragged, kLevelToleranceDb);

        // The node's own change reaches the slider on the graphics ticks of the event loop.
        constexpr int kKept = -9;
        node->SetzmDXVolumedB(kKept);
        EXPECT_TRUE(Await([&] { return slider->zmDXValuedB() == kKept; }))
            << "the slider stayed at " << slider->zmDXValuedB();
        EXPECT_NEAR(OutLevel(listener), full + kKept, kLevelToleranceDb);

        // Closing asks about the changed sound, stops the device and keeps the start sheet.
        EXPECT_TRUE(form->Window().close());
        EXPECT_TRUE(std::any_of(dialogs.calls.begin(), dialogs.calls.end(),
            [](const RecordingDialogs::Call& call) { return call.question; }))
            << "the changed sheet was asked about";
        EXPECT_TRUE(dialogs.Errors().empty()) << dialogs.Errors().front();
        EXPECT_FALSE(form->ActiveDevice().GetzmDXDSPOn());
        EXPECT_LT(listener.LevelDb(kMeasure), -100) << "nothing plays after closing";
        OptionsStore().Write(form->Opt()); // as the program does once its window closed
        form.reset();

        form = StartAndPlay(listener);
        slider = form->Window().findChild<TzmDXTrackBarCombo*>("tbOutL");
        ASSERT_TRUE(slider);
        EXPECT_TRUE(Await([&] { return slider->zmDXValuedB() == kKept; }))
            << "the next start shows " << slider->zmDXValuedB();
        EXPECT_NEAR(OutLevel(listener), full + kKept, kLevelToleranceDb)
            << "the next start sounds as the last one ended";
        EXPECT_TRUE(form->Window().close());
    }

} // namespace
} // namespace nd::test
