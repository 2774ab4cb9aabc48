// TzmDXTransChannel: one extra output channel of a multichannel node. Its input list names that
// node, so pulling the channel pulls the node, whose Process writes the channel's buffer.
// Thread: GetOutput runs on the audio thread (lock-free, no allocation); setters on the GUI
// thread. Attaching, enabling and renumbering are ignored while running (the graph is frozen).
#pragma once

#include "engine/TzmDXTransInput.h"

#include <string>

namespace nd {

class TzmDXTransMultiChannel;

class TzmDXTransChannel : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransChannel(Component* owner);
    ~TzmDXTransChannel() override;

    bool zmDXEnabled() const { return enabled_; }
    void SetzmDXEnabled(bool enabled);
    TDXChannel zmDXChannel() const { return channel_; }
    void SetzmDXChannel(TDXChannel channel);
    TzmDXTransMultiChannel* zmDXTransMultiChannel() const { return multi_; }
    // Taken only when the node accepts channels; the channel then joins it (when enabled) and
    // takes its block size and rate.
    void SetzmDXTransMultiChannel(TzmDXTransMultiChannel* multi);
    // The same by component name among the owner's components (form data, the registry).
    std::string zmDXTransMultiChannelName() const;
    void SetzmDXTransMultiChannelName(const std::string& name);

    const std::int32_t* GetOutput(int count, bool toggle) override;
    void Loaded() override;
    void Notification(Component* component, Operation operation) override;

private:
    friend class TzmDXTransMultiChannel;
    bool Frozen() const;
    // The multichannel node is being destroyed.
    void MultiChannelGone(const TzmDXTransMultiChannel* multi);

    bool enabled_ = true;
    TDXChannel channel_ = 0;
    TzmDXTransMultiChannel* multi_ = nullptr;
    Component* multiComponent_ = nullptr; // the same object, for free-notification comparisons
    std::string pendingMultiName_; // named while loading, resolved by Loaded
};

} // namespace nd
