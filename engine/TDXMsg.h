// TDXMsg: the named value a component sends through a message hub; copied whole on every send.
// Thread: any; no allocation.
#pragma once

#include "engine/ShortString.h"

#include <cstdint>

namespace nd {

using TDXMsgChannel = ShortString;
using TDXMsgString = ShortString;

inline constexpr const char* kNoMessage = "M_No";

struct TDXMsg {
    ShortString Name = kNoMessage;
    bool Answered = false;
    double DblValue = 0.0;
    double dBValue = 0.0;
    bool BoolValue = false;
    std::int32_t IntValue = 0;
};

// A fresh message: all zero, named "M_No".
inline TDXMsg MakeMsg(std::string_view name)
{
    TDXMsg msg;
    msg.Name = name;
    return msg;
}

} // namespace nd
