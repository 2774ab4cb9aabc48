#pragma once

#include <atomic>
#include <thread>

namespace nd {

// Keeps the library's threads out of our code while a client closes. The library stops its
// threads with an asynchronous cancel; one landing inside our (noexcept) handlers would end the
// process with std::terminate. Close() shuts the gate and waits until no handler is inside;
// handlers that arrive later see it shut and return at once.
class JackCallbackGate {
public:
    // A handler's stay inside the gate; Entered() says whether it may do its work.
    class Visit {
    public:
        explicit Visit(JackCallbackGate& gate)
            : gate_(gate)
        {
            gate_.inside_.fetch_add(1);
            entered_ = !gate_.shut_.load();
        }
        ~Visit() { gate_.inside_.fetch_sub(1); }
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;
        bool Entered() const { return entered_; }

    private:
        JackCallbackGate& gate_;
        bool entered_ = false;
    };

    // Called once the previous client's threads are gone: a handler cancelled between entering
    // and leaving may have left the count behind.
    void Open()
    {
        inside_.store(0);
        shut_.store(false);
    }
    // Handlers are short and never wait on the closing thread, so this wait ends.
    void Close()
    {
        shut_.store(true);
        while (inside_.load() != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<int> inside_ { 0 };
    std::atomic<bool> shut_ { true };
};

} // namespace nd
