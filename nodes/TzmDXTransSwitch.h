// TzmDXTransSwitch: passes the block of one chosen input on untouched, or silence while muted.
// Only the chosen input is computed.
// Thread: GetOutput and InputMode run on the audio thread (lock-free, no allocation); setters,
// messages and the stream operations on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXTransSwitch : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXTransSwitch(Component* owner);

    // The input passed on (0 .. 1024); no block when that input does not exist.
    TDXChannel zmDXChannel() const { return zmDXThruChannel(); }
    void SetzmDXChannel(TDXChannel channel);
    bool zmDXMute() const { return mute_.load(std::memory_order_relaxed); }
    void SetzmDXMute(bool mute);
    std::string zmDXMessageChannel() const { return messageChannel_.Str(); }
    void SetzmDXMessageChannel(const std::string& name);
    std::string zmDXMessageMute() const { return messageMute_.Str(); }
    void SetzmDXMessageMute(const std::string& name);

    int InputMode() const override { return zmDXMute() ? imSilence : imBypass; }
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    std::atomic<bool> mute_ { false };
    TDXMsgString messageChannel_ = "M_Value";
    TDXMsgString messageMute_ = "M_ValueBoolean";
};

} // namespace nd
