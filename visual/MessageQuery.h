// MessageQuery: asks the hub a question by name and reads the answer from the same message: the
// node or device that knows the value sets Answered and fills it in during the broadcast.
// Thread: GUI (the hubs deliver synchronously on the caller's thread).
#pragma once

#include "engine/TDXMsg.h"
#include "engine/TzmDXMessagerLink.h"

#include <optional>
#include <string_view>

namespace nd {

// The answered message, or nothing when no member answered (no hub, nobody by that name).
inline std::optional<TDXMsg> Query(TzmDXMessagerLink& link, std::string_view name)
{
    TDXMsg msg = MakeMsg(name);
    link.SendMsg(msg);
    if (!msg.Answered)
        return std::nullopt;
    return msg;
}

} // namespace nd
