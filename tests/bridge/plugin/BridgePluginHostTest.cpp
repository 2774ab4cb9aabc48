// The three bridge plug-ins as a host sees them through their library entry.
#include "bridge/plugin/Vst2TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd::test {
namespace {

    // One row per plug-in. The name is expected from both the effect name and the product string.
    // The instrument flag decides the synth flag, the category and the MIDI can-dos.
    struct Expected {
        const char* library;
        const char* name;
        int32_t uniqueId;
        int32_t inputs;
        int32_t outputs;
        bool instrument;
    };

    // The IDs are the four characters packed big-endian, written out by hand.
    const Expected kPlugIns[] = {
        { "NimbuloSynth", "nblSynth3D", 0x7A4E5333 /* zNS3 */, 2, 2, true },
        { "NimbuloSynth3D", "nblSynth", 0x7A6D4E53 /* zmNS */, 2, 10, true },
        { "NimbuloFilter3D", "nblFilter3D", 0x7A4E4633 /* zNF3 */, 2, 10, false },
    };

    // The build's plug-in folder plus the library name and ".so".
    std::string LibraryPath(const Expected& plugIn) { return OurPlugInPath(plugIn.library); }

    // Empty fixture: each TEST_P runs once for every row of kPlugIns.
    class BridgePlugIn : public ::testing::TestWithParam<Expected> { };

    TEST_P(BridgePlugIn, reportsItsNamesIdKindAndChannelsToTheHost)
    {
        const Expected& expected = GetParam();
        Vst2TestHost host(LibraryPath(expected));
        ASSERT_NE(host.Effect(), nullptr) << host.Error();
        const vst2::AEffect& effect = *host.Effect();

        EXPECT_EQ(effect.magic, vst2::kEffectMagic);
        // Across the entry and the Open dispatch, the plug-in must ask the host's version exactly
        // once.
        EXPECT_EQ(host.versionQuestions, 1);
        EXPECT_EQ(host.EffectName(), expected.name);
        EXPECT_EQ(host.ProductString(), expected.name);
        EXPECT_EQ(host.VendorString(), "kolu </tarvinex>");
        // The vendor version is the plug-in's return value, not a string.
        EXPECT_EQ(host.Dispatch(vst2::EffectOpcode::GetVendorVersion), 1);
        EXPECT_EQ(effect.uniqueID, expected.uniqueId);
        EXPECT_EQ(effect.numInputs, expected.inputs);
        EXPECT_EQ(effect.numOutputs, expected.outputs);
        EXPECT_EQ(effect.numPrograms, 0);
        EXPECT_EQ(effect.numParams, 0);
        // Only instruments set the synth flag; all three must offer the replacing process.
        EXPECT_EQ((effect.flags & vst2::kFlagIsSynth) != 0, expected.instrument);
        EXPECT_NE(effect.flags & vst2::kFlagCanReplacing, 0);
        EXPECT_EQ(host.Dispatch(vst2::EffectOpcode::GetPlugCategory),
            static_cast<intptr_t>(
                expected.instrument ? vst2::PlugCategory::Synth : vst2::PlugCategory::Effect));
    }

    // Each pass loads the library afresh with one entry name forced, so neither name can borrow
    // state from the other.
    TEST_P(BridgePlugIn, eachEntryPointGivesTheSamePlugIn)
    {
        const Expected& expected = GetParam();
        for (const char* entry : { "VSTPluginMain", "main" }) {
            SCOPED_TRACE(entry);
            Vst2HostOptions options;
            options.entryName = entry;
            Vst2TestHost host(LibraryPath(expected), options);
            ASSERT_NE(host.Effect(), nullptr) << host.Error();
            EXPECT_EQ(host.Effect()->uniqueID, expected.uniqueId);
            EXPECT_EQ(host.EffectName(), expected.name);
        }
    }

    // The library loads and the entry runs, but refuses after asking the version once.
    // LibraryLoaded separates this from a failed dlopen, which would also give a null record.
    TEST_P(BridgePlugIn, aHostThatAnswersVersionZeroGetsNoPlugIn)
    {
        Vst2HostOptions options;
        options.versionAnswer = 0;
        Vst2TestHost host(LibraryPath(GetParam()), options);
        ASSERT_TRUE(host.LibraryLoaded()) << host.Error();
        EXPECT_EQ(host.Effect(), nullptr);
        EXPECT_EQ(host.versionQuestions, 1);
    }

