/*
 * Runs the plug-in side and the main-program side of the bridge against each other over the names
 * the fixture provides. HostChannels stands in for a host's buffers: it stamps each input sample
 * with its block, channel and place, and checks each output against DoubledSample. The tests cover
 * many blocks across a forked process, MIDI both ways, a plug-in with no main program, the state
 * after a timeout, forged headers written straight into the block, and a capacity that grows ahead
 * of time through SetBlockSize.
 */
#include "BridgeTestFixture.h"

#include "bridge/BridgePlugSide.h"

#include <array>
#include <cmath>

namespace nd {
namespace {

    using namespace std::chrono_literals;

    using BridgeExchange = BridgeTest;

    // Channels of one host block, filled so that every sample tells its block, channel and
    // place (exact in float for the sizes used here).
    struct HostChannels {
        // Outputs start at -7 so an output left untouched is easy to tell from a processed or
        // silenced one. The pointer arrays are the form ProcessBlock takes.
        HostChannels(int inputs, int outputs, int frames)
            : in(static_cast<std::size_t>(inputs),
                std::vector<float>(static_cast<std::size_t>(frames)))
            , out(static_cast<std::size_t>(outputs),
                  std::vector<float>(static_cast<std::size_t>(frames), -7.0f))
        {
            for (auto& channel : in)
                inPointers.push_back(channel.data());
            for (auto& channel : out)
                outPointers.push_back(channel.data());
        }
        // For example, block 3, channel 1, sample 5 holds 310005.
        void Mark(int block)
        {
            for (std::size_t c = 0; c < in.size(); ++c)
                for (std::size_t i = 0; i < in[c].size(); ++i)
                    in[c][i] = static_cast<float>(
                        block * 100000 + static_cast<int>(c) * 10000 + static_cast<int>(i));
        }
        // Output samples that are not the doubled input of this block.
        int Wrong() const
        {
            int wrong = 0;
            for (std::size_t j = 0; j < out.size(); ++j)
                for (std::size_t i = 0; i < out[j].size(); ++i)
                    wrong += out[j][i] != DoubledSample(in[j % in.size()][i], static_cast<int>(j));
            return wrong;
        }
        bool Silent() const
        {
            for (const auto& channel : out)
                for (float sample : channel)
                    if (sample != 0.0f)
                        return false;
            return true;
        }

        std::vector<std::vector<float>> in;
        std::vector<std::vector<float>> out;
        std::vector<const float*> inPointers;
        std::vector<float*> outPointers;
    };

    // The child claims the instance and serves until the plug-in closes. It exits with 0 only if
    // its handler saw exactly kBlocks blocks, 2 if the count differs, and 3 on any other event.
    // The parent cycles the frame sizes, so the capacity must grow to the largest.
    TEST_F(BridgeExchange, manyBlocksOfChangingSizesCrossBetweenTwoProcessesWithNothingLost)
    {
        constexpr int kBlocks = 300;
        // The sizes include 0 and 1, and 8192 equals the child's frame limit.
        const std::array<int, 9> frameSizes = { 512, 64, 1, 1024, 4096, 333, 8192, 0, 256 };
        ChildProcess server(::fork());
        if (server.IsChild()) {
            ::alarm(30);
            BridgeAppSide app(base_, { 8192, 2, 3 });
            // Claim returns a negative value until the plug-in has announced itself, so the child
            // waits for the announcement and tries again.
            while (app.Claim() < 0)
                app.WaitAnnounce(100ms);
            DoublingHandler handler;
            for (;;) {
                const BridgeAppEvent event = app.Serve(5s, handler);
                if (event == BridgeAppEvent::Closed)
                    ::_exit(handler.blocks == kBlocks ? 0 : 2);
                if (event != BridgeAppEvent::Process)
                    ::_exit(3);
            }
        }

        BridgePlugOptions options;
        options.answerTimeout = 5s; // a loaded machine must not turn into a lost block
        BridgePlugSide plug(base_, 2, 3, options);
        ASSERT_TRUE(plug.IsOpen());
        // Eventually polls until the plug-in side sees the claimed main program.
        ASSERT_TRUE(Eventually([&] { return plug.IsConnected(); }));
        int wrongBlocks = 0;
        for (int b = 0; b < kBlocks; ++b) {
            const int frames = frameSizes[static_cast<std::size_t>(b) % frameSizes.size()];
            HostChannels host(2, 3, frames);
            host.Mark(b);
            const auto outcome = plug.ProcessBlock(
                host.inPointers.data(), host.outPointers.data(), frames, 44100.0f);
            ASSERT_EQ(outcome.result, BridgeBlockResult::Answered) << "block " << b;
            wrongBlocks += host.Wrong() != 0;
        }
        EXPECT_EQ(wrongBlocks, 0);
        EXPECT_EQ(plug.CapacityFrames(), 8192) << "grew for the largest block";
        plug.Close();
        // Join returns the child's exit status.
        EXPECT_EQ(server.Join(), 0) << "the main program saw every block, then the close";
    }

