// TzmDXMessagerLink: a component's endpoint in the message system: the channels it listens and
// sends on, the hub it belongs to, and the guards that keep a link from echoing a message.
// Thread: GUI (or the MIDI reception thread that sends); may allocate.
#pragma once

#include "engine/Stream.h"
#include "engine/TDXMsg.h"

#include <functional>

namespace nd {

class Component;
class TzmDXMessager;

using TzmDXMessagerReceiveProc = std::function<void(Component* sender, TDXMsg& msg)>;
using TzmDXLinkNotify = std::function<void()>;

class TzmDXMessagerLink;

// Anything that takes part in broadcasts: engine components and the message-bound controls.
class TzmDXLinkHolder {
public:
    virtual ~TzmDXLinkHolder() = default;
    virtual TzmDXMessagerLink& zmDXMessagerLink() = 0;
};

class TzmDXMessagerLink {
public:
    explicit TzmDXMessagerLink(Component& owner);
    ~TzmDXMessagerLink();
    TzmDXMessagerLink(const TzmDXMessagerLink&) = delete;
    TzmDXMessagerLink& operator=(const TzmDXMessagerLink&) = delete;

    Component& Owner() const { return owner_; }

    const TDXMsgChannel& ReceiveChannel() const { return receiveChannel_; }
    const TDXMsgChannel& SendChannel() const { return sendChannel_; }
    TzmDXMessager* Messager() const { return messager_; }
    bool ReceiveOn() const { return receiveOn_; }
    bool SendOn() const { return sendOn_; }
    void SetReceiveChannel(const TDXMsgChannel& channel);
    void SetSendChannel(const TDXMsgChannel& channel);
    void SetMessager(TzmDXMessager* messager);
    void SetReceiveOn(bool on);
    void SetSendOn(bool on);

    TzmDXLinkNotify OnChangeBevore;
    TzmDXLinkNotify OnChangeAfter;
    TzmDXMessagerReceiveProc OnMessageReceive;

    // Set around code that updates the owner's value from a received message, so the update is
    // not sent back out.
    bool SendMuted = false;
    // The name of the message being delivered to this link right now on the calling thread;
    // "M_No" when none. Kept per thread, so a delivery on the MIDI thread neither races with nor
    // mutes a send the GUI thread makes at the same moment.
    ShortString Receiving() const;

    void SendMsg(TDXMsg& msg);
    void SendName(std::string_view name);
    void SendDouble(std::string_view name, double value);
    void SendDB(std::string_view name, double value);
    void SendInt(std::string_view name, std::int32_t value);
    void SendBool(std::string_view name, bool value);
    void Deliver(Component* sender, TDXMsg& msg);

    void SaveLink(Stream& s) const;
    void LoadLink(Stream& s);
    void AddLinkSize(int& size) const;

    // The hub was destroyed.
    void MessagerDestroyed(Component* messager);

private:
    template <class T> void Change(T& field, const T& value);

    Component& owner_;
    TDXMsgChannel receiveChannel_ = "ALL";
    TDXMsgChannel sendChannel_ = "CHANNEL1";
    TzmDXMessager* messager_ = nullptr;
    bool receiveOn_ = true;
    bool sendOn_ = true;
};

} // namespace nd
