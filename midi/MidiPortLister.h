// MidiPortLister: a port component's way to its back end: which back end, and a system object
// for it made when first needed (and made again when the back end changes).
// Thread: the owning component's thread (GUI); listing may allocate and block.
#pragma once

#include "platform/rtmidi/MidiPortSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace nd {

class MidiPortLister {
public:
    explicit MidiPortLister(MidiApi api)
        : api_(api)
    {
    }
    MidiApi Api() const { return api_; }
    void SetApi(MidiApi api) { api_ = api; }
    MidiPortSystem& System()
    {
        if (!system_ || system_->Api() != api_)
            system_ = CreateMidiPortSystem(api_);
        return *system_;
    }
    // The port names now; empty when the back end does not answer.
    std::vector<std::string> Names(MidiDirection direction)
    {
        std::vector<std::string> names;
        System().ListPorts(direction, names);
        return names;
    }

private:
    MidiApi api_;
    std::unique_ptr<MidiPortSystem> system_;
};

} // namespace nd