    TEST_F(BridgeExchange, midiTravelsBothWaysAndQueuedMessagesReachTheHostOnePerBlockInOrder)
    {
        BridgePlugSide plug(base_, 1, 1);
        BridgeAppSide app(base_, { 1024, 1, 1 });
        // The plug-in exists before the claim, so the claim gets instance 0.
        ASSERT_EQ(app.Claim(), 0);
        DoublingHandler handler;
        std::thread server([&] {
            // Serve handles one command per call; the thread ends when the plug-in closes.
            while (app.Serve(5s, handler) != BridgeAppEvent::Closed) { }
        });

        EXPECT_TRUE(plug.Midi(0x90, 60, 100));
        EXPECT_TRUE(plug.Midi(0xB0, 7, 127));
        // 200 is not a valid data byte, so this message is answered but never reaches the handler.
        EXPECT_TRUE(plug.Midi(0x90, 200, 1)) << "answered, though not passed on";
        const std::vector<std::uint32_t> toHost = { 0x00403C80, 0x00127FB0, 0x000005C1 };
        for (std::uint32_t message : toHost)
            ASSERT_TRUE(app.QueueMidiToHost(message));
        std::vector<std::uint32_t> reachedHost;
        std::vector<int> blocksWithMidi;
        for (int b = 0; b < 6; ++b) {
            HostChannels host(1, 1, 16);
            const auto outcome
                = plug.ProcessBlock(host.inPointers.data(), host.outPointers.data(), 16, 48000);
            ASSERT_EQ(outcome.result, BridgeBlockResult::Answered);
            // Of the six blocks, only blocks 1 to 3 carry a message to the host, one each, in
            // queue order.
            if (outcome.midiToHost) {
                reachedHost.push_back(*outcome.midiToHost);
                blocksWithMidi.push_back(b);
            }
        }
        plug.Close();
        server.join();
        // Midi(0x90, 60, 100) packs as 0x00643C90, since 60 is 0x3C and 100 is 0x64.
        EXPECT_EQ(handler.midi, (std::vector<std::uint32_t> { 0x00643C90, 0x007F07B0 }));
        EXPECT_EQ(reachedHost, toHost);
        EXPECT_EQ(blocksWithMidi, (std::vector<int> { 1, 2, 3 })) << "each rides the next block";
    }

    // With no main program, a block returns NotConnected. Outputs in replace mode are zeroed, and
    // outputs in add mode keep their -7. Midi fails, and the command event for instance 0 stays
    // unsignalled.
    TEST_F(BridgeExchange, withoutAMainProgramThePlugInExchangesNothingAndWaitsForNothing)
    {
        BridgePlugSide plug(base_, 1, 2);
        HostChannels host(1, 2, 32);
        auto outcome
            = plug.ProcessBlock(host.inPointers.data(), host.outPointers.data(), 32, 48000);
        EXPECT_EQ(outcome.result, BridgeBlockResult::NotConnected);
        EXPECT_TRUE(host.Silent()) << "replaced outputs are silenced";

        HostChannels added(1, 2, 32);
        outcome = plug.ProcessBlock(
            added.inPointers.data(), added.outPointers.data(), 32, 48000, BridgeOutputMode::Add);
        EXPECT_EQ(outcome.result, BridgeBlockResult::NotConnected);
        EXPECT_EQ(added.out[1][31], -7.0f) << "added outputs are left as they are";
        EXPECT_FALSE(plug.Midi(0x90, 60, 100));
        EXPECT_FALSE(NamedEvent::Open(BridgeCommandEventName(base_, 0)).Wait(0ms))
            << "nothing was posted";
    }

