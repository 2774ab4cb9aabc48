// EventLoopDispatcher: the GUI dispatcher of the window program. Calls posted from other threads
// (the graphics timer's ticks, the devices' reports) run in the Qt event loop of the thread that
// made the dispatcher, in posting order.
// Thread: Post from any thread (never the audio thread: Qt's event queue takes a lock); the
// dispatcher is made and destroyed on the GUI thread, whose event loop runs the calls.
#pragma once

#include "engine/GuiDispatcher.h"

#include <functional>
#include <memory>

class QObject;

namespace nd {

class EventLoopDispatcher : public GuiDispatcher {
public:
    EventLoopDispatcher();
    ~EventLoopDispatcher() override;

    void Post(std::function<void()> call) override;

private:
    // The calls are queued to this object: they are dropped, never run, once it is gone.
    std::unique_ptr<QObject> receiver_;
};

} // namespace nd
