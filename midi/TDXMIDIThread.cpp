/*
 * Runs the reception loop for an open input. It sleeps on the reception's semaphore until a notice
 * arrives or the next port check is due, handles each notice, and hands work for the GUI thread
 * through a shared link object. The link is held both by the thread object and by each posted
 * call, so a call that runs after Stop finds a null input and does nothing. Stop must run before
 * the input, reception or ring go away, as the loop holds references to all three.
 */
#include "midi/TDXMIDIThread.h"

#include "engine/GuiDispatcher.h"
#include "engine/RealTimeScheduling.h"
#include "engine/SpscRing.h"
#include "engine/ThreadName.h"
#include "midi/MidiEventRing.h"
#include "midi/TzmDXMidiIn.h"

#include <algorithm>

namespace nd {

// Short messages the GUI thread may lag behind before the synchronized handler misses some.
inline constexpr std::size_t kMidiSynchronizedCapacity = 1024;

// What the reception thread hands to the GUI thread; it outlives the thread while a posted call
// still holds it.
struct TDXMIDIThread::GuiLink {
    TzmDXMidiIn* input = nullptr; // GUI thread only; null once the thread stopped
    SpscRing<TMIDIShortEvent> synchronized { kMidiSynchronizedCapacity };
    std::atomic<bool> drainPending { false };
    std::atomic<bool> overflow { false };
    std::atomic<bool> portGone { false };

    // GUI thread. Every step looks at input again: a handler may close the port.
    void Drain()
    {
        // Cleared before draining, so a message pushed during the drain posts a new call instead
        // of waiting on one already running.
        drainPending.store(false, std::memory_order_seq_cst);
        TMIDIShortEvent e = 0;
        while (input && synchronized.TryPop(e))
            input->DispatchShortInputSynchronized(e, 0);
        if (input && overflow.exchange(false))
            input->DispatchSysExOverflow();
        if (input && portGone.exchange(false))
            input->ReportPortGone();
    }
};

TDXMIDIThread::TDXMIDIThread(TzmDXMidiIn& input, MidiReception& reception, MidiEventRing& ring,
    MidiApi api, std::string portName)
    : input_(input)
    , reception_(reception)
    , ring_(ring)
    , api_(api)
    , portName_(std::move(portName))
    , gui_(std::make_shared<GuiLink>())
{
    // Set before the thread starts, because the thread may post a drain at once. The first port
    // check comes one interval after construction.
    gui_->input = &input;
    nextWatch_ = std::chrono::steady_clock::now() + kMidiPortWatchInterval;
    thread_ = std::thread([this] { Run(); });
}

TDXMIDIThread::~TDXMIDIThread() { Stop(); }

void TDXMIDIThread::Stop()
{
    // Set to null first, so drains already posted stop reaching the component. The wake lets a
    // waiting loop see stop_ without waiting out its timeout.
    gui_->input = nullptr;
    stop_.store(true, std::memory_order_release);
    reception_.Wake();
    if (thread_.joinable())
        thread_.join();
}

void TDXMIDIThread::Run()
{
    SetCurrentThreadName("nd-midi");
    // A message should reach its handler within the period it arrived in, also on a busy machine.
    AskForRealTimeScheduling(kMidiThreadPriority);
    while (!stop_.load(std::memory_order_acquire)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextWatch_) {
            WatchPort();
            nextWatch_ = now + kMidiPortWatchInterval;
        }
        // Sleeps at most until the next port check. A release left over from an earlier notice
        // only makes one pass find nothing.
        reception_.Wait(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(nextWatch_ - now, std::chrono::steady_clock::duration::zero())));
        MidiNotice notice;
        // stop_ is checked for each notice, so Stop does not wait for a backlog to be handled.
        while (!stop_.load(std::memory_order_acquire) && reception_.TakeNotice(notice))
            Handle(notice);
    }
    // The watch system was made on this thread and is dropped on it.
    watchSystem_.reset();
}

void TDXMIDIThread::Handle(const MidiNotice& notice)
{
    if (notice.kind == MidiNotice::Kind::LongLost) {
        gui_->overflow.store(true);
        PostGuiDrain();
        return;
    }
    if (notice.kind == MidiNotice::Kind::Long) {
        MidiEventItem item;
        item.timeMs = MidiClockMs();
        item.buffer = notice.buffer;
        // PushEvent is false both when the item was dropped and when it just filled the ring, so
        // the overflow handler hears of either case.
        item.length = notice.data;
        if (!ring_.PushEvent(item)) {
            gui_->overflow.store(true);
            PostGuiDrain();
        }
        return;
    }
    // Single-byte messages pack with zero data bytes, so the whole word equals the status byte.
    if (notice.data == kMidiActiveSensing || notice.data == kMidiTimingClock
        || input_.zmDXSysexOnly())
        return;
    input_.DispatchShortInput(notice.data, 0);
    if (input_.OnzmDXMidiInputSynchronized) {
        // A full hand-over ring drops the message for the synchronized handler only; the direct
        // handler above already had it.
        gui_->synchronized.TryPush(notice.data);
        PostGuiDrain();
    }
}

void TDXMIDIThread::WatchPort()
{
    // Once the port was reported gone, the loop stops listing ports.
    if (goneReported_)
        return;
    if (!watchSystem_)
        watchSystem_ = CreateMidiPortSystem(api_);
    std::vector<std::string> names;
    // A failed listing counts as the port being gone.
    const bool listed = watchSystem_->ListPorts(MidiDirection::Input, names) == MidiStatus::Ok;
    if (listed && std::find(names.begin(), names.end(), portName_) != names.end())
        return;
    goneReported_ = true;
    gui_->portGone.store(true);
    PostGuiDrain();
}

void TDXMIDIThread::PostGuiDrain()
{
    GuiDispatcher* dispatcher = MainGuiDispatcher();
    // The exchange lets only the first request of a burst post a call. Without a dispatcher
    // nothing is posted and the flags stay set.
    if (!dispatcher || gui_->drainPending.exchange(true, std::memory_order_seq_cst))
        return;
    dispatcher->Post([link = gui_] { link->Drain(); });
}

} // namespace nd
