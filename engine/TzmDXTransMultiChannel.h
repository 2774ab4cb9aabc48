// TzmDXTransMultiChannel: a node that fills extra output channels besides its own buffer. Its
// channels (TzmDXTransChannel) join it and are kept sorted by their channel number.
// Thread: GetOutput, Process and ClearBuffer run on the audio thread (lock-free, no allocation);
// the channel list changes on the GUI thread, only while stopped.
#pragma once

#include "engine/TzmDXTransInput.h"

#include <vector>

namespace nd {

class TzmDXTransChannel;

class TzmDXTransMultiChannel : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransMultiChannel(Component* owner);
    ~TzmDXTransMultiChannel() override;

    // The enabled channels attached to this node, by zmDXChannel ascending.
    const std::vector<TzmDXTransChannel*>& Channels() const { return channels_; }
    TzmDXTransChannel* FirstChannel() const { return firstChannel_; }
    bool AcceptsChannels() const { return acceptsChannels_; }
    virtual void ChannelsChanged() { }

    void PropagateSetting(int kind) override;
    // Also zeroes count samples of every channel's buffer.
    void ClearBuffer(int count) override;
    // Also marks every enabled channel changed in the 3D view.
    void AfterChange() override;

protected:
    // Node classes that write extra channels (file input, granular, pan-out) accept them.
    void SetAcceptsChannels(bool accepts) { acceptsChannels_ = accepts; }

private:
    friend class TzmDXTransChannel;
    void AddChannel(TzmDXTransChannel* channel);
    void RemoveChannel(TzmDXTransChannel* channel);
    // Re-sorts after a change of membership or channel number.
    void ChannelListChanged();

    std::vector<TzmDXTransChannel*> channels_;
    TzmDXTransChannel* firstChannel_ = nullptr;
    bool acceptsChannels_ = false;
};

} // namespace nd
