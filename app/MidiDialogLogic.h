// What the MIDI dialog does, without its window: the texts of the controller and key-group grids,
// editing an entry (types, from/to kept in order), Learn from the last MIDI message, the port
// lists, and "OK"/"Apply", which put the edited copy and the port choices in force. The window
// (TfMidiDlg with its curve editors) shows these and calls them; the form runs it through
// TfMidi::RunMidiDialog.
// Thread: GUI; may allocate.
#pragma once

#include "app/TnblMidiObjects.h"

#include <string>
#include <vector>

namespace nd {

class TfMidi;

class MidiDialogLogic {
public:
    enum class Page { General = 0, KeyGroups = 1, Controllers = 2 };

    // Takes a copy of the form's mapping and the MIDI options; lists the ports.
    explicit MidiDialogLogic(TfMidi& form);

    TnblMidiContainer& Mapping() { return mapping_; }

    // Grid cells, one row per entry (an empty list shows one blank row). Controller columns:
    // enable, type, channel, number, action, map; key-group columns: enable, type, channel,
    // from, to, action, map.
    std::vector<std::vector<std::string>> ControllerRows() const;
    // The texts of the type and action lists, in number order.
    static std::vector<std::string> ControllerTypeNames();
    static std::vector<std::string> KeyTypeNames();
    static std::vector<std::string> ActionNames();
    std::vector<std::vector<std::string>> KeyRows() const;
    static std::string EnableText(const TnblMidiObject& entry);
    static std::string ChannelText(const TnblMidiObject& entry);
    static std::string MapText(const TnblMidiMapSet& map);

    // Editing: a type other than Controller has no number (it becomes 0).
    static void SetType(TnblMidiController& entry, TnblControllerType type);
    // From and to stay ordered: raising from above to raises to, lowering to below from lowers
    // from.
    static void SetFrom(TnblMidiKey& entry, int key);
    static void SetTo(TnblMidiKey& entry, int key);
    // Learn from a message: a controller takes the kind, channel (unless it listens to all) and
    // number of a controller, program change, aftertouch or pitch bend message; false for any
    // other message. A key group takes a note's key as its first (with the channel) or last key.
    static bool LearnController(TnblMidiController& entry, TMIDIShortEvent event);
    static bool LearnKeyFrom(TnblMidiKey& entry, TMIDIShortEvent event);
    static bool LearnKeyTo(TnblMidiKey& entry, TMIDIShortEvent event);
    // The last short message the form handled: what Learn takes and "Last MIDI Input" shows.
    TMIDIShortEvent LastMidiEvent() const;

    // Port lists: "no port" first; outputs then the program's own port (when any port exists)
    // and every port.
    const std::vector<std::string>& InputPorts() const { return inputs_; }
    const std::vector<std::string>& OutputPorts() const { return outputs_; }
    int inputIndex = 0;
    int outputIndex = 0;
    bool thru = false;
    bool incDec = true;
    Page page = Page::General;

    // "OK" and "Apply": an undo step first when sheets carry MIDI settings, then the mapping,
    // the ports (opened at once), thru, increments and the page; the sheet counts as modified.
    void Apply();

private:
    TfMidi& form_;
    TnblMidiContainer mapping_;
    std::vector<std::string> inputs_;
    std::vector<std::string> outputs_;
};

} // namespace nd
