/*
 * Tests a named event shared between handles and processes. A wait consumes one signal, and
 * repeated signals do not count up. Create fails on a taken name while Open needs an existing one,
 * and unlinking removes only the name. Each test uses a name unique to the process and call, and
 * TearDown unlinks it whether or not the test passed.
 */
#include "platform/ipc/NamedEvent.h"

#include "platform/ipc/IpcTestNames.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace nd {
namespace {

    using namespace std::chrono_literals;

    class NamedEventTest : public ::testing::Test {
    protected:
        void TearDown() override { NamedEvent::Unlink(name_); }
        const std::string name_ = UniqueIpcName("event");
    };

    TEST_F(NamedEventTest, anEventStartsUnsetAndAWaitResetsIt)
    {
        NamedEvent event = NamedEvent::Create(name_);
        ASSERT_TRUE(event.IsOpen());
        EXPECT_FALSE(event.Wait(0ms));
        EXPECT_FALSE(event.Wait(5ms));
        event.Signal();
        EXPECT_TRUE(event.Wait(0ms));
        EXPECT_FALSE(event.Wait(0ms)) << "auto-reset";
    }

    TEST_F(NamedEventTest, signallingASetEventLeavesItSetOnce)
    {
        NamedEvent event = NamedEvent::Create(name_);
        event.Signal();
        event.Signal();
        // Three signals before any wait still allow only one successful wait.
        event.Signal();
        EXPECT_TRUE(event.Wait(0ms));
        EXPECT_FALSE(event.Wait(0ms));
    }

    TEST_F(NamedEventTest, createRefusesATakenNameAndOpenFindsOnlyExistingOnes)
    {
        EXPECT_FALSE(NamedEvent::Open(name_).IsOpen());
        NamedEvent made = NamedEvent::Create(name_);
        ASSERT_TRUE(made.IsOpen());
        EXPECT_FALSE(NamedEvent::Create(name_).IsOpen());
        NamedEvent opened = NamedEvent::Open(name_);
        ASSERT_TRUE(opened.IsOpen());
        opened.Signal();
        EXPECT_TRUE(made.Wait(0ms)) << "both handles name one event";
        ASSERT_TRUE(NamedEvent::Unlink(name_));
        EXPECT_FALSE(NamedEvent::Open(name_).IsOpen());
        made.Signal();
        EXPECT_TRUE(opened.Wait(0ms)) << "unlinked, but still shared by those who hold it";
    }

    TEST_F(NamedEventTest, anotherProcessWakesAWaiterAndIsWokenInTurn)
    {
        NamedEvent ping = NamedEvent::Create(name_);
        const std::string pongName = name_ + ".pong";
        NamedEvent pong = NamedEvent::Create(pongName);
        ASSERT_TRUE(ping.IsOpen() && pong.IsOpen());
        constexpr int kRounds = 200;
        // The child opens both events by name and answers each ping with a pong. A 5 s silence
        // makes it exit with 1, so the status check fails instead of the test hanging.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // _exit ends the child without running the exit handlers it inherited from the parent.
        if (child == 0) {
            NamedEvent in = NamedEvent::Open(name_);
            NamedEvent out = NamedEvent::Open(pongName);
            for (int i = 0; i < kRounds; ++i) {
                if (!in.Wait(5s))
                    ::_exit(1);
                out.Signal();
            }
            ::_exit(0);
        }
        int answered = 0;
        // Each round waits for its answer before signalling again, so signals never pile up in the
        // auto-reset event and each pong matches one ping.
        for (int i = 0; i < kRounds; ++i) {
            ping.Signal();
            answered += pong.Wait(5s) ? 1 : 0;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The pong name is not name_, so TearDown would not remove it.
        NamedEvent::Unlink(pongName);
        EXPECT_EQ(answered, kRounds);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

} // namespace
} // namespace nd
