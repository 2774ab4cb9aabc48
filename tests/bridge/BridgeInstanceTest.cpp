/*
 * Tests how plug-in sides and main-program sides share numbered instances: plug-ins take the
 * smallest free number, main programs claim a plug-in's block, and a claim is kept, freed or taken
 * over as either side suspends, closes, crashes or is killed. Every object is built on the
 * fixture's base_, so each test's named blocks and events are its own. Forked children from
 * ForkInstanceHolder stand in for a side that dies without running its destructors. An instance or
 * claim of -1 means there was no number or nothing left to claim.
 */
#include "BridgeTestFixture.h"

#include "bridge/BridgePlugSide.h"

#include <memory>

namespace nd {
namespace {

    using namespace std::chrono_literals;

    using BridgeInstance = BridgeTest;

    TEST_F(BridgeInstance, plugInsTakeTheSmallestFreeNumberAndMainProgramsClaimDistinctOnes)
    {
        // Held by unique_ptr so it can be destroyed mid-test, which frees number 0 while second
        // keeps 1.
        auto first = std::make_unique<BridgePlugSide>(base_, 2, 2);
        BridgePlugSide second(base_, 2, 2);
        EXPECT_EQ(first->Instance(), 0);
        EXPECT_EQ(second.Instance(), 1);

        BridgeAppSide appA(base_, {});
        BridgeAppSide appB(base_, {});
        BridgeAppSide appC(base_, {});
        // Claims go to the lowest unclaimed plug-in: 0, then 1. With only two plug-ins, the third
        // program gets -1.
        EXPECT_EQ(appA.Claim(), 0);
        EXPECT_EQ(appB.Claim(), 1);
        EXPECT_EQ(appC.Claim(), -1);
        EXPECT_TRUE(first->IsConnected());
        EXPECT_TRUE(second.IsConnected());

        // Destroying the plug-in tells the program that claimed it Closed and drops that program's
        // instance to -1.
        first.reset();
        EXPECT_EQ(appA.WaitCommand(1s), BridgeAppEvent::Closed);
        EXPECT_EQ(appA.Instance(), -1);
        // Number 0 is free again and 1 is still held, so the new plug-in gets 0.
        BridgePlugSide third(base_, 2, 2);
        EXPECT_EQ(third.Instance(), 0) << "a freed number is taken again";
        // appC, refused before, now claims the new plug-in 0. appA then finds 0 and 1 both
        // claimed.
        EXPECT_EQ(appC.Claim(), 0);
        EXPECT_EQ(appA.Claim(), -1);
    }

    TEST_F(BridgeInstance, ofMainProgramsClaimingOneInstanceAtTheSameMomentExactlyOneWins)
    {
        constexpr int kClaimers = 3;
        // Ten rounds give the race several chances to go wrong.
        for (int round = 0; round < 10; ++round) {
            BridgePlugSide plug(base_, 1, 1);
            std::vector<std::unique_ptr<BridgeAppSide>> apps;
            for (int i = 0; i < kClaimers; ++i)
                apps.push_back(std::make_unique<BridgeAppSide>(base_, BridgeLimits {}));
            std::atomic<int> ready { 0 };
            std::atomic<int> winners { 0 };
            std::vector<std::thread> claimers;
            for (auto& app : apps)
                claimers.emplace_back([&, side = app.get()] {
                    // Spin barrier: no thread calls Claim until all three have arrived, so the
                    // claims start as close together as the threads allow.
                    ready.fetch_add(1);
                    while (ready.load() < kClaimers) { }
                    // A claim of 0 is a win; the losers get -1 because only one plug-in exists.
                    winners.fetch_add(side->Claim() == 0 ? 1 : 0);
                });
            for (auto& claimer : claimers)
                claimer.join();
            ASSERT_EQ(winners.load(), 1) << "round " << round;
        }
    }

    TEST_F(BridgeInstance, aMainProgramServesOnlyTheFirstSixteenNumbers)
    {
        std::vector<std::unique_ptr<BridgePlugSide>> plugs;
        // Seventeen plug-ins with no inputs and one output take the numbers 0 to 16.
        for (int n = 0; n < 17; ++n)
            plugs.push_back(std::make_unique<BridgePlugSide>(base_, 0, 1));
        EXPECT_EQ(plugs.back()->Instance(), 16);
        std::vector<std::unique_ptr<BridgeAppSide>> apps;
        for (int n = 0; n < 16; ++n) {
            apps.push_back(std::make_unique<BridgeAppSide>(base_, BridgeLimits {}));
            // Each new program claims the next number in order, 0 through 15.
            EXPECT_EQ(apps.back()->Claim(), n);
        }
        BridgeAppSide last(base_, {});
        // Number 16 is still unclaimed, yet a program does not find it, and that plug-in stays
        // unconnected.
        EXPECT_EQ(last.Claim(), -1);
        EXPECT_FALSE(plugs.back()->IsConnected());
    }

