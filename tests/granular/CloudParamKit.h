// A node that owns cloud parameter sets for the tests, linked to a message hub that logs every
// announcement, and counters for the sets' change events.
// Thread: test thread.
#pragma once

#include "engine/TzmDXMessager.h"
#include "engine/TzmDXTrans.h"
#include "granular/TzmDXTransCloudParam2.h"

#include <string>
#include <vector>

namespace nd::test {

struct Announcement {
    std::string name;
    double dbl = 0.0;
    std::int32_t integer = 0;
    bool operator==(const Announcement&) const = default;
};

struct CloudParamKit {
    Component form { nullptr };
    TzmDXMessager* hub = new TzmDXMessager(&form);
    TzmDXTrans* node = new TzmDXTrans(&form);
    TzmDXTransCloudParam2 set { *node };
    TzmDXTransCloudParam1 cloud { *node };
    std::vector<Announcement> announced;
    std::vector<std::string> events; // "before" and "after", in order

    CloudParamKit()
    {
        hub->SetName("Hub");
        node->SetName("Cloud");
        node->SetzmDXSampleCountDSP(16);
        node->zmDXMessagerLink().SetMessager(hub);
        hub->OnzmDXBroadCast = [this](Component*, const TDXMsgChannel&, TDXMsg& msg) {
            announced.push_back({ msg.Name.Str(), msg.DblValue, msg.IntValue });
        };
        set.OnChangeBevore = [this](TzmDXTransCloudParam1&) { events.push_back("before"); };
        set.OnChangeAfter = [this](TzmDXTransCloudParam1&) { events.push_back("after"); };
    }

    // The glided copies follow their properties at once.
    void Jump()
    {
        node->SetzmDXMorphTime(0.0);
        set.GlideStep();
        cloud.GlideStep();
    }
};

} // namespace nd::test