    // A 20 ms timeout with a main program that has claimed but does not serve yet. The first block
    // times out and is silenced. While that answer is missing, later blocks post nothing, return
    // AnswerOutstanding, are silenced, and refuse MIDI.
    TEST_F(BridgeExchange, afterOneTimeOutThePlugInPostsNothingMoreUntilTheLateAnswerArrives)
    {
        BridgePlugOptions options;
        options.answerTimeout = 20ms;
        BridgePlugSide plug(base_, 1, 1, options);
        BridgeAppSide app(base_, { 1024, 1, 1 });
        ASSERT_EQ(app.Claim(), 0);

        HostChannels first(1, 1, 64);
        first.Mark(1);
        EXPECT_EQ(
            plug.ProcessBlock(first.inPointers.data(), first.outPointers.data(), 64, 48000).result,
            BridgeBlockResult::TimedOut);
        EXPECT_TRUE(first.Silent());
        for (int b = 2; b < 5; ++b) {
            HostChannels later(1, 1, 128);
            later.Mark(b);
            EXPECT_EQ(
                plug.ProcessBlock(later.inPointers.data(), later.outPointers.data(), 128, 48000)
                    .result,
                BridgeBlockResult::AnswerOutstanding);
            EXPECT_TRUE(later.Silent());
            EXPECT_FALSE(plug.Midi(0x90, 60, 1)) << "no MIDI either while an answer is missing";
        }

        // The main program wakes up late: it sees the first block, untouched, and only it.
        ASSERT_EQ(app.WaitCommand(0ms), BridgeAppEvent::Process);
        EXPECT_EQ(app.Block().sampleFrames, 64);
        // The late reader sees block 1's own input: 1 × 100000 + 0 + 63 = 100063.
        EXPECT_EQ(app.InputChannel(0)[63], 100063.0f);
        std::fill_n(app.OutputChannel(0), 64, 0.25f);
        app.Answer();
        // No second command is pending, which shows the three later blocks were never posted.
        EXPECT_EQ(app.WaitCommand(0ms), BridgeAppEvent::TimedOut);

        // From now on the two sides are in step again: the next block gets its own answer.
        std::thread server([&] {
            DoublingHandler handler;
            // This Serve call handles one command, block 5, and returns.
            app.Serve(5s, handler);
        });
        HostChannels next(1, 1, 32);
        next.Mark(5);
        EXPECT_EQ(
            plug.ProcessBlock(next.inPointers.data(), next.outPointers.data(), 32, 48000).result,
            BridgeBlockResult::Answered);
        server.join();
        // The late 0.25 answer written for the first block must not show up as block 5's output.
        EXPECT_EQ(next.Wrong(), 0) << "not the late answer to the first block";
    }

