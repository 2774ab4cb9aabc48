/*
 * Tests the single-producer single-consumer ring. It holds exactly the capacity given to its
 * constructor, and batch Write and Read move only what fits or what is there. Order survives the
 * wrap-around, and a producer thread and a consumer thread pass 20000 values through 64 slots
 * without loss or reordering.
 */
#include "engine/SpscRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace nd {
namespace {

    TEST(SpscRing, holdsExactlyItsCapacityAndKeepsOrderAcrossTheWrap)
    {
        SpscRing<int> ring(3);
        EXPECT_TRUE(ring.TryPush(1));
        EXPECT_TRUE(ring.TryPush(2));
        EXPECT_TRUE(ring.TryPush(3));
        EXPECT_FALSE(ring.TryPush(4)) << "full at its capacity";
        int v = 0;
        ASSERT_TRUE(ring.TryPop(v));
        EXPECT_EQ(v, 1);
        const int more[] = { 4, 5 };
        // The pop freed one slot, so of {4, 5} only 4 is taken and Write returns 1.
        EXPECT_EQ(ring.Write(more), 1u) << "only what fits is taken";
        int out[5] = {};
        // The ring holds 2, 3 and 4, and Read returns how many it copied, at most the array's 5.
        EXPECT_EQ(ring.Read(out), 3u);
        EXPECT_EQ(out[0], 2);
        EXPECT_EQ(out[1], 3);
        EXPECT_EQ(out[2], 4);
        EXPECT_FALSE(ring.TryPop(v)) << "empty again";
        EXPECT_EQ(ring.FreeSpace(), 3u);
    }

    TEST(SpscRing, producerAndConsumerThreadsPassEveryValueInOrder)
    {
        SpscRing<std::uint32_t> ring(64);
        constexpr std::uint32_t kCount = 20000;
        std::thread producer([&ring] {
            std::uint32_t next = 0;
            while (next < kCount) {
                std::uint32_t run[7];
                std::uint32_t n = 0;
                // Runs of up to 7 values, cut short at kCount. Write may take fewer, and next
                // advances only by what it took, so the rest is offered again.
                for (; n < 7 && next + n < kCount; ++n)
                    run[n] = next + n;
                next += static_cast<std::uint32_t>(ring.Write({ run, n }));
            }
        });
        std::uint32_t expected = 0;
        bool inOrder = true;
        while (expected < kCount) {
            std::uint32_t got[5];
            // Reads up to 5 values and returns 0 while the ring is empty, so this loop spins until
            // every value has arrived.
            const std::size_t n = ring.Read(got);
            for (std::size_t i = 0; i < n; ++i)
                inOrder = inOrder && got[i] == expected++;
        }
        producer.join();
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(ring.Available(), 0u);
    }

} // namespace
} // namespace nd
