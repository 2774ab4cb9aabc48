/*
 * Checks how the bridge names its objects and lays out its shared block. Names are a base name, a
 * kind and an instance number. In the block, the plug-in's status comes first at fixed
 * little-endian offsets, the program's status follows it, and channel samples start at byte 42.
 */
#include "bridge/BridgeBlockLayout.h"
#include "bridge/BridgeNames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nd {
namespace {

    TEST(BridgeNames, eachObjectIsTheBaseNameFollowedByItsKindAndTheInstanceNumber)
    {
        struct Case {
            std::string name;
            const char* expected;
        };
        // Each case pairs a built name with the exact text expected. The announce event has no
        // instance and takes -1 in place of the number.
        const Case cases[] = {
            { BridgeBlockName(kBridgeBaseName, 0), "NimbuloBridgezmFileMap0" },
            { BridgeBlockName(kBridgeBaseName, 15), "NimbuloBridgezmFileMap15" },
            { BridgeCommandEventName(kBridgeBaseName, 3), "NimbuloBridgezmVSTEvent3" },
            { BridgeAnswerEventName(kBridgeBaseName, 12), "NimbuloBridgezmAppEvent12" },
            { BridgeAnnounceEventName(kBridgeBaseName), "NimbuloBridgezmVSTEvent-1" },
            { BridgeBlockName("Other", 7), "OtherzmFileMap7" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.name, c.expected);
    }

    TEST(BridgeBlockLayout, thePlugStatusFieldsSitLittleEndianAtTheirOffsetsAndReadBack)
    {
        PlugStatus status;
        status.Command = 4;
        status.MidiData = PackMidiShortEvent(0x90, 60, 100);
        status.PlugMarker = 1;
        status.Instance = 0x0A0B0C0D;
        status.SampleRate = 48000.0f;
        status.BlockSize = 2048;
        status.SampleFrames = 512;
        status.NumInputs = 2;
        status.NumOutputs = -10;
        std::byte block[64];
        // Filling with 0xEE leaves any byte WritePlugStatus does not touch visible, as byte 36
        // shows.
        std::memset(block, 0xEE, sizeof block);
        WritePlugStatus(block, status);

        auto u8 = [&](std::size_t at) { return std::to_integer<unsigned>(block[at]); };
        EXPECT_EQ(u8(0), 4u);
        EXPECT_EQ((std::vector<unsigned> { u8(1), u8(2), u8(3), u8(4) }),
            (std::vector<unsigned> { 0x90, 0x3C, 0x64, 0x00 }))
            << "MidiData 0x00643C90: note-on, channel 1, note 60, velocity 100";
        // Bytes 5 to 7, between MidiData and PlugMarker, are written as zero, not left as 0xEE.
        EXPECT_EQ(
            (std::vector<unsigned> { u8(5), u8(6), u8(7) }), (std::vector<unsigned> { 0, 0, 0 }));
        // Instance 0x0A0B0C0D is stored at bytes 12 to 15 with the lowest byte first.
        EXPECT_EQ((std::vector<unsigned> { u8(12), u8(13), u8(14), u8(15) }),
            (std::vector<unsigned> { 0x0D, 0x0C, 0x0B, 0x0A }));
        EXPECT_EQ(u8(8), 1u);
        // BlockSize sits at byte 20: 2048 is 0x0800, so byte 20 is 0x00 and byte 21 is 0x08.
        EXPECT_EQ(u8(20) | (u8(21) << 8), 2048u);
        EXPECT_EQ(u8(24) | (u8(25) << 8), 512u);
        EXPECT_EQ(u8(28), 2u);
        // NumOutputs sits at byte 32.
        EXPECT_EQ(u8(32), 0xF6u) << "-10, two's complement";
        EXPECT_EQ(u8(36), 0xEEu) << "the app status is not the plug-in's to write";

        const PlugStatus back = ReadPlugStatus(block);
        EXPECT_EQ(back.Command, status.Command);
        EXPECT_EQ(back.MidiData, 0x00643C90u);
        EXPECT_EQ(back.Instance, status.Instance);
        EXPECT_EQ(back.SampleRate, 48000.0f);
        EXPECT_EQ(back.BlockSize, 2048);
        EXPECT_EQ(back.SampleFrames, 512);
        EXPECT_EQ(back.NumInputs, 2);
        EXPECT_EQ(back.NumOutputs, -10);
    }

    TEST(BridgeBlockLayout, theAppStatusFollowsThePlugStatusAndChannelsStartAt42)
    {
        // The block is zeroed, so only the bytes set below are non-zero.
        std::byte block[64] {};
        BridgeConnectedFlag(block).store(1);
        bridge_layout::Put(block + bridge_layout::kMidiToHost, std::uint32_t { 0x00127FB0 });
        BridgeMidiToHostPendingFlag(block).store(1);
        // The program's status sits at byte 36 (Connected), bytes 37 to 40 (MidiToHost, lowest
        // byte 0xB0 first) and byte 41 (pending flag), which puts the channels at 42.
        EXPECT_EQ(block[36], std::byte { 1 });
        EXPECT_EQ(block[37], std::byte { 0xB0 });
        EXPECT_EQ(block[41], std::byte { 1 });
        const AppStatus app = ReadAppStatus(block);
        EXPECT_EQ(app.Connected, 1);
        EXPECT_EQ(app.MidiToHost, 0x00127FB0u);
        EXPECT_EQ(app.MidiToHostPending, 1);

        EXPECT_EQ(BridgeChannelOffset(0, 512), 42u);
        // 42 + 2 channels * 512 frames * 4 bytes = 4138.
        EXPECT_EQ(BridgeChannelOffset(2, 512), 4138u) << "output 0 of 512 frames, 2 inputs";
        EXPECT_EQ(BridgeChannelOffset(11, 512), 42u + 11 * 2048);
        // The block size is the 42-byte header plus 12 channels of 1024 four-byte samples.
        EXPECT_EQ(BridgeBlockBytes(12, 1024), 42u + 12 * 1024 * 4);
    }

} // namespace
} // namespace nd