    TEST_F(BridgeInstance, aMainProgramLeavesAnotherUsersBlockAlone)
    {
        BridgePlugSide plug(base_, 1, 1);
        // The third argument is a user id other than this process's own (geteuid() + 1), so the
        // plug-in's block does not match it.
        BridgeAppSide stranger(base_, {}, ::geteuid() + 1);
        EXPECT_EQ(stranger.Claim(), -1);
        EXPECT_FALSE(plug.IsConnected());
    }

    TEST_F(BridgeInstance, aBlockLeftByADeadPlugInIsNeverClaimedAndIsReplacedWithItsEvents)
    {
        {
            // What a crashed plug-in leaves: its block (complete, not locked by anyone) and its
            // events, one still signalled.
            SharedMemoryBlock left = SharedMemoryBlock::Create(
                BridgeBlockName(base_, 0), BridgeBlockBytes(2, kBridgeInitialCapacityFrames));
            ASSERT_TRUE(left.IsOpen());
            PlugStatus status;
            // Plug marker 1 and one input and one output make the leftover look like a working
            // plug-in's status.
            status.PlugMarker = 1;
            status.NumInputs = status.NumOutputs = 1;
            WritePlugStatus(left.Data(), status);
            // Both events are left signalled; the Wait(0ms) checks further down tell these apart
            // from fresh ones.
            NamedEvent::Create(BridgeCommandEventName(base_, 0)).Signal();
            NamedEvent::Create(BridgeAnswerEventName(base_, 0)).Signal();
        }
        BridgeAppSide app(base_, {});
        // The block is there, but no plug-in holds it, so the claim is refused.
        EXPECT_EQ(app.Claim(), -1) << "nobody lives behind it";

        // The new plug-in takes number 0 despite the leftover block.
        BridgePlugSide plug(base_, 1, 1);
        ASSERT_TRUE(plug.IsOpen());
        EXPECT_EQ(plug.Instance(), 0);
        // An immediate wait that fails means the event is unsignalled, so the plug-in made new
        // events instead of reusing the signalled ones.
        EXPECT_FALSE(NamedEvent::Open(BridgeCommandEventName(base_, 0)).Wait(0ms))
            << "fresh events, not the dead one's";
        EXPECT_FALSE(NamedEvent::Open(BridgeAnswerEventName(base_, 0)).Wait(0ms));
        EXPECT_EQ(app.Claim(), 0);
        EXPECT_TRUE(plug.IsConnected());
    }

    TEST_F(BridgeInstance, aPlugInKilledOutrightIsNoticedAndANewOneTakesOverItsNumber)
    {
        // The child builds the plug-in, reports its number and pauses until SIGKILL, so the
        // plug-in's destructor never runs.
        InstanceHolder victim = ForkInstanceHolder([this](auto holdUntilKilled) {
            BridgePlugSide plug(base_, 1, 1);
            holdUntilKilled(plug.Instance());
        });
        ASSERT_EQ(victim.instance, 0);

        BridgeAppSide app(base_, { 1024, 1, 1 });
        ASSERT_EQ(app.Claim(), 0);
        // Join reaps the killed child. The program then sees PlugGone, not the Closed an orderly
        // shutdown would send.
        victim.process->Kill();
        victim.process->Join();
        EXPECT_EQ(app.WaitCommand(5s), BridgeAppEvent::PlugGone);
        EXPECT_EQ(app.Instance(), -1);

        BridgePlugSide successor(base_, 1, 1);
        EXPECT_EQ(successor.Instance(), 0);
        ASSERT_EQ(app.Claim(), 0);
        // Serve runs on its own thread so ProcessBlock on this thread gets an answer.
        std::thread server([&] {
            DoublingHandler handler;
            app.Serve(5s, handler);
        });
        const float input[4] = { 1, 2, 3, 4 };
        float output[4] = {};
        const float* inputs[] = { input };
        float* outputs[] = { output };
        const auto outcome = successor.ProcessBlock(inputs, outputs, 4, 48000);
        server.join();
        EXPECT_EQ(outcome.result, BridgeBlockResult::Answered);
        // DoublingHandler writes 2 * input + channel, and this is channel 0, so 1, 2, 3, 4 come
        // back as 2, 4, 6, 8.
        EXPECT_EQ(std::vector<float>(output, output + 4), (std::vector<float> { 2, 4, 6, 8 }));
    }

