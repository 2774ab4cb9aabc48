// GuiDispatcher: how other threads hand calls to the GUI thread, and the dispatcher the program
// installs for its worker threads (the Qt program drives it from its event loop).
// Thread: Post from any thread; the posted calls run on the GUI thread.
#pragma once

#include <functional>

namespace nd {

class GuiDispatcher {
public:
    virtual ~GuiDispatcher() = default;
    // Queues call to run later on the GUI thread, in posting order. Never runs it inside Post,
    // so a worker never executes GUI code by accident.
    virtual void Post(std::function<void()> call) = 0;
};

// The dispatcher worker threads post to; nullptr until the program (or a test) sets one. Set it
// before starting any thread that uses it and keep it alive until those threads have ended.
GuiDispatcher* MainGuiDispatcher();
void SetMainGuiDispatcher(GuiDispatcher* dispatcher);

} // namespace nd
