/*
 * Backs the MIDI dialog with a working copy of the form's mapping and its MIDI options. The
 * constructor copies the mapping, builds the port lists and turns stored device numbers into list
 * indexes. The window edits the copy and the public fields through the static setters and Learn
 * functions. Apply turns the indexes back into device numbers and names and writes everything to
 * the form and its options.
 */
#include "app/MidiDialogLogic.h"

#include "app/ActionTable.h"
#include "app/TfMidi.h"
#include "app/TzmNimbuloProps.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXUndo.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"
#include "support/LanguageTables.h"

#include <algorithm>

namespace nd {
namespace MidiDialogParts {

    constexpr const char* kControllerTypeNames[kControllerTypeCount]
        = { "Controller", "Pitch Bend", "Channel Aftertouch", "Program Change" };
    constexpr const char* kKeyTypeNames[kKeyTypeCount] = { "Tone", "Velocity" };
    constexpr int kOutputListOffset = 2; // "no port", then the program's own port (-1)

    std::string ActionText(const TnblMidiObject& e)
    {
        return std::string(ActionEntry(e.Action).DisplayName);
    }

    bool IsNote(TMIDIShortEvent event)
    {
        const int kind = ShortEventStatus(event) & 0xF0;
        // Note off (0x80) and note on (0x90), on any channel.
        return kind == 0x80 || kind == 0x90;
    }