    // The test plays a plug-in that writes headers of its own choosing, each spoiled in one way.
    // The main program must reject each one yet still signal the answer.
    TEST_F(BridgeExchange, aHostileBlockIsAnsweredWithSilenceAndTheMainProgramServesOn)
    {
        // A plug-in of our own making that writes what it likes.
        constexpr int kCapacity = 64;
        SharedMemoryBlock block
            = SharedMemoryBlock::Create(BridgeBlockName(base_, 0), BridgeBlockBytes(3, kCapacity));
        NamedEvent command = NamedEvent::Create(BridgeCommandEventName(base_, 0));
        NamedEvent answer = NamedEvent::Create(BridgeAnswerEventName(base_, 0));
        ASSERT_TRUE(block.IsOpen() && command.IsOpen() && answer.IsOpen());
        PlugStatus honest;
        honest.Command = 1;
        honest.PlugMarker = 1;
        honest.SampleRate = 48000;
        honest.BlockSize = kCapacity;
        honest.SampleFrames = kCapacity;
        honest.NumInputs = 1;
        honest.NumOutputs = 2;
        // The honest header is in place before the main-program side claims the slot.
        WritePlugStatus(block.Data(), honest);
        BridgeAppSide app(base_, { 4096, 2, 2 });
        ASSERT_EQ(app.Claim(), 0);

        struct Case {
            const char* what;
            void (*spoil)(PlugStatus&);
        };
        const Case cases[] = {
            { "huge frames", [](PlugStatus& s) { s.SampleFrames = s.BlockSize = 0x7FFFFFFF; } },
            { "huge inputs", [](PlugStatus& s) { s.NumInputs = 0x40000000; } },
            { "negative outputs", [](PlugStatus& s) { s.NumOutputs = -3; } },
            { "frames beyond the real size",
                [](PlugStatus& s) { s.SampleFrames = s.BlockSize = 4096; } },
            { "outputs beyond the limit", [](PlugStatus& s) { s.NumOutputs = 50; } },
            { "rate NaN", [](PlugStatus& s) { s.SampleRate = std::nanf(""); } },
            { "MIDI with bits above the message",
                [](PlugStatus& s) { s.Command = 4, s.MidiData = 0xFF643C90; } },
        };
        // The block holds one input, so output j is channel 1 + j.
        const auto outputsOfHonest = [&](int j) {
            return block.Data() + BridgeChannelOffset(static_cast<std::size_t>(1 + j), kCapacity);
        };
        for (const Case& c : cases) {
            PlugStatus status = honest;
            c.spoil(status);
            WritePlugStatus(block.Data(), status);
            for (int j = 0; j < 2; ++j)
                std::fill_n(reinterpret_cast<char*>(outputsOfHonest(j)), kCapacity * 4, 0x3F);
            command.Signal();
            EXPECT_EQ(app.WaitCommand(1s), BridgeAppEvent::Rejected) << c.what;
            // Waiting also takes the answer, so each case checks an answer of its own.
            EXPECT_TRUE(answer.Wait(0ms)) << c.what << ": answered all the same";
        }
        // The last block with a sane layout ("outputs beyond the limit", frames 64, one input)
        // had its two outputs inside the block silenced; the MIDI case touched no channel.
        PlugStatus tooMany = honest;
        // One input and 64 frames leave room for exactly two outputs in this block, so both of
        // them are zeroed despite the 50 claimed.
        tooMany.NumOutputs = 50;
        WritePlugStatus(block.Data(), tooMany);
        command.Signal();
        ASSERT_EQ(app.WaitCommand(1s), BridgeAppEvent::Rejected);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < kCapacity * 4; ++i)
                ASSERT_EQ(outputsOfHonest(j)[i], std::byte { 0 })
                    << "output " << j << " byte " << i;
        // Takes this answer so it does not linger into the next check.
        answer.Wait(0ms);

        WritePlugStatus(block.Data(), honest);
        command.Signal();
        EXPECT_EQ(app.WaitCommand(1s), BridgeAppEvent::Process) << "an honest block still passes";
        // With one input and two outputs, the channel accessors return nullptr for output 2 and
        // input 1, which lie past the counts.
        EXPECT_NE(app.OutputChannel(1), nullptr);
        EXPECT_EQ(app.OutputChannel(2), nullptr);
        EXPECT_EQ(app.InputChannel(1), nullptr);
    }

    // SetBlockSize(4096) grows the block before any audio arrives. With no main program, the block
    // and its header are still written. The header's BlockSize holds the capacity, 4096, while
    // SampleFrames holds the 256 actually sent.
    TEST_F(BridgeExchange, theHostsBlockSizeGrowsTheBlockAheadAndIsAnnouncedAsBlockSize)
    {
        BridgePlugSide plug(base_, 2, 2);
        ASSERT_TRUE(plug.SetBlockSize(4096));
        EXPECT_EQ(plug.CapacityFrames(), 4096);
        HostChannels host(2, 2, 256);
        EXPECT_EQ(
            plug.ProcessBlock(host.inPointers.data(), host.outPointers.data(), 256, 96000).result,
            BridgeBlockResult::NotConnected);
        // A second view of the block, opened by its name, shows what the plug-in side wrote.
        SharedMemoryBlock view
            = SharedMemoryBlock::Open(BridgeBlockName(base_, 0), 1 << 20, ::geteuid());
        ASSERT_TRUE(view.IsOpen());
        // 2 inputs + 2 outputs, each sized for 4096 frames.
        EXPECT_EQ(view.RealSize(), BridgeBlockBytes(4, 4096));
        const PlugStatus status = ReadPlugStatus(view.Data());
        EXPECT_EQ(status.Command, 1);
        EXPECT_EQ(status.PlugMarker, 1);
        EXPECT_EQ(status.Instance, 0);
        EXPECT_EQ(status.BlockSize, 4096);
        EXPECT_EQ(status.SampleFrames, 256);
        EXPECT_EQ(status.SampleRate, 96000.0f);
        EXPECT_EQ(status.NumInputs, 2);
        EXPECT_EQ(status.NumOutputs, 2);
    }

} // namespace
} // namespace nd
