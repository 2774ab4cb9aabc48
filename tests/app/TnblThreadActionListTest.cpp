// The posted-action queue: which records a take folds together, which keep their place, and
// that nothing countable is lost while other threads post.
#include "app/TnblThreadActionList.h"

#include "engine/Component.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nd {
namespace {

    using Records = std::vector<std::pair<int, double>>;

    // Takes until the queue answers with the empty record.
    Records TakeAll(TnblThreadActionList& queue)
    {
        // Take answers the empty record once nothing is queued, which ends the loop.
        Records taken;
        for (TnblActionRecord r = queue.Take(); !r.IsEmpty(); r = queue.Take())
            taken.emplace_back(r.Action, r.Value);
        return taken;
    }

    TEST(TnblThreadActionList, takesFoldContinuousValuesAndKeepEveryPressInOrder)
    {
        struct Case {
            std::string what;
            Records posted, taken;
        };
        // Here 9, 18, 31, 91 and 106 fold into a later record of the same number, while 11, 12 and
        // 75 keep every post. For example, in 9:10, 11:1, 9:12, 9:14 the press 11 splits the
        // nines, so 10 stays and 12 folds into 14.
        const Case cases[] = {
            { "nothing posted", {}, {} },
            { "a fast controller gives its newest value once", { { 9, 10 }, { 9, 20 }, { 9, 30 } },
                { { 9, 30 } } },
            { "another continuous action in between keeps its place",
                { { 9, 10 }, { 18, 0.5 }, { 9, 12 } }, { { 9, 12 }, { 18, 0.5 } } },
            { "an on/off pair both arrive", { { 11, 1 }, { 11, 0 } }, { { 11, 1 }, { 11, 0 } } },
            { "a double toggle toggles twice", { { 12, 1 }, { 12, 1 } }, { { 12, 1 }, { 12, 1 } } },
            { "a window toggle counts each time", { { 75, 3 }, { 75, 3 } },
                { { 75, 3 }, { 75, 3 } } },
            { "a press is a barrier to folding", { { 9, 10 }, { 11, 1 }, { 9, 12 } },
                { { 9, 10 }, { 11, 1 }, { 9, 12 } } },
            { "values behind a barrier fold among themselves",
                { { 9, 10 }, { 11, 1 }, { 9, 12 }, { 9, 14 }, { 91, 2 }, { 91, 3 } },
                { { 9, 10 }, { 11, 1 }, { 9, 14 }, { 91, 3 } } },
            { "a value setting action folds past other continuous ones",
                { { 106, 4 }, { 31, -6 }, { 106, 5 }, { 31, -3 }, { 29, 1 }, { 106, 6 } },
                { { 106, 5 }, { 31, -3 }, { 29, 1 }, { 106, 6 } } },
            { "numbers outside the table are dropped",
                { { 107, 1 }, { 3, 1 }, { 255, 1 }, { -1, 1 } }, { { 3, 1 } } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A fresh queue for each case, so no record carries over.
            TnblThreadActionList queue;
            for (const auto& [action, value] : c.posted)
                queue.Post(action, nullptr, value);
            EXPECT_EQ(TakeAll(queue), c.taken);
            // Once empty, Take keeps answering EmptyAction.
            EXPECT_EQ(queue.Take().Action, EmptyAction);
        }
    }

    TEST(TnblThreadActionList, aFoldedRecordKeepsItsFirstSenderAndTheNewestValue)
    {
        Component midi(nullptr), joystick(nullptr);
        TnblThreadActionList queue;
        queue.Post(18, &midi, 1.0);
        queue.Post(12, &joystick, 1.0);
        queue.Post(18, &joystick, 2.0);
        queue.Post(18, &midi, 3.0);

        // 18 from midi at 1.0 is taken before the press 12; the two posts after it fold into one
        // record with the first sender, joystick, and the newest value, 3.0.
        const TnblActionRecord beforeBarrier = queue.Take();
        EXPECT_EQ(beforeBarrier.Action, 18);
        EXPECT_EQ(beforeBarrier.Value, 1.0);
        EXPECT_EQ(beforeBarrier.Sender, &midi);
        EXPECT_EQ(queue.Take().Sender, &joystick);
        const TnblActionRecord afterBarrier = queue.Take();
        EXPECT_EQ(afterBarrier.Value, 3.0);
        EXPECT_EQ(afterBarrier.Sender, &joystick);
        EXPECT_TRUE(queue.Take().IsEmpty());
    }

    TEST(TnblThreadActionList, twoPostingThreadsLoseNoPressAndNoFinalValueWhileAThirdTakes)
    {
        constexpr int perThread = 5000;
        TnblThreadActionList queue;
        // Cleared only after both posters have joined.
        std::atomic<bool> posting { true };
        // Each thread owns one press and one continuous action; values count up per action.
        auto poster = [&](int press, int continuous) {
            for (int i = 0; i < perThread; ++i) {
                queue.Post(press, nullptr, i);
                queue.Post(continuous, nullptr, i);
                // Each round posts i and then i + 0.5, so the last value of each continuous action
                // is 4999.5.
                queue.Post(continuous, nullptr, i + 0.5);
            }
        };
        // One list per action number, indexed by Action below ActionCount.
        std::vector<Records> takenByAction(ActionCount);
        std::thread taker([&] {
            for (;;) {
                // Read before Take: if posting had already ended and Take then comes back empty,
                // every post has been taken, whereas reading it after Take could miss posts made
                // in between.
                const bool last = !posting.load(std::memory_order_acquire);
                const TnblActionRecord r = queue.Take();
                if (r.IsEmpty()) {
                    if (last)
                        return;
                    std::this_thread::yield();
                    continue;
                }
                takenByAction[r.Action].emplace_back(r.Action, r.Value);
            }
        });
        std::thread first(poster, 11, 9);
        std::thread second(poster, 12, 18);
        first.join();
        second.join();
        posting.store(false, std::memory_order_release);
        taker.join();

        for (int press : { 11, 12 }) {
            const Records& taken = takenByAction[press];
            // Presses never fold: all 5000 arrive in order 0 to 4999.
            ASSERT_EQ(taken.size(), static_cast<std::size_t>(perThread)) << press;
            for (int i = 0; i < perThread; ++i)
                ASSERT_EQ(taken[i].second, i) << press;
        }
        for (int continuous : { 9, 18 }) {
            const Records& taken = takenByAction[continuous];
            ASSERT_FALSE(taken.empty());
            // Folding can only lower the 10000 continuous posts, and the values taken must rise
            // strictly up to the final 4999.5.
            EXPECT_LE(taken.size(), 2u * perThread);
            for (std::size_t i = 1; i < taken.size(); ++i)
                ASSERT_LT(taken[i - 1].second, taken[i].second) << continuous;
            EXPECT_EQ(taken.back().second, perThread - 0.5) << continuous;
        }
    }

} // namespace
} // namespace nd
