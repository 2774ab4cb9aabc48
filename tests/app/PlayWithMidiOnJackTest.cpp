// The program as a performer runs it: "nimbulodovo --play --device jack --midi-in --midi-out" on
// a JACK server (scripts/with_jack.sh runs a dummy one). Another client sweeps a controller and
// the level on the program's JACK output follows the mapping's curve; an encoder step comes back
// out of the program's MIDI output as feedback.
#include "app/TfMidi.h"
#include "app/TzmNimbuloProps.h"
#include "support/JackLevelProbe.h"
#include "support/JackMidiPeer.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nd::test {
namespace {

    using namespace std::chrono_literals;

    // Runs the program with its output in a file; interrupted and waited for when destroyed.
    class RunningProgram {
    public:
        RunningProgram(const std::vector<std::string>& args, const std::filesystem::path& log)
            : log_(log)
        {
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(
                &actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
                pid_ = -1;
            posix_spawn_file_actions_destroy(&actions);
        }
        ~RunningProgram() { Stop(); }
        bool Started() const { return pid_ > 0; }
        // Waits until the output holds text; false when the time ran out.
        bool Says(const std::string& text, std::chrono::seconds timeout = 20s) const
        {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            while (Output().find(text) == std::string::npos)
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                else
                    std::this_thread::sleep_for(20ms);
            return true;
        }
        std::string Output() const { return ReadBytes(log_); }
        // Interrupts the program; its exit status, -1 when it did not exit normally.
        int Stop()
        {
            if (pid_ <= 0)
                return -1;
            kill(pid_, SIGINT);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }

    private:
        std::filesystem::path log_;
        pid_t pid_ = -1;
    };

    // The start sheet the program ships (its bells at 0 dB on the outputs), with a mapping that
    // brings controller 7 onto the left output level: -60 dB at 0 to 0 dB at 127 (75 % of the
    // row's -60 to 20 dB). It carries its load options, so its MIDI settings load whatever the
    // user's options say.
    void WriteSweptSheet(const std::string& program, const std::string& file)
    {
        TfMidi form;
        const std::filesystem::path folder = std::filesystem::path(program).parent_path();
        ASSERT_TRUE(form.LoadSheet(
            (folder / "NimbuloDovo.nbx").string(), (folder / "samples").string() + "/"));
        TnblMidiController level;
        level.Action = 31; // OutL Vol
        level.ControlNumber = 7;
        level.Map = { { 0, 0 }, { 127, 75 } };
        form.SetMapping({ { level }, {} });
        form.Opt().SetzmLoadChecks(true);
        form.Opt().SetzmLoadMidi(true);
        ASSERT_TRUE(form.SaveSheetFile(file));
    }

    TEST(PlayWithMidiOnJack, anotherClientsControllerSweepMovesTheLevelAndFeedbackComesBack)
    {
#ifndef ND_PROGRAM
        GTEST_SKIP() << "the program is not built";
#else
        JackMidiPeer sweeper("nd-sweeper");
        if (!sweeper.IsOpen())
            GTEST_SKIP() << "no JACK server answers; run the tests under scripts/with_jack.sh";
        JackLevelProbe listener("nd-listener");
        ASSERT_TRUE(listener.IsOpen());
        TempFolder folder;
        const std::string sheet = (folder.Path() / "swept.nbx").string();
        WriteSweptSheet(ND_PROGRAM, sheet);

        RunningProgram program(
            { ND_PROGRAM, "--play", "--device", "jack", "--seconds", "60", "--midi-in",
                sweeper.OutPort(), "--midi-out", sweeper.InPort(), sheet },
            folder.Path() / "play.txt");
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.Says("nimbulodovo: MIDI feedback to " + sweeper.InPort()))
            << program.Output();
        ASSERT_TRUE(program.Says("nimbulodovo: mapping MIDI from " + sweeper.OutPort()))
            << program.Output();
        ASSERT_TRUE(listener.Connect("^NimbuloDovo[^:]*:out_1$"));

        // The level follows the sweep: the curve gives 15 dB a step. The bells ring and fade and
        // the sheet's expander works on the sum, so each step is checked for its direction and
        // a clear size, and the whole sweep for at least the curve's span.
        const int steps[] = { 32, 64, 96, 127 };
        std::vector<double> levels;
        for (int value : steps) {
            ASSERT_TRUE(sweeper.Send({ 0xB0, 7, static_cast<std::uint8_t>(value) }));
            std::this_thread::sleep_for(400ms); // the level glides over the morph time
            levels.push_back(listener.LevelDb(600ms));
        }
        for (std::size_t i = 1; i < levels.size(); ++i)
            EXPECT_GT(levels[i] - levels[i - 1], 8)
                << "from " << steps[i - 1] << " to " << steps[i];
        EXPECT_GT(levels.back() - levels.front(), 60.0 * (127 - 32) / 127 - 3);
        EXPECT_GT(levels.back(), -40) << "the bells at 0 dB";
        ASSERT_TRUE(sweeper.Send({ 0xB0, 7, 0 }));
        std::this_thread::sleep_for(400ms);
        EXPECT_LT(listener.LevelDb(300ms), levels.front() - 20) << "the floor mutes";

        // An encoder step from there is applied (last value 1 after 0) and sent back: the row's
        // value at 1 of 127.
        // (What the sheet's load sent out before is not looked at.)
        JackMidiPeer::Message feedback;
        while (sweeper.Take(feedback)) { }
        feedback.size = 0;
        ASSERT_TRUE(sweeper.Send({ 0xB0, 96, 7 }));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!sweeper.Take(feedback) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        const double dB = -60 + 60.0 / 127;
        EXPECT_EQ(feedback.Bytes(),
            (std::vector<std::uint8_t> {
                0xB0, 7, static_cast<std::uint8_t>(std::nearbyint((dB + 60) / 80 * 127)) }))
            << program.Output();

        EXPECT_EQ(program.Stop(), 0);
        EXPECT_NE(program.Output().find("(interrupted)"), std::string::npos) << program.Output();
#endif
    }

} // namespace
} // namespace nd::test
