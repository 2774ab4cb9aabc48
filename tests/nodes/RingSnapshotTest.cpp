// The copy of a ring's newest samples that a view asks for: which samples, in which order, and
// the hand-over that keeps the GUI and the writer off the copy at the same time.
#include "nodes/RingSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace nd {

TEST(RingSnapshot, copiesTheNewestSamplesBeforeTheWritePositionOldestFirst)
{
    // Each slot holds its own index, so the copy shows which slots were read.
    const std::vector<std::int32_t> ring = { 0, 1, 2, 3, 4, 5, 6, 7 };
    struct Case {
        int writePos;
        std::size_t count;
        std::vector<std::int32_t> expected;
    };
    // The copy ends just before writePos and wraps: 5 with 3 gives slots 2 to 4, 2 with 4 gives 6,
    // 7, 0, 1, and 0 with 8 gives the whole ring starting at slot 0.
    const Case cases[] = {
        { 5, 3, { 2, 3, 4 } },
        { 2, 4, { 6, 7, 0, 1 } },
        { 0, 8, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { 3, 0, {} },
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> out(c.count, -1);
        CopyNewestSamples(ring, c.writePos, out);
        EXPECT_EQ(out, c.expected) << c.writePos << " " << c.count;
    }
    std::vector<std::int32_t> tooLong(9, -1);
    CopyNewestSamples(ring, 0, tooLong);
    // A copy longer than the ring leaves the output untouched.
    EXPECT_EQ(tooLong, std::vector<std::int32_t>(9, -1)) << "never reads outside the ring";
}

TEST(RingSnapshot, aCopyIsFilledOnlyWhenAskedAndTakenOnce)
{
    const std::vector<std::int32_t> ring = { 10, 11, 12, 13 };
    RingSnapshot snapshot;
    std::vector<std::int32_t> out = { 99 };
    // Fill without a pending request copies nothing.
    snapshot.Fill(ring, 0);
    EXPECT_FALSE(snapshot.Take(out)) << "nothing was asked";
    EXPECT_EQ(out, std::vector<std::int32_t> { 99 });

    // Only one request can be pending; a second is refused until the copy is taken.
    EXPECT_TRUE(snapshot.Request(100));
    EXPECT_FALSE(snapshot.Request(2)) << "one request at a time";
    EXPECT_FALSE(snapshot.Take(out));
    snapshot.Fill(ring, 1);
    EXPECT_FALSE(snapshot.Request(2)) << "a copy not yet taken is kept";
    EXPECT_TRUE(snapshot.Take(out));
    // The request for 100 is cut to the ring's 4 samples, copied from writePos 1 around to slot 0.
    EXPECT_EQ(out, (std::vector<std::int32_t> { 11, 12, 13, 10 })) << "held to the ring";
    EXPECT_FALSE(snapshot.Take(out));

    // A request above kLimit is accepted, but the copy is capped at kLimit samples.
    EXPECT_TRUE(snapshot.Request(RingSnapshot::kLimit + 5));
    std::vector<std::int32_t> big(RingSnapshot::kLimit + 10, 1);
    snapshot.Fill(big, 0);
    ASSERT_TRUE(snapshot.Take(out));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(RingSnapshot::kLimit));
}

} // namespace nd
