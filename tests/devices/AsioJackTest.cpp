// The ASIO-style device on a real JACK server (the dummy-driver server of scripts/with_jack.sh):
// the graph's output on the server's ports, one cycle per server period, an xrun, a server that
// dies under the device, and a missing library or server. Tests that need the shared server skip
// when none answers; the others run everywhere.
#include "JackTestClient.h"
#include "devices/AsioDeviceListing.h"
#include "devices/TzmDXASIO.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXOut.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nd {
namespace {

    using namespace std::chrono_literals;

    std::string Unique(const std::string& stem) { return stem + "-" + std::to_string(::getpid()); }

    // Sample n of the whole run is 1 + n mod 8000 (or its negative): any lost, repeated or stale
    // block breaks the step of one.
    class RampSource : public TzmDXTrans {
    public:
        RampSource(Component* owner, int sign)
            : TzmDXTrans(owner)
            , sign_(sign)
        {
        }
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            for (int i = 0; i < count; ++i)
                Buffer()[i] = sign_ * static_cast<std::int32_t>(1 + (frame_ + i) % 8000);
            frame_ += count;
        }

    private:
        int sign_;
        std::int64_t frame_ = 0;
    };

    // Waits for done() for at most timeout; true when it came.
    template <class Predicate> bool WaitFor(Predicate done, std::chrono::milliseconds timeout = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    struct AsioOnJack : ::testing::Test {
        Component form { nullptr };
        TzmDXASIO* device = new TzmDXASIO(&form);
        TzmDXMessager* hub = new TzmDXMessager(&form);
        QueuedGuiDispatcher gui;
        ScopedGuiDispatcher useGui { &gui };
        test::RecordingDialogs dialogs;

        void SetUp() override
        {
            device->zmDXMessagerLink().SetMessager(hub);
            device->SetClientName(Unique("nd-asio-test"));
        }
        void TearDown() override { device->SetzmDXDSPOn(false); }

        // Skips the test when the default server does not answer.
        bool SharedServerAnswers()
        {
            test::JackTestClient probe("", Unique("nd-asio-probe"), 0);
            return probe.IsOpen();
        }
        void BuildRampGraph()
        {
            auto* left = new RampSource(&form, 1);
            left->SetName("Left");
            auto* right = new RampSource(&form, -1);
            right->SetName("Right");
            for (int channel = 0; channel < 2; ++channel) {
                auto* out = new TzmDXOut(&form);
                out->SetName(channel == 0 ? "OutL" : "OutR");
                out->SetzmDXInputList({ channel == 0 ? "Left" : "Right" });
                out->SetzmDXChannel(static_cast<TDXChannel>(channel));
                out->SetzmDXDSP(device);
            }
        }
        std::string DevicePort(int output) const
        {
            return device->ClientName() + ":out_" + std::to_string(output + 1);
        }
    };

#define REQUIRE_SHARED_SERVER()                                                                    \
    if (!SharedServerAnswers())                                                                    \
    GTEST_SKIP() << "no JACK server answers; run the tests under scripts/with_jack.sh"

    TEST_F(AsioOnJack, theGraphsOutputArrivesOnTheJackPortsAtTheServersRate)
    {
        REQUIRE_SHARED_SERVER();
        BuildRampGraph();
        device->SetzmDXDSPOn(true);
        ASSERT_TRUE(device->zmDXDSPOn()) << "the device starts on the default server";
        ASSERT_GE(device->zmDXCountOutputChannels(), 2);

        test::JackTestClient listener("", Unique("nd-asio-listener"), 2);
        ASSERT_TRUE(listener.IsOpen());
        EXPECT_EQ(device->zmDXSampleRate(), static_cast<int>(listener.SampleRate()));
        EXPECT_EQ(device->zmDXSampleCountDSP(), static_cast<int>(listener.BufferSize()));
        ASSERT_TRUE(listener.Start());
        ASSERT_TRUE(listener.Connect(DevicePort(0), 0));
        ASSERT_TRUE(listener.Connect(DevicePort(1), 1));

        const std::size_t block = listener.BufferSize();
        std::vector<std::vector<float>> heard;
        ASSERT_TRUE(listener.Collect(32 * block, heard));
        // The first periods may predate the connections (the right port is connected a moment
        // after the left one). After that every period holds a run of the ramp on the left and
        // its mirror on the right, never silence and never the previous period again. A loaded
        // machine may drop a period now and then (xruns), so runs are checked within periods,
        // and most periods must continue the one before.
        auto value = [](float s) { return static_cast<int>(std::lround(s * 32767.0f)); };
        const std::vector<float>& left = heard[0];
        std::size_t first = 0;
        while (first < left.size() && (left[first] == 0.0f || heard[1][first] == 0.0f))
            first += block;
        ASSERT_LE(first + 8 * block, left.size()) << "the ramp arrived";
        int periods = 0;
        int continued = 0;
        for (std::size_t start = first; start < left.size(); start += block) {
            ++periods;
            for (std::size_t i = start; i < start + block; ++i) {
                ASSERT_NE(value(left[i]), 0) << "frame " << i;
                if (i > start) {
                    ASSERT_EQ(value(left[i]), value(left[i - 1]) % 8000 + 1) << "frame " << i;
                }
                ASSERT_EQ(value(heard[1][i]), -value(left[i])) << "frame " << i;
            }
            if (start > first) {
                ASSERT_NE(value(left[start]), value(left[start - block])) << "a stale period";
                continued += value(left[start]) == value(left[start - 1]) % 8000 + 1;
            }
        }
        EXPECT_GE(continued * 4, (periods - 1) * 3)
            << continued << " of " << periods - 1 << " periods continued the one before";
    }

    TEST_F(AsioOnJack, theDeviceRunsOneCycleForEveryServerPeriod)
    {
        REQUIRE_SHARED_SERVER();
        BuildRampGraph();
        device->SetzmDXDSPOn(true);
        ASSERT_TRUE(device->zmDXDSPOn());
        test::JackTestClient listener("", Unique("nd-asio-clock"), 1);
        ASSERT_TRUE(listener.IsOpen());
        listener.counter = [this] { return device->ServedPeriods(); };
        ASSERT_TRUE(listener.Start());
        // Run after the device in each period, so both see the same periods.
        ASSERT_TRUE(listener.Connect(DevicePort(0), 0));

        std::vector<test::JackTestClient::Tick> ticks;
        ASSERT_TRUE(WaitFor([&] {
            test::JackTestClient::Tick t;
            while (listener.Ticks().TryPop(t))
                ticks.push_back(t);
            return ticks.size() >= 40;
        }));
        // Between two of the listener's periods the server's clock moved by whole blocks of the
        // device's size, and the device ran one cycle for each period the server ran. A loaded
        // machine makes the dummy server skip periods (for every client alike) and may leave one
        // client out of a late period, hence the small tolerance.
        const std::size_t from = 4;
        const std::size_t to = ticks.size() - 1;
        const std::uint32_t frames = ticks[to].frameTime - ticks[from].frameTime;
        const auto block = static_cast<std::uint32_t>(device->zmDXSampleCountDSP());
        EXPECT_EQ(frames % block, 0u);
        EXPECT_GE(frames / block, to - from);
        const auto served = static_cast<double>(ticks[to].counter - ticks[from].counter);
        const auto periods = static_cast<double>(to - from);
        EXPECT_NEAR(served, periods, 2.0 + periods / 10.0);
    }

    TEST_F(AsioOnJack, anXrunRaisesTheOverloadFlagAndTheDeviceRunsOn)
    {
        REQUIRE_SHARED_SERVER();
        BuildRampGraph();
        device->SetzmDXDSPOn(true);
        ASSERT_TRUE(device->zmDXDSPOn());
        test::JackTestClient staller("", Unique("nd-asio-staller"), 1);
        ASSERT_TRUE(staller.IsOpen());
        ASSERT_TRUE(staller.Start());
        ASSERT_TRUE(staller.Connect(DevicePort(0), 0));
        device->SetzmDXOverload(false);

        staller.StallOnce(100ms);
        EXPECT_TRUE(WaitFor([&] { return device->zmDXOverload(); }))
            << "the server's xrun reaches the device as an overload";
        const std::uint64_t served = device->ServedPeriods();
        EXPECT_TRUE(WaitFor([&] { return device->ServedPeriods() > served + 4; }));
        EXPECT_TRUE(device->zmDXDSPOn());
        EXPECT_EQ(gui.RunPending(), 0) << "an xrun restarts nothing";
    }

    // A server of the test's own, so killing it disturbs nobody else.
    class OwnServer {
    public:
        explicit OwnServer(std::string name)
            : name_(std::move(name))
        {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            std::vector<std::string> args = { "jackd", "-n", name_, "--no-realtime", "-d", "dummy",
                "-r", "48000", "-p", "256" };
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            if (posix_spawnp(&pid_, "jackd", &actions, nullptr, argv.data(), environ) != 0)
                pid_ = 0;
            posix_spawn_file_actions_destroy(&actions);
        }
        ~OwnServer()
        {
            Kill();
            RemoveLeftovers();
        }
        bool Started() const { return pid_ != 0; }
        // A busy machine may take a while to bring a server up.
        bool Answers()
        {
            return WaitFor(
                [this] {
                    test::JackTestClient probe(name_, Unique("nd-asio-probe"), 0);
                    return probe.IsOpen();
                },
                30s);
        }
        void Kill()
        {
            if (pid_ == 0)
                return;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
        // A killed server leaves its shared memory behind; the names are this test's own.
        void RemoveLeftovers()
        {
            for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
                const std::string file = entry.path().filename().string();
                if (file.starts_with("jack_" + name_ + "_")
                    || (file.starts_with("jack_sem.")
                        && file.find("_" + name_ + "_") != std::string::npos)) {
                    std::error_code ignored;
                    std::filesystem::remove(entry.path(), ignored);
                }
            }
        }
        const std::string& Name() const { return name_; }

    private:
        std::string name_;
        pid_t pid_ = 0;
    };

    TEST_F(AsioOnJack, aServerKilledMidRunStopsTheDeviceWithItsTextAndTheProgramLivesOn)
    {
        REQUIRE_SHARED_SERVER(); // jackd is installed where the shared server runs
        // A fixed name: the server table of JACK's shared memory holds few servers, and the entry
        // a killed server leaves behind is reclaimed only by a server of the same name.
        OwnServer server("nd-asio-doomed");
        ASSERT_TRUE(server.Started());
        ASSERT_TRUE(server.Answers());
        device->SetServerNames({ server.Name() });
        device->SetzmDXDeviceNo(1);
        BuildRampGraph();
        device->SetzmDXDSPOn(true);
        ASSERT_TRUE(device->zmDXDSPOn());
        ASSERT_TRUE(WaitFor([&] { return device->ServedPeriods() > 8; }, 30s));

        server.Kill();
        ASSERT_TRUE(gui.RunUntil([&] { return !device->zmDXDSPOn(); }))
            << "the shutdown reached the GUI thread";
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, LangText("CASIO_NoDriver"));
        EXPECT_EQ(dialogs.calls[0].title, LangText("CASIO_NoDriverCaption"));

        // Still alive: starting again finds no server and says so.
        dialogs.calls.clear();
        device->SetzmDXDSPOn(true);
        EXPECT_FALSE(device->zmDXDSPOn());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, LangText("CASIO_NoDriver"));
    }

    TEST_F(AsioOnJack, aServerThatIsNotThereGivesTheNoDriverText)
    {
        device->SetServerNames({ Unique("nd-asio-nowhere") });
        device->SetzmDXDeviceNo(1);
        device->SetzmDXDSPOn(true);
        EXPECT_FALSE(device->zmDXDSPOn());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, LangText("CASIO_NoDriver"));
        EXPECT_EQ(dialogs.calls[0].title, LangText("CASIO_NoDriverCaption"));
    }

    TEST_F(AsioOnJack, theDeviceListNamesTheDefaultServerWithItsPortsAndTheNamedOnes)
    {
        REQUIRE_SHARED_SERVER();
        const std::string nowhere = Unique("nd-asio-nowhere");
        const std::string text = AsioDeviceListText({ nowhere });
        EXPECT_NE(
            text.find("  default (default): running\n    outputs: system:playback_1 (default), "
                      "system:playback_2"),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("    inputs: system:capture_1 (default)"), std::string::npos) << text;
        EXPECT_NE(text.find("  " + nowhere + ": not running\n"), std::string::npos) << text;
    }

    TEST_F(AsioOnJack, aMissingJackLibraryGivesTheInterfaceNotFoundText)
    {
        const std::string real = JackLibraryName();
        SetJackLibraryName("libjack-nd-missing.so.0");
        TzmDXASIO* missing = device; // the fixture's device has not loaded anything yet
        missing->SetzmDXDSPOn(true);
        SetJackLibraryName(real);
        EXPECT_FALSE(missing->zmDXDSPOn());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, LangText("CASIO_zmDXExternNotFound"));
        EXPECT_EQ(dialogs.calls[0].title, LangText("CASIO_zmDXExternNotFoundCaption"));
    }

} // namespace
} // namespace nd
