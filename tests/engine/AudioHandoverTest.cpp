// Handing objects to the audio side: an offer that could not be built leaves the object in use,
// a swap hands the replaced object back to be freed off the audio side, and an offer waits while
// there is no room to hand back what it would replace.
#include "engine/AudioHandover.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace nd::test {
namespace {

    // Counts the objects alive, so that a test sees which were freed.
    struct Counted {
        explicit Counted(int v, int& alive)
            : value(v)
            , alive_(alive)
        {
            ++alive_;
        }
        ~Counted() { --alive_; }
        int value;

    private:
        int& alive_;
    };

    struct HandoverFixture : testing::Test {
        int alive = 0;
        AudioHandover<Counted> handover;
        std::unique_ptr<Counted> inUse = std::make_unique<Counted>(0, alive);

        HandoverTurn Turn(bool onGuiThread)
        {
            return handover.TakeOffered(onGuiThread, [this](Counted* next) {
                Counted* old = inUse.release();
                inUse.reset(next);
                return old;
            });
        }
    };

    TEST_F(HandoverFixture, aBuildThatFindsNoMemoryOffersNothingAndTheObjectInUseStays)
    {
        struct Build {
            const char* name;
            std::function<std::unique_ptr<Counted>()> build;
        };
        const Build builds[] = {
            { "returns nil", [] { return std::unique_ptr<Counted>(); } },
            { "throws std::bad_alloc",
                []() -> std::unique_ptr<Counted> { throw std::bad_alloc(); } },
        };
        for (const Build& b : builds) {
            SCOPED_TRACE(b.name);
            EXPECT_FALSE(handover.OfferBuilt(b.build));
            EXPECT_FALSE(handover.HasOffer());
            EXPECT_EQ(Turn(false), HandoverTurn::Nothing);
            EXPECT_EQ(inUse->value, 0);
        }
    }

    TEST_F(HandoverFixture, aSwapHandsTheReplacedObjectBackAndOnlyTheGuiSideFreesIt)
    {
        ASSERT_TRUE(handover.OfferBuilt([this] { return std::make_unique<Counted>(1, alive); }));
        EXPECT_EQ(Turn(false), HandoverTurn::Swapped);
        EXPECT_EQ(inUse->value, 1);
        EXPECT_EQ(alive, 2) << "the audio side must not free the replaced object";
        handover.Reclaim();
        EXPECT_EQ(alive, 1);
    }

    TEST_F(HandoverFixture, anOfferWaitsWhileThereIsNoRoomToHandBackAndIsTakenOnceThereIs)
    {
        // The audio side swaps on and on while the GUI side never frees what comes back.
        std::vector<HandoverTurn> turns;
        for (int i = 1; i <= 6; ++i) {
            handover.Offer(std::make_unique<Counted>(i, alive));
            turns.push_back(Turn(false));
            if (turns.back() == HandoverTurn::Waiting)
                break;
        }
        ASSERT_EQ(turns.back(), HandoverTurn::Waiting);
        const int waiting = static_cast<int>(turns.size());
        EXPECT_EQ(inUse->value, waiting - 1) << "the object in use stays while the offer waits";

        // A turn on the GUI thread (nothing runs) frees first, so the offer goes in.
        EXPECT_EQ(Turn(true), HandoverTurn::Swapped);
        EXPECT_EQ(inUse->value, waiting);
        handover.Reclaim();
        EXPECT_EQ(alive, 1);
    }

} // namespace
} // namespace nd::test
