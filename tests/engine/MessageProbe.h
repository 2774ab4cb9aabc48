// An engine component for tests that records the messages its link receives and can react to
// them from inside MessageReceive.
// Thread: test thread.
#pragma once

#include "engine/TzmDXComponent.h"
#include "engine/TzmDXMessager.h"

#include <functional>
#include <string>
#include <vector>

namespace nd::test {

class MessageProbe : public TzmDXComponent {
public:
    MessageProbe(Component* owner, const std::string& name, TzmDXMessager* hub)
        : TzmDXComponent(owner)
    {
        SetName(name);
        zmDXMessagerLink().SetMessager(hub);
    }

    void MessageReceive(Component* sender, TDXMsg& msg) override
    {
        TzmDXComponent::MessageReceive(sender, msg);
        received.push_back(msg.Name.Str());
        senders.push_back(sender);
        if (onReceive)
            onReceive(msg);
    }

    void Send(std::string_view name) { zmDXMessagerLink().SendName(name); }

    std::vector<std::string> received;
    std::vector<Component*> senders;
    std::function<void(TDXMsg&)> onReceive;
};

} // namespace nd::test
