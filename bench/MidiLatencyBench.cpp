// The MIDI input's speed. MidiReceptionCost: what one short message costs from the back end
// handing it in to the handler on the reception thread, and the reception thread's own CPU time
// per message. MidiLatencyOnJack: on a JACK server (scripts/with_jack.sh), the time from another
// client writing a controller into the input's port to the handler having set the parameter it
// drives (an atomic the audio thread would read): median, p99 and largest, in microseconds.
#include "midi/TzmDXMidiIn.h"
#include "tests/midi/FakeMidiPortSystem.h"
#include "tests/support/JackMidiPeer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>

namespace nd {
namespace midi_latency_bench {

    std::int64_t SteadyNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::int64_t ThreadCpuNs()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::int64_t { t.tv_sec } * 1000000000 + t.tv_nsec;
    }

    void MidiReceptionCost(benchmark::State& state)
    {
        test::FakeMidiWorld world;
        world.inputs = { "Keys:out" };
        test::FakeMidiScope scope(world);
        TzmDXMidiIn in(nullptr);
        std::atomic<std::int64_t> handled { 0 };
        std::atomic<double> parameter { 0 };
        std::int64_t threadCpuStart = -1;
        std::atomic<std::int64_t> threadCpuNs { 0 };
        in.OnzmDXMidiInput = [&](TMIDIShortEvent e) {
            if (threadCpuStart < 0)
                threadCpuStart = ThreadCpuNs();
            parameter.store(ShortEventData2(e) / 127.0, std::memory_order_relaxed);
            threadCpuNs.store(ThreadCpuNs() - threadCpuStart, std::memory_order_relaxed);
            handled.fetch_add(1, std::memory_order_release);
        };
        in.SetzmDXProductName("Keys:out");
        in.OpenDevice();
        in.StartInput();
        std::int64_t sent = 0;
        for (auto _ : state) {
            world.Feed({ 0xB0, 0x07, static_cast<std::uint8_t>(sent & 0x7F) });
            ++sent;
            // Keep within the notice ring: wait when the reception thread lags far behind.
            while (sent - handled.load(std::memory_order_acquire) > 1024)
                std::this_thread::yield();
        }
        while (handled.load(std::memory_order_acquire) < sent)
            std::this_thread::yield();
        state.SetItemsProcessed(sent);
        state.counters["nd-midi CPU ns/msg"] = sent > 1
            ? static_cast<double>(threadCpuNs.load()) / static_cast<double>(sent - 1)
            : 0.0;
        in.CloseDevice();
    }
    BENCHMARK(MidiReceptionCost)->UseRealTime();

    void MidiLatencyOnJack(benchmark::State& state)
    {
        constexpr int kMessages = 1000;
        constexpr int kPerPeriod = 4;
        test::JackMidiPeer sender("nd-midi-bench");
        if (!sender.IsOpen()) {
            state.SkipWithError("no JACK server answers; run under scripts/with_jack.sh");
            return;
        }
        TzmDXMidiIn in(nullptr);
        in.SetzmDXMidiApi(MidiApi::JackMidi);
        std::atomic<double> parameter { 0 };
        // Arrival times by message number (controller 1 + 2 carry it in 14 bits).
        std::vector<std::atomic<std::int64_t>> changedNs(kMessages);
        in.OnzmDXMidiInput = [&](TMIDIShortEvent e) {
            const int n = ShortEventData1(e) << 7 | ShortEventData2(e);
            parameter.store(ShortEventData2(e) / 127.0, std::memory_order_relaxed);
            if (n < kMessages)
                changedNs[static_cast<std::size_t>(n)].store(SteadyNs(), std::memory_order_relaxed);
        };
        in.SetzmDXProductName(sender.OutPort());
        in.OpenDevice();
        in.StartInput();
        if (!in.IsOpen()) {
            state.SkipWithError("the input did not open");
            return;
        }
        std::vector<std::int64_t> sentNs(kMessages, 0);
        for (auto _ : state) {
            test::JackMidiPeer::Message m;
            int taken = 0;
            // The sent ring is smaller than the run: it is read as the run goes.
            const auto takeSent = [&] {
                while (sender.TakeSent(m)) {
                    sentNs[static_cast<std::size_t>(m.bytes[1] << 7 | m.bytes[2])] = m.steadyNs;
                    ++taken;
                }
            };
            for (int n = 0; n < kMessages; ++n) {
                sender.Send({ 0xB0, static_cast<std::uint8_t>(n >> 7),
                    static_cast<std::uint8_t>(n & 0x7F) });
                if (n % kPerPeriod == kPerPeriod - 1) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(6));
                    takeSent();
                }
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (taken < kMessages && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                takeSent();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        in.CloseDevice();
        std::vector<double> latencyUs;
        for (int n = 0; n < kMessages; ++n) {
            const std::int64_t changed = changedNs[static_cast<std::size_t>(n)].load();
            if (changed > 0 && sentNs[static_cast<std::size_t>(n)] > 0)
                latencyUs.push_back((changed - sentNs[static_cast<std::size_t>(n)]) / 1000.0);
        }
        if (latencyUs.empty()) {
            state.SkipWithError("no message arrived");
            return;
        }
        std::sort(latencyUs.begin(), latencyUs.end());
        const auto at = [&](double q) {
            return latencyUs[static_cast<std::size_t>(
                q * static_cast<double>(latencyUs.size() - 1))];
        };
        state.counters["arrived"] = static_cast<double>(latencyUs.size());
        state.counters["median us"] = at(0.5);
        state.counters["p99 us"] = at(0.99);
        state.counters["max us"] = latencyUs.back();
    }
    BENCHMARK(MidiLatencyOnJack)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace midi_latency_bench
} // namespace nd
