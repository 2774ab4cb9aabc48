// TzmDXMessager: the message hub. Broadcast delivers a message synchronously to every member
// whose receive channel matches; hubs can be members of other hubs.
// Thread: the sender's (GUI, or MIDI reception); takes no lock.
#pragma once

#include "engine/TzmDXComponentList.h"

#include <functional>
#include <string>
#include <vector>

namespace nd {

using TDXBroadCastMsgProc
    = std::function<void(Component* sender, const TDXMsgChannel& channel, TDXMsg& msg)>;

// Where the hub logs messages when debugging: the last lines, newest last.
class TzmDXDebugLog {
public:
    virtual ~TzmDXDebugLog() = default;
    virtual void AppendLine(const std::string& line) = 0;
    virtual int LineCount() const = 0;
    virtual void DeleteFirstLine() = 0;
    virtual void Clear() = 0;
};

class TzmDXMessager : public TzmDXComponentList {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXMessager(Component* owner);
    ~TzmDXMessager() override;

    bool zmDXBroadCast() const { return broadCast_; }
    void SetzmDXBroadCast(bool on);
    TzmDXDebugLog* zmDXDebugMemo() const { return debugMemo_; }
    void SetzmDXDebugMemo(TzmDXDebugLog* log) { debugMemo_ = log; }
    bool zmDXDebugTimerMessages() const { return debugTimerMessages_; }
    void SetzmDXDebugTimerMessages(bool on);
    TDXBroadCastMsgProc OnzmDXBroadCast;

    void Broadcast(Component* sender, const TDXMsgChannel& channel, TDXMsg& msg);

    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Loaded() override;

private:
    bool broadCast_ = true;
    TzmDXDebugLog* debugMemo_ = nullptr;
    bool debugTimerMessages_ = true;
};

} // namespace nd