    TEST_F(BridgeInstance, aClaimOfAMainProgramKilledOutrightIsTakenOverByTheNextOne)
    {
        BridgePlugSide plug(base_, 1, 1);
        ASSERT_EQ(plug.Instance(), 0);
        InstanceHolder crashed = ForkInstanceHolder([this](auto holdUntilKilled) {
            BridgeAppSide app(base_, { 1024, 1, 1 });
            holdUntilKilled(app.Claim());
        });
        ASSERT_EQ(crashed.instance, 0);

        BridgeAppSide next(base_, { 1024, 1, 1 });
        // The child that holds the claim is alive, so this claim is refused.
        EXPECT_EQ(next.Claim(), -1) << "a live claim is respected";
        crashed.process->Kill();
        crashed.process->Join();
        EXPECT_TRUE(plug.IsConnected()) << "the dead program's flag is still set";
        // The claimer is dead, so the claim is taken over even though the connected flag is still
        // set.
        ASSERT_EQ(next.Claim(), 0) << "the restarted program takes the plug-in over";
        std::thread server([&] {
            DoublingHandler handler;
            next.Serve(5s, handler);
        });
        const float input[2] = { 1, 2 };
        float output[2] = {};
        const float* inputs[] = { input };
        float* outputs[] = { output };
        const auto outcome = plug.ProcessBlock(inputs, outputs, 2, 48000);
        server.join();
        EXPECT_EQ(outcome.result, BridgeBlockResult::Answered);
        // Output channel 0 at frame 1 is 2 * 2 + 0.
        EXPECT_EQ(output[1], 4.0f);
    }

    TEST_F(BridgeInstance, suspendKeepsTheClaimCloseRemovesEverythingAndReleaseFreesTheNumber)
    {
        auto plug = std::make_unique<BridgePlugSide>(base_, 1, 1);
        BridgeAppSide app(base_, {});
        ASSERT_EQ(app.Claim(), 0);

        // Suspend sends Suspended, but the program keeps instance 0 and the plug-in stays
        // connected.
        plug->Suspend();
        EXPECT_EQ(app.WaitCommand(1s), BridgeAppEvent::Suspended);
        EXPECT_EQ(app.Instance(), 0);
        EXPECT_TRUE(plug->IsConnected());

        // Release clears the connected flag, and the number can be claimed again.
        app.Release();
        EXPECT_FALSE(plug->IsConnected());
        BridgeAppSide other(base_, {});
        EXPECT_EQ(other.Claim(), 0) << "a released instance can be claimed again";

        // Destroying the plug-in sends Closed and removes its block and both events, so none of
        // them can be opened any more.
        plug.reset();
        EXPECT_EQ(other.WaitCommand(1s), BridgeAppEvent::Closed);
        EXPECT_FALSE(SharedMemoryBlock::Open(BridgeBlockName(base_, 0), 64, ::geteuid()).IsOpen());
        EXPECT_FALSE(NamedEvent::Open(BridgeCommandEventName(base_, 0)).IsOpen());
        EXPECT_FALSE(NamedEvent::Open(BridgeAnswerEventName(base_, 0)).IsOpen());
    }

    TEST_F(BridgeInstance, aWaitingMainProgramIsWokenByANewPlugInOrByWake)
    {
        BridgeAppSide app(base_, {});
        EXPECT_EQ(app.Claim(), -1);
        // The wait finds nothing yet, but it leaves the announce event in place for the next
        // plug-in to signal.
        EXPECT_FALSE(app.WaitAnnounce(0ms)) << "makes the announce event";
        BridgePlugSide plug(base_, 1, 1);
        // Creating a plug-in signals the announce event and wakes the waiting program.
        EXPECT_TRUE(app.WaitAnnounce(5s));
        EXPECT_EQ(app.Claim(), 0);

        // Wake from another thread ends WaitCommand with Woken, long before the 60 s timeout.
        std::thread waker([&] { app.Wake(); });
        EXPECT_EQ(app.WaitCommand(60s), BridgeAppEvent::Woken);
        waker.join();
    }

} // namespace
} // namespace nd
