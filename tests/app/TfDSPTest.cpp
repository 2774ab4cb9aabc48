// The engine layer of the main form: device binding, output channels, the graphics tick, sheets
// through Open and Save, and the whole graph rendered offline.
#include "app/TfDSP.h"
#include "app/StandardGraph.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/MessageProbe.h"
#include "engine/SheetError.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXUndo.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransPanOut.h"
#include "nodes/TzmDXTransVol.h"
#include "support/SignalMeasures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Records the hooks the form calls.
    class RecordingForm : public TfDSP {
    public:
        // Names of the hooks in the order they were called; MessageSeen adds entries of the form
        // name "@" channel.
        std::vector<std::string> calls;
        // Each component passed to ComponentChanged, in order.
        std::vector<Component*> changed;

    protected:
        void DeviceChanged() override { calls.push_back("DeviceChanged"); }
        void ComponentChanged(Component* c) override { changed.push_back(c); }
        void GraphicsTick() override { calls.push_back("GraphicsTick"); }
        // Formats each message as name@channel, e.g. "M_Timer1@CHANNEL1", the form the graphics
        // tick test compares against.
        void MessageSeen(Component*, const TDXMsgChannel& channel, TDXMsg& msg) override
        {
            calls.push_back(msg.Name.Str() + "@" + channel.Str());
        }
    };

    // Reads the channel of each standard output in the order StandardOutputNames gives, so entry i
    // is the channel of the i-th output.
    std::vector<int> OutputChannels(const TfDSP& form)
    {
        std::vector<int> channels;
        for (const std::string& name : StandardOutputNames())
            channels.push_back(form.Node<TzmDXOut>(name)->zmDXChannel());
        return channels;
    }

    // Each case holds the value passed in, the offset read back and the channel of every output.
    // For example, set 13 reads back as 3, so the first output gets channel 3 and the list wraps
    // from 9 to 0 after seven entries. Set -1 reads back as 9, so a negative value wraps to the
    // top instead of stopping at zero.
    TEST(TfDSP, ChannelOffsetRotatesTheOutputsModuloTen)
    {
        struct Case {
            int set;
            int offset;
            std::vector<int> channels;
        };
        const Case cases[] = {
            { 7, 7, { 7, 8, 9, 0, 1, 2, 3, 4, 5, 6 } },
            { -1, 9, { 9, 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
            { 13, 3, { 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 } },
        };
        RecordingForm form;
        // With no offset set, the outputs carry channels 0 to 9 in order.
        EXPECT_EQ(OutputChannels(form), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
        for (const Case& c : cases) {
            form.SetChannelOffset(c.set);
            EXPECT_EQ(form.ChannelOffset(), c.offset) << c.set;
            EXPECT_EQ(OutputChannels(form), c.channels) << c.set;
        }
        // The offset goes 0, 7, 9, 3, so every case is a real change, and each change adds exactly
        // one recorded hook.
        EXPECT_EQ(form.calls.size(), std::size(cases));
    }

    TEST(TfDSP, ChannelOffsetTakesAnUndoSnapshotOfTheFormAndIgnoresTheSameValue)
    {
        RecordingForm form;
        form.Undo().SetzmEnabled(true);
        form.calls.clear(); // enabling undo resets the level groups
        // Setting the value the form already holds must record no hook and take no undo snapshot.
        form.SetChannelOffset(0);
        EXPECT_TRUE(form.calls.empty());
        EXPECT_EQ(form.Undo().zmUndoAvail(), 0);

        // A real change takes one undo snapshot, reports the form itself as changed and fires
        // DeviceChanged once.
        form.SetChannelOffset(4);
        EXPECT_EQ(form.Undo().zmUndoAvail(), 1);
        EXPECT_EQ(form.changed, std::vector<Component*> { &form });
        EXPECT_EQ(form.calls, std::vector<std::string> { "DeviceChanged" });
    }

    TEST(TfDSP, BindingADeviceMovesTheHubAndEveryDeviceEndOfTheGraph)
    {
        TfDSP form;
        // The device ends of the graph: both inputs, all ten outputs, the null sink and the file
        // output. Every other connecter node of the standard graph must stay unbound.
        const std::vector<std::string> ends = { "InL", "InR", "OutL", "OutR", "Out2", "Out3",
            "Out4", "Out5", "Out6", "Out7", "Out8", "Out9", "Null", "FileOut" };
        // Inputs report their device through TzmDXIn; every other end is read as a
        // TzmDXDSPConnecter.
        auto boundTo = [&](const std::string& name) -> TzmDXDSPCustom* {
            if (auto* in = form.Node<TzmDXIn>(name))
                return in->zmDXDSP();
            return form.Node<TzmDXDSPConnecter>(name)->zmDXDSP();
        };
        // Walks the whole standard graph: each end must name the given device and each remaining
        // connecter must name none.
        auto allBoundTo = [&](TzmDXDSPCustom* device) {
            for (const StandardGraphNode& node : StandardGraph()) {
                const bool end = std::find(ends.begin(), ends.end(), node.name) != ends.end();
                if (end) {
                    EXPECT_EQ(boundTo(node.name), device) << node.name;
                } else if (auto* connecter = form.Node<TzmDXDSPConnecter>(node.name)) {
                    EXPECT_EQ(connecter->zmDXDSP(), nullptr) << node.name << " is no device end";
                }
            }
        };

        // DirectX is active after construction, and ASIO starts linked to no messager.
        EXPECT_EQ(&form.ActiveDevice(), &form.DirectX());
        allBoundTo(&form.DirectX());
        EXPECT_EQ(form.ASIO().zmDXMessagerLink().Messager(), nullptr);

        // Selecting ASIO moves both the graph ends and the GrafikMessager link, leaving DirectX
        // unlinked.
        form.BindDevice(true);
        EXPECT_EQ(&form.ActiveDevice(), &form.ASIO());
        allBoundTo(&form.ASIO());
        EXPECT_EQ(form.ASIO().zmDXMessagerLink().Messager(), &form.GrafikMessager());
        EXPECT_EQ(form.DirectX().zmDXMessagerLink().Messager(), nullptr);

        {
            // The render device lives only inside this block, so leaving it shows how the form
            // treats a destroyed device.
            TzmDXRenderDevice offline(nullptr);
            form.BindDeviceTo(offline);
            EXPECT_EQ(&form.ActiveDevice(), &offline);
            allBoundTo(&offline);
        }
        // After the destruction ActiveDevice falls back to DirectX, but the ends stay unbound
        // until BindDevice is called again.
        EXPECT_EQ(&form.ActiveDevice(), &form.DirectX()) << "a destroyed device is forgotten";
        allBoundTo(nullptr);

        // Binding DirectX again restores both the ends and its messager link.
        form.BindDevice(false);
        allBoundTo(&form.DirectX());
        EXPECT_EQ(form.DirectX().zmDXMessagerLink().Messager(), &form.GrafikMessager());
        EXPECT_EQ(form.ASIO().zmDXMessagerLink().Messager(), nullptr);
    }

    TEST(TfDSP, FormComponentsStartWithTheirSettings)
    {
        TfDSP form;
        EXPECT_EQ(form.Undo().zmUndoSteps(), 129);
        EXPECT_EQ(form.Undo().zmUndoInterval(), 1000u);
        EXPECT_FALSE(form.Undo().zmEnabled());
        EXPECT_EQ(form.Open().zmResourceType(), "NBX");
        EXPECT_EQ(form.Save().zmFileName(), "Untitled");
        // Save, Open and Undo are all read through their TzmWStreamList base, so one loop checks
        // that the three carry the same identity strings.
        for (const TzmWStreamList* list : { static_cast<TzmWStreamList*>(&form.Save()),
                 static_cast<TzmWStreamList*>(&form.Open()),
                 static_cast<TzmWStreamList*>(&form.Undo()) }) {
            EXPECT_EQ(list->zmStreamIdentify(), "Nimbulo-Dovo 3.12 FILE") << list->Name();
            EXPECT_EQ(list->zmEventIdentify(), "Nimbulo-Dovo 3.12 EVENT") << list->Name();
            EXPECT_EQ(list->zmStreamName(), "Nimbulo-Sheet") << list->Name();
        }
        // The graphics timer starts disabled, with interval 50, and reports to GrafikMessager.
        EXPECT_EQ(form.GrafikFileTimer().zmDXInterval(), 50u);
        EXPECT_FALSE(form.GrafikFileTimer().zmDXEnabled());
        EXPECT_EQ(form.GrafikFileTimer().zmDXMessagerLink().Messager(), &form.GrafikMessager());
        EXPECT_EQ(form.ASIO().zmDXWantInputChannels(), 2);
        EXPECT_EQ(form.ASIO().zmDXWantOutputChannels(), 10);
        EXPECT_EQ(form.DirectX().zmDXSampleRate(), 22050);
    }

    TEST(TfDSP, GraphicsTickFollowsTheHeartbeatOnVolMessager)
    {
        RecordingForm form;
        // The probe listens on VolMessager, so it hears only what is broadcast there.
        MessageProbe player(&form, "Probe", &form.VolMessager());
        // Fires one tick by hand instead of waiting on the timer.
        form.GrafikFileTimer().DoTimer();
        EXPECT_EQ(player.received, std::vector<std::string> { "M_Timer1" });
        // VolMessager's broadcast, then the hook, then the timer's own two on GrafikMessager.
        EXPECT_EQ(form.calls,
            (std::vector<std::string> {
                "M_Timer1@CHANNEL1", "GraphicsTick", "M_Timer1@CHANNEL1", "M_Timer2@CHANNEL1" }));
    }

    TEST(TfDSP, ResetOutputMetersClearsTheHoldOfEveryOutputMeter)
    {
        TfDSP form;
        for (const std::string& name : StandardOutputMeterNames())
            form.Node<TzmDXAnalysePeak>(name)->SetzmDXHoldLevel(1000);
        // PeakF1 is not among the output meters; its hold must survive the reset and shows that
        // only output meters are cleared.
        form.Node<TzmDXAnalysePeak>("PeakF1")->SetzmDXHoldLevel(1000);
        form.ResetOutputMeters();
        for (const std::string& name : StandardOutputMeterNames())
            EXPECT_EQ(form.Node<TzmDXAnalysePeak>(name)->zmDXHoldLevel(), 0) << name;
        EXPECT_EQ(form.Node<TzmDXAnalysePeak>("PeakF1")->zmDXHoldLevel(), 1000);
    }

    // A few values from different places of the sheet.
    struct SheetValues {
        // Volume in dB of VolOutL and VolFile3, pan of PanFile2, frequency of DCO3 and the Cloud
        // generator count, kept as double so the five share one type.
        double volOutL, volFile3, pan2, dco3, cloudGenerators;

        static SheetValues Read(const TfDSP& form)
        {
            // Each lookup needs a node of that name and type in the form.
            return { form.Node<TzmDXTransVol>("VolOutL")->zmDXVolumedB(),
                form.Node<TzmDXTransVol>("VolFile3")->zmDXVolumedB(),
                form.Node<TzmDXTransPanOut>("PanFile2")->zmDXPan(),
                form.Node<TzmDXTransDCO>("DCO3")->zmDXFrequency(),
                static_cast<double>(form.Node<TzmDXTransCloud>("Cloud")->zmDXGenerators()) };
        }
        void Write(TfDSP& form) const
        {
            form.Node<TzmDXTransVol>("VolOutL")->SetzmDXVolumedB(volOutL);
            form.Node<TzmDXTransVol>("VolFile3")->SetzmDXVolumedB(volFile3);
            form.Node<TzmDXTransPanOut>("PanFile2")->SetzmDXPan(pan2);
            form.Node<TzmDXTransDCO>("DCO3")->SetzmDXFrequency(dco3);
            // The count goes back to int, so 3.0 is written as 3.
            form.Node<TzmDXTransCloud>("Cloud")->SetzmDXGenerators(
                static_cast<int>(cloudGenerators));
        }
    };

    TEST(TfDSP, SheetSavedLoadedAndSavedAgainIsByteIdentical)
    {
        TempFolder folder;
        const auto first = folder.Path() / "first.nbx";
        const auto second = folder.Path() / "second.nbx";
        TfDSP form;
        // These differ in every field from the values written after the save, so a load that
        // restored nothing would fail the checks below.
        const SheetValues saved { -6.0, -12.0, 0.25, 220.0, 3 };
        saved.Write(form);
        ASSERT_TRUE(form.SaveSheetFile(first.string()));
        SheetValues { -20.0, -3.0, 0.75, 880.0, 5 }.Write(form);

        ASSERT_TRUE(form.LoadSheetFile(first.string()));
        // Volume is compared within 0.01 dB; pan, frequency and generator count must come back
        // exactly.
        EXPECT_NEAR(SheetValues::Read(form).volOutL, saved.volOutL, 0.01);
        EXPECT_EQ(SheetValues::Read(form).pan2, saved.pan2);
        EXPECT_EQ(SheetValues::Read(form).dco3, saved.dco3);
        EXPECT_EQ(SheetValues::Read(form).cloudGenerators, saved.cloudGenerators);
        ASSERT_TRUE(form.SaveSheetFile(second.string()));
        // Saving what was loaded must give the same bytes, which covers every value of the sheet
        // and not just the five read here.
        EXPECT_TRUE(ReadBytes(first) == ReadBytes(second)) << "the sheets differ";
    }

    TEST(TfDSP, TruncatedSheetThrowsAndLeavesEveryValueAsItWas)
    {
        TempFolder folder;
        const auto good = folder.Path() / "good.nbx";
        const auto cut = folder.Path() / "cut.nbx";
        const auto before = folder.Path() / "before.nbx";
        const auto after = folder.Path() / "after.nbx";
        TfDSP form;
        SheetValues { -6.0, -12.0, 0.25, 220.0, 3 }.Write(form);
        ASSERT_TRUE(form.SaveSheetFile(good.string()));
        const std::string bytes = ReadBytes(good);
        // Keeps the first two thirds of a valid sheet; a 900-byte file would be cut to 600 bytes.
        WriteBytes(cut, std::string_view(bytes).substr(0, bytes.size() * 2 / 3));

        const SheetValues present { -20.0, -3.0, 0.75, 880.0, 5 };
        present.Write(form);
        // Snapshot before both failing loads, compared with the save at the end.
        ASSERT_TRUE(form.SaveSheetFile(before.string()));
        // A cut sheet throws SheetError, and the values written just before stay in place.
        EXPECT_THROW(form.LoadSheetFile(cut.string()), SheetError);
        EXPECT_EQ(SheetValues::Read(form).dco3, present.dco3);
        EXPECT_EQ(SheetValues::Read(form).pan2, present.pan2);
        // Data that is no sheet at all is refused, not failed.
        WriteBytes(cut, "not a sheet");
        EXPECT_FALSE(form.LoadSheetFile(cut.string()));
        ASSERT_TRUE(form.SaveSheetFile(after.string()));
        // Equal bytes show that neither the throwing load nor the refused one changed any value of
        // the sheet.
        EXPECT_TRUE(ReadBytes(before) == ReadBytes(after)) << "a value of the sheet changed";
    }

    TEST(TfDSP, LiveInputThroughTheDryBusReachesBothMainOutputs)
    {
        constexpr int kRate = 22050;
        constexpr double kToneHz = 441.0;
        TfDSP form;
        TzmDXRenderDevice offline(nullptr);
        offline.SetzmDXSampleRate(kRate);
        // Renders in blocks of 256 frames over ten output channels.
        offline.SetzmDXSampleCountDSP(256);
        offline.SetzmDXOutputChannels(10);
        form.BindDeviceTo(offline);
        // Half a second: 11025 frames at 22050 Hz.
        const std::size_t frames = kRate / 2;
        // At 441 Hz and 22050 Hz one cycle is exactly 50 samples, so 11025 frames hold 220.5
        // cycles at amplitude 8000.
        const std::vector<std::int32_t> sine = Sine(kToneHz, kRate, frames, 8000.0);
        std::vector<std::int32_t> capture;
        // Each sample goes in twice, giving a two-channel capture with left and right identical.
        for (std::int32_t s : sine)
            capture.insert(capture.end(), { s, s });
        offline.SetCapture(capture, 2);

        // Volumes start silent; open the input, the dry bus and the master, pan to the dry bus.
        for (const char* name :
            { "VolInL", "VolInR", "VolThruL", "VolThruR", "VolOutL", "VolOutR" })
            form.Node<TzmDXTransVol>(name)->SetzmDXVolumedB(0.0);
        for (const char* name : { "PanInL", "PanInR" })
            form.Node<TzmDXTransPanOut>(name)->SetzmDXPan(0.5);
        // The whole run must return 0; the DSP is switched off before the outputs are read.
        ASSERT_EQ(offline.Render(static_cast<std::int64_t>(frames)), 0);
        offline.SetzmDXDSPOn(false);

        double tone[2] = {};
        for (int channel : { 0, 1 }) {
            SCOPED_TRACE(channel);
            const std::vector<std::int32_t> out = offline.OutputChannel(channel);
            // Only the second half is measured, leaving out the graph's start; of 11025 samples
            // that is the last 5513.
            const std::vector<std::int32_t> tail(out.begin() + out.size() / 2, out.end());
            tone[channel] = ToneAmplitude(tail, kToneHz, kRate);
            // More than 2000 of the 8000 input amplitude must reach each side, and no sample may
            // reach full scale.
            EXPECT_GT(tone[channel], 2000.0);
            EXPECT_LT(PeakMagnitude(tail), 32767) << "no clipping";
        }
        // Left and right amplitudes must agree within 1 dB.
        EXPECT_NEAR(RatioDb(tone[0], tone[1]), 0.0, 1.0) << "both sides alike";
    }

} // namespace
} // namespace nd::test
