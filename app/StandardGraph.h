// The program's standard sound graph as data: every node with its class, inputs, channel,
// message hub, sheet membership and form settings, in the order the form (and every sheet)
// lists them.
// Thread: GUI; may allocate.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace nd {

// The message hub a node's link belongs to.
enum class GraphHub { None, Vol, Grafik, Switch };

// Which sheet lists a node belongs to.
enum class GraphPersistence {
    None,
    Sheet, // Undo, Open and Save
    UndoOnly,
};

struct StandardGraphNode {
    std::string name;
    std::string className;
    std::vector<std::string> inputs; // zmDXInputList, in order
    // For a channel node (TzmDXTransChannel): the multichannel node it belongs to, and its
    // zmDXChannel. Empty for every other node.
    std::string channelOf;
    int channel = 0;
    GraphHub hub = GraphHub::None;
    GraphPersistence persistence = GraphPersistence::None;
    // Published property name and value text, applied in order while the form loads.
    std::vector<std::pair<std::string, std::string>> settings;
};

// Every node of the standard graph, families expanded, in form order.
const std::vector<StandardGraphNode>& StandardGraph();

// The output nodes in channel-offset order: OutL, OutR, Out2 .. Out9.
const std::vector<std::string>& StandardOutputNames();
// The output meters whose hold values ResetOutputMeters clears: PeakOutL, PeakOutR, Peak2 ..
// Peak9.
const std::vector<std::string>& StandardOutputMeterNames();

} // namespace nd
