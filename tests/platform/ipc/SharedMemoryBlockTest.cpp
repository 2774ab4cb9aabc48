/*
 * Tests a named shared-memory block. Creating one zeroes its bytes and limits its permissions to
 * the owner. Opening maps the block's real size rather than the size asked for. Growing keeps the
 * bytes, and a viewer sees the new part once it remaps. Unlinking removes only the name. The
 * creating process holds a liveness lock that ends when that process dies. Each fixture instance
 * gets a fresh name from UniqueIpcName, and TearDown unlinks it, so no test meets another's block.
 */
#include "platform/ipc/SharedMemoryBlock.h"

#include "platform/ipc/IpcTestNames.h"
#include "platform/ipc/LivenessLock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nd {
namespace {

    using Failure = SharedMemoryBlock::Failure;

    class SharedMemoryBlockTest : public ::testing::Test {
    protected:
        // Runs even when the test has already unlinked the name; the result is ignored, so an
        // unlink that fails here does no harm.
        void TearDown() override { SharedMemoryBlock::Unlink(name_); }
        const std::string name_ = UniqueIpcName("block");
    };

    TEST_F(SharedMemoryBlockTest, aCreatedBlockIsZeroPrivateToItsUserAndSharedWithAnOpenOfIt)
    {
        SharedMemoryBlock made = SharedMemoryBlock::Create(name_, 100);
        ASSERT_TRUE(made.IsOpen());
        ASSERT_EQ(made.MappedSize(), 100u);
        for (std::size_t i = 0; i < 100; ++i)
            ASSERT_EQ(made.Data()[i], std::byte { 0 });
        struct stat status { };
        ASSERT_EQ(::fstat(made.Fd(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        // Asks for 1000 bytes of a 100-byte block: the mapping is limited to the block's 100
        // bytes.
        SharedMemoryBlock opened = SharedMemoryBlock::Open(name_, 1000, ::geteuid());
        ASSERT_TRUE(opened.IsOpen());
        EXPECT_EQ(opened.MappedSize(), 100u) << "maps the real size, not the asked one";
        std::memcpy(made.Data() + 42, "abc", 3);
        // A write through one mapping shows through the other, so both map the same object.
        EXPECT_EQ(std::memcmp(opened.Data() + 42, "abc", 3), 0);
    }

    TEST_F(SharedMemoryBlockTest, createRefusesATakenNameAndOpenTellsWhyItFailed)
    {
        Failure why = Failure::None;
        // Nothing has been created under the name yet, so the reason must be NotFound.
        EXPECT_FALSE(SharedMemoryBlock::Open(name_, 10, ::geteuid(), &why).IsOpen());
        EXPECT_EQ(why, Failure::NotFound);

        SharedMemoryBlock made = SharedMemoryBlock::Create(name_, 64);
        ASSERT_TRUE(made.IsOpen());
        EXPECT_FALSE(SharedMemoryBlock::Create(name_, 64, &why).IsOpen());
        EXPECT_EQ(why, Failure::Exists);
        EXPECT_TRUE(made.IsOpen()) << "the failed create left the first one alone";

        // An owner uid one above our effective uid stands for another user, so the ownership check
        // fails with NotOurs.
        EXPECT_FALSE(SharedMemoryBlock::Open(name_, 10, ::geteuid() + 1, &why).IsOpen());
        EXPECT_EQ(why, Failure::NotOurs);
    }

    TEST_F(SharedMemoryBlockTest, aGrownBlockKeepsItsBytesAndAViewerSeesTheNewPartAfterRemap)
    {
        SharedMemoryBlock made = SharedMemoryBlock::Create(name_, 64);
        ASSERT_TRUE(made.IsOpen());
        made.Data()[10] = std::byte { 7 };
        // Asks for 1 MiB but the block has 64 bytes, so the view is 64 bytes.
        SharedMemoryBlock viewer = SharedMemoryBlock::Open(name_, 1 << 20, ::geteuid());
        ASSERT_EQ(viewer.MappedSize(), 64u);

        ASSERT_TRUE(made.Resize(8192));
        EXPECT_EQ(made.MappedSize(), 8192u);
        EXPECT_EQ(made.Data()[10], std::byte { 7 });
        made.Data()[8000] = std::byte { 9 };
        // The viewer still maps only 64 bytes, so byte 10 is inside its view. RealSize reports the
        // grown object's 8192 bytes without a remap.
        EXPECT_EQ(viewer.Data()[10], std::byte { 7 }) << "the old view stays valid";
        EXPECT_EQ(viewer.RealSize(), 8192u);

        // Remap maps the smaller of the asked and the real size: 4096 here, then min(1 MiB, 8192)
        // = 8192, which reaches the byte written at 8000.
        ASSERT_TRUE(viewer.Remap(4096));
        EXPECT_EQ(viewer.MappedSize(), 4096u) << "never more than asked";
        ASSERT_TRUE(viewer.Remap(1 << 20));
        EXPECT_EQ(viewer.MappedSize(), 8192u);
        EXPECT_EQ(viewer.Data()[8000], std::byte { 9 });

        // The shrinking Resize still reports success, while the object keeps its 8192 bytes.
        ASSERT_TRUE(made.Resize(100));
        EXPECT_EQ(made.RealSize(), 8192u) << "never shrinks under a viewer";
    }

    TEST_F(SharedMemoryBlockTest, anUnlinkedBlockStaysUsableForThoseWhoHaveItOpen)
    {
        SharedMemoryBlock made = SharedMemoryBlock::Create(name_, 64);
        SharedMemoryBlock viewer = SharedMemoryBlock::Open(name_, 64, ::geteuid());
        // After the unlink the name is gone, so a new Open and a second Unlink fail. The two
        // existing mappings still share the same memory.
        ASSERT_TRUE(SharedMemoryBlock::Unlink(name_));
        made.Data()[1] = std::byte { 5 };
        EXPECT_EQ(viewer.Data()[1], std::byte { 5 });
        EXPECT_FALSE(SharedMemoryBlock::Open(name_, 64, ::geteuid()).IsOpen());
        EXPECT_FALSE(SharedMemoryBlock::Unlink(name_));
    }

    TEST_F(SharedMemoryBlockTest, theMakersLivenessLockEndsWithItsProcessHoweverItEnds)
    {
        // The pipe makes the parent wait until the child has created the block and so holds its
        // lock.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t maker = ::fork();
        ASSERT_GE(maker, 0);
        if (maker == 0) {
            SharedMemoryBlock made = SharedMemoryBlock::Create(name_, 64);
            const char ok = made.IsOpen() ? 'y' : 'n';
            // The child reports whether the create worked, then pauses until it is killed so its
            // lock stays held; _exit keeps it from running the parent's inherited cleanup.
            [[maybe_unused]] auto written = ::write(ready[1], &ok, 1);
            ::pause();
            ::_exit(0);
        }
        char ok = 0;
        ASSERT_EQ(::read(ready[0], &ok, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(ok, 'y');

        SharedMemoryBlock viewer = SharedMemoryBlock::Open(name_, 64, ::geteuid());
        ASSERT_TRUE(viewer.IsOpen());
        // The viewer's probe must see the lock as held by the child, must fail to take it, and
        // must not take it by looking.
        EXPECT_TRUE(LivenessHeldElsewhere(viewer.Fd()));
        EXPECT_FALSE(TryHoldLiveness(viewer.Fd())) << "nobody takes a live maker's lock";
        EXPECT_TRUE(LivenessHeldElsewhere(viewer.Fd())) << "and looking did not take it";

        ::kill(maker, SIGKILL);
        ::waitpid(maker, nullptr, 0);
        // SIGKILL gives the child no chance to clean up, yet after waitpid the lock is free and
        // the viewer can take it.
        EXPECT_FALSE(LivenessHeldElsewhere(viewer.Fd()));
        EXPECT_TRUE(TryHoldLiveness(viewer.Fd()));
    }

} // namespace
} // namespace nd
