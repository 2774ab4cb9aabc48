/*
 * Checks JackCallbackGate from two threads. A Visit enters only while the gate is open. Close
 * blocks until the handler inside has left, and after that visits are refused until Open is called
 * again.
 */
#include "platform/jack/JackCallbackGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace nd {
namespace {

    using namespace std::chrono_literals;

    TEST(JackCallbackGate, handlersRunOnlyWhileOpenAndCloseWaitsForTheOneInside)
    {
        JackCallbackGate gate;
        EXPECT_FALSE(JackCallbackGate::Visit(gate).Entered()) << "shut until a client opens";
        gate.Open();

        std::atomic<bool> inside { false };
        std::atomic<bool> release { false };
        std::atomic<bool> closed { false };
        std::thread handler([&] {
            JackCallbackGate::Visit visit(gate);
            ASSERT_TRUE(visit.Entered());
            inside = true;
            while (!release)
                std::this_thread::yield();
            EXPECT_FALSE(closed.load()) << "Close returned while a handler was inside";
        });
        while (!inside)
            std::this_thread::yield();
        std::thread closer([&] {
            gate.Close();
            closed = true;
        });
        // Gives Close time to return too early if it did not wait for the handler.
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(closed.load());
        release = true;
        handler.join();
        closer.join();
        EXPECT_TRUE(closed.load());

        // The temporary Visit leaves at the end of the statement, so nothing is inside when Close
        // runs below.
        EXPECT_FALSE(JackCallbackGate::Visit(gate).Entered()) << "a late handler does nothing";
        gate.Open();
        EXPECT_TRUE(JackCallbackGate::Visit(gate).Entered());
        gate.Close(); // returns: nobody is inside
    }

} // namespace
} // namespace nd