    // Instruments answer 1 to both receiving questions; every plug-in answers 0 to sending MIDI
    // and to bypass.
    TEST_P(BridgePlugIn, onlyInstrumentsAskForMidi)
    {
        const Expected& expected = GetParam();
        Vst2TestHost host(LibraryPath(expected));
        ASSERT_NE(host.Effect(), nullptr) << host.Error();
        const intptr_t instrumentAnswer = expected.instrument ? 1 : 0;
        EXPECT_EQ(host.CanDo("receiveVstEvents"), instrumentAnswer);
        EXPECT_EQ(host.CanDo("receiveVstMidiEvent"), instrumentAnswer);
        EXPECT_EQ(host.CanDo("sendVstMidiEvent"), 0);
        EXPECT_EQ(host.CanDo("bypass"), 0);
    }

    // Labels count from 1: index 0 is "nbl 1". With ten outputs only indices 0 and 1 are stereo,
    // and 2 through 9 are active but not stereo.
    TEST_P(BridgePlugIn, namesEveryOutputAndPairsOnlyTheFirstTwo)
    {
        const Expected& expected = GetParam();
        Vst2TestHost host(LibraryPath(expected));
        ASSERT_NE(host.Effect(), nullptr) << host.Error();
        vst2::VstPinProperties properties;
        for (int32_t index = 0; index < expected.outputs; ++index) {
            SCOPED_TRACE(index);
            ASSERT_TRUE(host.OutputProperties(index, properties));
            EXPECT_EQ(std::string(properties.label), "nbl " + std::to_string(index + 1));
            EXPECT_NE(properties.flags & vst2::kPinIsActive, 0);
            EXPECT_EQ((properties.flags & vst2::kPinIsStereo) != 0, index < 2);
        }
        // The first index past the end and a negative index must both be refused.
        EXPECT_FALSE(host.OutputProperties(expected.outputs, properties));
        EXPECT_FALSE(host.OutputProperties(-1, properties));
    }

    // Inputs hold 0.25 and outputs start at 0.5, so any pass-through or untouched sample shows.
    // Replacing must write zeros everywhere, and adding must leave the 0.5 as it was.
    TEST_P(BridgePlugIn, withoutTheMainProgramBlocksPassAsSilenceOrLeaveTheOutputsAlone)
    {
        const Expected& expected = GetParam();
        Vst2TestHost host(LibraryPath(expected));
        ASSERT_NE(host.Effect(), nullptr) << host.Error();
        host.Start();
        // Start's resume is where the plug-in asks the host for MIDI.
        EXPECT_GE(host.wantMidiRequests, 1) << "resuming asks the host for MIDI";

        // The last block is larger than any block the host announced.
        for (const int32_t frames : { 256, 64, 4096 }) {
            SCOPED_TRACE(frames);
            // Note on, a controller, then note off, taken with 1 although nothing plays.
            EXPECT_EQ(host.SendMidi({ { 0x90, 60, 100 }, { 0xB0, 7, 90 }, { 0x80, 60, 0 } }), 1);
            std::vector<std::vector<float>> inputs(
                expected.inputs, std::vector<float>(frames, 0.25f));
            std::vector<std::vector<float>> outputs(
                expected.outputs, std::vector<float>(frames, 0.5f));
            host.ProcessReplacing(inputs, outputs, frames);
            for (const auto& channel : outputs)
                EXPECT_EQ(channel, std::vector<float>(frames, 0.0f));

            // Refilled so the adding call is judged on its own, not on what replacing left.
            for (auto& channel : outputs)
                channel.assign(frames, 0.5f);
            host.ProcessAdding(inputs, outputs, frames);
            for (const auto& channel : outputs)
                EXPECT_EQ(channel, std::vector<float>(frames, 0.5f));
        }
        host.Stop();
        // The plug-in never hands events back to the host.
        EXPECT_EQ(host.eventListsFromPlugin, 0);
    }

    TEST_P(BridgePlugIn, answersIgnoringAnEmptyOrForeignEventList)
    {
        Vst2TestHost host(LibraryPath(GetParam()));
        ASSERT_NE(host.Effect(), nullptr) << host.Error();
        // A null list must be accepted, not dereferenced.
        EXPECT_EQ(host.Dispatch(vst2::EffectOpcode::ProcessEvents, 0, 0, nullptr), 1);
        vst2::VstEvent sysEx {};
        sysEx.type = vst2::kVstSysExType;
        vst2::VstEvents list {};
        // Two entries: a SysEx event the plug-in must skip, and a null pointer it must not follow.
        list.numEvents = 2;
        list.events[0] = &sysEx;
        list.events[1] = nullptr;
        EXPECT_EQ(host.Dispatch(vst2::EffectOpcode::ProcessEvents, 0, 0, &list), 1);
    }

    // Each instance is named by its library, for example NimbuloFilter3D.
    INSTANTIATE_TEST_SUITE_P(AllThree, BridgePlugIn, ::testing::ValuesIn(kPlugIns),
        [](const auto& info) { return std::string(info.param.library); });

} // namespace
} // namespace nd::test
