/*
 * Has no Process of its own. The chosen channel is kept as the base class's thru channel, and
 * InputMode returns imSilence while muted, else imBypass. Channel and mute can also be set by
 * named messages, and both are saved to the stream.
 */
#include "nodes/TzmDXTransSwitch.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/StreamPrimitives.h"

namespace nd {

const ClassInfo& TzmDXTransSwitch::StaticClassInfo()
{
    using N = TzmDXTransSwitch;
    static const ClassInfo info = [] {
        ClassInfoBuilder<N> b("TzmDXTransSwitch", &TzmDXTransInput::StaticClassInfo());
        b.Integer("zmDXChannel", &N::zmDXChannel, &N::SetzmDXChannel)
            .Boolean("zmDXMute", &N::zmDXMute, &N::SetzmDXMute)
            .String("zmDXMessageChannel", &N::zmDXMessageChannel, &N::SetzmDXMessageChannel)
            .String("zmDXMessageMute", &N::zmDXMessageMute, &N::SetzmDXMessageMute);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransSwitch::TzmDXTransSwitch(Component* owner)
    : TzmDXTransInput(owner)
{
}

// The channel is the node's pass-through input: the node model's bypass mode delivers it.
void TzmDXTransSwitch::SetzmDXChannel(TDXChannel channel) { SetzmDXThruChannel(channel); }

void TzmDXTransSwitch::SetzmDXMute(bool mute) { ChangeValue(mute_, mute); }

void TzmDXTransSwitch::SetzmDXMessageChannel(const std::string& name)
{
    ChangeValue(messageChannel_, ShortString(name));
}

void TzmDXTransSwitch::SetzmDXMessageMute(const std::string& name)
{
    ChangeValue(messageMute_, ShortString(name));
}

void TzmDXTransSwitch::MessageReceive(Component* sender, TDXMsg& msg)
{
    TzmDXTransInput::MessageReceive(sender, msg);
    // Message channel values pass through ClampChannel before they are set.
    if (msg.Name == messageChannel_)
        SetzmDXChannel(ClampChannel(msg.IntValue));
    // Checked apart from the channel name, so a message whose name matches both sets both.
    if (msg.Name == messageMute_)
        SetzmDXMute(msg.BoolValue);
}

void TzmDXTransSwitch::SaveToStream(Stream& s)
{
    TzmDXTransInput::SaveToStream(s);
    WriteBool(s, zmDXMute());
    WriteInt(s, zmDXChannel());
}

void TzmDXTransSwitch::LoadFromStream(Stream& s, int version)
{
    TzmDXTransInput::LoadFromStream(s, version);
    // Both values are read before either is set.
    const bool mute = ReadBool(s);
    const std::int32_t channel = ReadInt(s);
    SetzmDXMute(mute);
    SetzmDXChannel(ClampChannel(channel));
}

void TzmDXTransSwitch::AddStreamSize(int& size)
{
    TzmDXTransInput::AddStreamSize(size);
    // One byte for the mute flag and four for the channel, as SaveToStream writes.
    size += 5;
}

} // namespace nd