    void LearnChannel(TnblMidiObject& entry, TMIDIShortEvent event)
    {
        // The status's low nibble is the channel 0 to 15, stored as 1 to 16 because 0 means all
        // channels.
        if (entry.Channel != 0) // an entry for every channel stays one
            entry.Channel = (ShortEventStatus(event) & 0x0F) + 1;
    }

} // namespace MidiDialogParts

using namespace MidiDialogParts;

MidiDialogLogic::MidiDialogLogic(TfMidi& form)
    : form_(form)
    , mapping_(form.Mapping())
{
    const TzmNimbuloProps& opt = form.Opt();
    inputs_.push_back(LangText("nbl_MidiDeviceNo"));
    for (const std::string& name : form.MidiIn().PortNames())
        inputs_.push_back(name);
    outputs_.push_back(LangText("nbl_MidiDeviceNo"));
    const std::vector<std::string> outs = form.MidiOut().PortNames();
    if (!outs.empty()) {
        outputs_.push_back(kMidiOwnOutputName);
        outputs_.insert(outputs_.end(), outs.begin(), outs.end());
    }
    // An input device's index is its number + 1, behind "no port"; a stored -1 or lower lands on
    // 0, "no port".
    inputIndex = std::max(0, opt.zmMidiDeviceIn() + 1);
    // Outputs shift by two: -2 becomes 0 ("no port"), -1 the program's own port at 1, and device 0
    // index 2; lower values clamp to 0.
    outputIndex = std::max(0, opt.zmMidiDeviceOut() + kOutputListOffset);
    thru = opt.zmMidiThru();
    incDec = opt.zmMIDIIncDec();
    // A stored page outside 0 to 2 falls back to the nearest valid page.
    page = static_cast<Page>(std::clamp(opt.zmDialogIndexMidi(), 0, 2));
}

std::string MidiDialogLogic::EnableText(const TnblMidiObject& e)
{
    if (e.Receive && e.Send)
        return LangText("nbl_MidiListRSEnable");
    if (e.Receive)
        return LangText("nbl_MidiListREnable");
    // An entry that neither receives nor sends gets an empty cell.
    return e.Send ? LangText("nbl_MidiListSEnable") : std::string();
}

std::string MidiDialogLogic::ChannelText(const TnblMidiObject& e)
{
    return e.Channel == 0 ? LangText("nbl_MidiListChannelAll") : std::to_string(e.Channel);
}

std::string MidiDialogLogic::MapText(const TnblMidiMapSet& map)
{
    // Known curves show a name; any other shows the points text followed by its count, such as 3
    // for a three-point curve.
    if (map == DefaultMidiMap())
        return LangText("nbl_MidiListGridReset");
    if (map == InvertedMidiMap())
        return LangText("nbl_MidiListGridInvert");
    return LangText("nbl_MidiListGridPoints") + std::to_string(map.size());
}

std::vector<std::vector<std::string>> MidiDialogLogic::ControllerRows() const
{
    std::vector<std::vector<std::string>> rows;
    for (const TnblMidiController& c : mapping_.Controllers)
        rows.push_back(
            { EnableText(c), kControllerTypeNames[static_cast<int>(c.Type)], ChannelText(c),
                c.Type == TnblControllerType::Controller ? std::to_string(c.ControlNumber) : "-",
                ActionText(c), MapText(c.Map) });
    if (rows.empty())
        rows.emplace_back(6);
    return rows;
}

std::vector<std::string> MidiDialogLogic::ControllerTypeNames()
{
    return { std::begin(kControllerTypeNames), std::end(kControllerTypeNames) };
}

std::vector<std::string> MidiDialogLogic::KeyTypeNames()
{
    return { std::begin(kKeyTypeNames), std::end(kKeyTypeNames) };
}

std::vector<std::string> MidiDialogLogic::ActionNames()
{
    std::vector<std::string> names;
    for (const TActionEntry& entry : ActionTable())
        names.emplace_back(entry.DisplayName);
    return names;
}

std::vector<std::vector<std::string>> MidiDialogLogic::KeyRows() const
{
    std::vector<std::vector<std::string>> rows;
    for (const TnblMidiKey& k : mapping_.Keys)
        rows.push_back({ EnableText(k), kKeyTypeNames[static_cast<int>(k.Type)], ChannelText(k),
            std::to_string(k.From), std::to_string(k.To), ActionText(k), MapText(k.Map) });
    if (rows.empty())
        rows.emplace_back(7);
    return rows;
}

void MidiDialogLogic::SetType(TnblMidiController& entry, TnblControllerType type)
{
    entry.Type = type;
    // Keeps an old control number from staying on a type that has none.
    if (type != TnblControllerType::Controller)
        entry.ControlNumber = 0;
}

void MidiDialogLogic::SetFrom(TnblMidiKey& entry, int key)
{
    entry.From = key;
    // From 70 with To 60 drags To up, giving 70 to 70.
    entry.To = std::max(entry.To, key);
}

void MidiDialogLogic::SetTo(TnblMidiKey& entry, int key)
{
    entry.To = key;
    // To 40 with From 50 drags From down, giving 40 to 40.
    entry.From = std::min(entry.From, key);
}

bool MidiDialogLogic::LearnController(TnblMidiController& entry, TMIDIShortEvent event)
{
    TnblControllerType type {};
    // Standard MIDI status kinds: 0xB0 control change, 0xC0 program change, 0xD0 channel
    // aftertouch, 0xE0 pitch bend; any other leaves the entry untouched.
    switch (ShortEventStatus(event) & 0xF0) {
    case 0xB0:
        type = TnblControllerType::Controller;
        break;
    case 0xC0:
        type = TnblControllerType::ProgramChange;
        break;
    case 0xD0:
        type = TnblControllerType::ChannelAftertouch;
        break;
    case 0xE0:
        type = TnblControllerType::PitchBend;
        break;
    default:
        return false;
    }
    LearnChannel(entry, event);
    // SetType zeroes the number, so for a control change it is set again from the first data byte
    // just below.
    SetType(entry, type);
    if (type == TnblControllerType::Controller)
        entry.ControlNumber = ShortEventData1(event) & 0x7F;
    return true;
}

bool MidiDialogLogic::LearnKeyFrom(TnblMidiKey& entry, TMIDIShortEvent event)
{
    if (!IsNote(event))
        return false;
    LearnChannel(entry, event);
    SetFrom(entry, ShortEventData1(event) & 0x7F);
    return true;
}

bool MidiDialogLogic::LearnKeyTo(TnblMidiKey& entry, TMIDIShortEvent event)
{
    if (!IsNote(event))
        return false;
    // The last key learns no channel and keeps the one LearnKeyFrom set.
    SetTo(entry, ShortEventData1(event) & 0x7F);
    return true;
}

TMIDIShortEvent MidiDialogLogic::LastMidiEvent() const { return form_.LastMidiEvent(); }

void MidiDialogLogic::Apply()
{
    TzmNimbuloProps& opt = form_.Opt();
    if (opt.zmLoadMidi())
        form_.Undo().ComponentChanging(nullptr);
    form_.SetMapping(mapping_);
    // Indexes are clamped to the lists; with no output ports the list holds only "no port", so any
    // index stores -2.
    const int out = std::clamp(outputIndex, 0, static_cast<int>(outputs_.size()) - 1);
    opt.SetzmMidiDeviceOut(out - kOutputListOffset);
    // Only real ports, from index 2, store a name; the own port and "no port" store an empty one.
    opt.SetzmMidiDeviceOutName(out >= kOutputListOffset ? outputs_[out] : std::string());
    const int in = std::clamp(inputIndex, 0, static_cast<int>(inputs_.size()) - 1);
    // "No port" on the input side is stored as -2; index 3 stores device 2 with its name.
    opt.SetzmMidiDeviceIn(in == 0 ? -2 : in - 1);
    opt.SetzmMidiDeviceInName(in == 0 ? std::string() : inputs_[in]);
    // Called after both port numbers and names are written, so it opens the ports just chosen.
    form_.SetMidiDevices();
    opt.SetzmMidiThru(thru);
    opt.SetzmDialogIndexMidi(static_cast<int>(page));
    opt.SetzmMIDIIncDec(incDec);
    form_.Save().ComponentChanging(nullptr);
}

} // namespace nd
