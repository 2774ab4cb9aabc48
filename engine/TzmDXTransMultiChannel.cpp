/*
 * Keeps the channel objects attached to a multichannel node and fans node-wide operations out to
 * them: propagation, buffer clearing and change marks. Channels join and leave through the friend
 * calls AddChannel and RemoveChannel. Each change re-sorts the list and refreshes firstChannel_.
 * The destructor tells every remaining channel that the node is gone.
 */
#include "engine/TzmDXTransMultiChannel.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXTransChannel.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXTransMultiChannel::StaticClassInfo()
{
    static const ClassInfo info = ClassInfoBuilder<TzmDXTransMultiChannel>(
        "TzmDXTransMultiChannel", &TzmDXTransInput::StaticClassInfo())
                                      .Build();
    return info;
}

TzmDXTransMultiChannel::TzmDXTransMultiChannel(Component* owner)
    : TzmDXTransInput(owner)
{
}

TzmDXTransMultiChannel::~TzmDXTransMultiChannel()
{
    // Disabled channels hear of it through free-notification; members are let go here, while
    // this node is still whole.
    for (TzmDXTransChannel* channel : channels_)
        channel->MultiChannelGone(this);
}

void TzmDXTransMultiChannel::AddChannel(TzmDXTransChannel* channel)
{
    // Adding a channel twice is ignored, so it neither re-sorts nor notifies.
    if (std::find(channels_.begin(), channels_.end(), channel) != channels_.end())
        return;
    channels_.push_back(channel);
    ChannelListChanged();
}

void TzmDXTransMultiChannel::RemoveChannel(TzmDXTransChannel* channel)
{
    auto it = std::find(channels_.begin(), channels_.end(), channel);
    if (it == channels_.end())
        return;
    channels_.erase(it);
    ChannelListChanged();
}

void TzmDXTransMultiChannel::ChannelListChanged()
{
    // stable_sort keeps channels with the same number in the order they joined; for example, two
    // channels numbered 2 stay in join order.
    std::stable_sort(channels_.begin(), channels_.end(),
        [](const TzmDXTransChannel* a, const TzmDXTransChannel* b) {
            return a->zmDXChannel() < b->zmDXChannel();
        });
    firstChannel_ = channels_.empty() ? nullptr : channels_.front();
    NotifyDesigners();
    ChannelsChanged();
}

void TzmDXTransMultiChannel::PropagateSetting(int kind)
{
    if (!BeginPropagating())
        return;
    PushToInputs(kind);
    // These calls sit inside the same propagating guard as the inputs, so a push that comes back
    // to this node through a channel returns early.
    for (std::size_t i = 0; i < channels_.size(); ++i)
        PushSetting(*channels_[i], kind);
    EndPropagating();
}

void TzmDXTransMultiChannel::ClearBuffer(int count)
{
    TzmDXTransInput::ClearBuffer(count);
    for (TzmDXTransChannel* channel : channels_)
        channel->ClearBuffer(count);
}

void TzmDXTransMultiChannel::AfterChange()
{
    TzmDXTransInput::AfterChange();
    for (TzmDXTransChannel* channel : channels_)
        if (channel->zmDXEnabled())
            channel->zmDXTangleLink().SetChanged(true);
}

} // namespace nd
