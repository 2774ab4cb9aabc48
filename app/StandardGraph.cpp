/*
 * Builds the standard node graph from a compact table: each row describes one node or a family of
 * like nodes, and Expand turns every row into one StandardGraphNode per member by substituting the
 * member's key into the name, inputs, suffix and settings, then splitting inputs on commas and
 * settings on semicolons. Level and meter rows also get settings generated from their suffix,
 * placed before the row's own. The list is built on the first call of StandardGraph and kept for
 * the program's lifetime; two more functions name the output nodes and their meters in the order
 * L, R, 2 to 9.
 */
#include "app/StandardGraph.h"

#include <stdexcept>
#include <string_view>

namespace nd {
namespace {

    // Short aliases, so each row of the table stays on a line or two.
    constexpr GraphHub kNoHub = GraphHub::None;
    constexpr GraphHub kVol = GraphHub::Vol;
    constexpr GraphHub kGrafik = GraphHub::Grafik;
    constexpr GraphHub kSwitch = GraphHub::Switch;
    constexpr GraphPersistence kNotSaved = GraphPersistence::None;
    constexpr GraphPersistence kSheet = GraphPersistence::Sheet;
    constexpr GraphPersistence kUndoOnly = GraphPersistence::UndoOnly;

    // One node, or a family of like nodes: keys holds one character per member, and "{}" in
    // the name, inputs, suffix and settings stands for the member's key, "{+}" for the next
    // member's key (the last one's next is the first) and "{side}" for the output side of a
    // numbered member (L for even numbers, R for odd ones).
    struct Row {
        // May hold placeholders: "PanFile{}ChannelDry" with keys "1234" yields PanFile1ChannelDry
        // to PanFile4ChannelDry.
        const char* name;
        // One class for every member of a family.
        const char* className;
        const char* keys; // "" for a single node
        // An empty string gives a node without inputs, since Split returns no parts for it.
        const char* inputs; // comma-separated
        GraphHub hub;
        GraphPersistence persistence;
        // Level and meter nodes: the suffix of their message names.
        const char* suffix;
        // "property=value;property=value", applied after what the suffix gives.
        const char* settings;
    };

    // SuffixSettings compares class names with these, so a level or meter row must use kVolume or
    // kPeak to get its suffix settings.
    constexpr const char* kVolume = "TzmDXTransVol";
    constexpr const char* kPanOut = "TzmDXTransPanOut";
    constexpr const char* kPanIn = "TzmDXTransPanIn";
    constexpr const char* kPeak = "TzmDXAnalysePeak";
    constexpr const char* kAdd = "TzmDXTransAdd";
    constexpr const char* kChannel = "TzmDXTransChannel";
    constexpr const char* kSwitchClass = "TzmDXTransSwitch";

    // clang-format off
    constexpr Row kRows[] = {
        // File players and their strips.
        { "File{}", "TzmDXTransFileIn", "1234", "", kVol, kSheet, "",
          "zmDXMaxFades=8;zmDXLoopBufferSampleCount=88200" },
        { "PeakF{}", kPeak, "1234", "File{}", kGrafik, kNotSaved, "F{}", "" },
        { "ReSampleF{}", "TzmDXTransReSample", "1234", "PeakF{}", kGrafik, kSheet, "",
          "zmDXTransFileIn=File{};zmDXReSample=1;zmDXMessageReSample=M_ValueDoubleReF{}" },
        { "VolFile{}", kVolume, "1234", "ReSampleF{}", kVol, kSheet, "F{}", "zmDXGroup=0" },
        { "PanFile{}", kPanOut, "1234", "VolFile{}", kVol, kSheet, "", "zmDXMessagePan=M_PanF{}" },
        { "PanFile{}ChannelDry", kChannel, "1234", "PanFile{}", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanFile{};zmDXChannel=1" },
        { "PanFile{}ChannelEffekt", kChannel, "1234", "PanFile{}", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanFile{};zmDXChannel=2" },
        // Live input.
        { "InL", "TzmDXIn", "", "", kNoHub, kNotSaved, "", "zmDXChannel=0" },
        { "InR", "TzmDXIn", "", "", kNoHub, kNotSaved, "", "zmDXChannel=1" },
        { "VolIn{}", kVolume, "LR", "In{}", kVol, kSheet, "In{}",
          "zmDXGroup=1;zmDXMessageGroupVolumedB=M_GroupVolumedBIn;"
          "zmDXMessageGroupReset=M_GroupResetIn" },
        { "PanIn{}", kPanOut, "LR", "VolIn{}", kVol, kSheet, "", "zmDXMessagePan=M_PanIn" },
        { "PanIn{}ChannelDry", kChannel, "LR", "PanIn{}", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanIn{};zmDXChannel=1" },
        { "PanIn{}ChannelEffekt", kChannel, "LR", "PanIn{}", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanIn{};zmDXChannel=2" },
        { "PeakIn{}", kPeak, "LR", "VolIn{}", kGrafik, kNotSaved, "In{}", "" },
        { "Trigger", "TzmDXAnalyseTrigger", "", "VolInL,VolInR", kGrafik, kSheet, "",
          "zmDXTriggerLevel=23197;zmDXMessageTriggerLeveldB=M_TriggerLeveldBC;"
          "zmDXMessageTrigger=M_CloudTrigger;zmDXTriggerMode=trgOnUpDn;zmDXTriggerTimeOut=10" },
        // Oscillators, each modulated by the next.
        { "DCO{}", "TzmDXTransDCO", "1234", "DCO{+}", kGrafik, kSheet, "",
          "zmDXSampleCountTable=1000;zmDXFrequency=440;zmDXDCOType=dcoCos;zmDXPhase=50;"
          "zmDXMidiKey=60;zmDXFileFreq0=440;zmDXControlDepth=0;"
          "zmDXMessageControlDepth=M_ValueDoubleMod{};zmDXMessageFrequency=M_DCOFreq{};"
          "zmDXMessageMidiKey=M_DCOMidiKey{};zmDXMessageTableRefresh=M_Refresh" },
        { "VolDCO{}", kVolume, "1234", "DCO{}", kVol, kSheet, "O{}", "zmDXGroup=0" },
        { "AddDCO", kAdd, "", "VolDCO1,VolDCO2,VolDCO3,VolDCO4", kNoHub, kNotSaved, "", "" },
        { "VolDCO", kVolume, "", "AddDCO", kVol, kSheet, "O", "zmDXGroup=0" },
        { "DCOIIR", "TzmDXTransIIR", "", "VolDCO", kNoHub, kNotSaved, "",
          "zmDXIIRMode=iirHighpass;zmDXFrequency=20;zmDXQ=1" },
        { "ReSampleDCO", "TzmDXTransReSample", "", "DCOIIR", kNoHub, kSheet, "",
          "zmDXReSample=0.5" },
        { "PanDCO", kPanOut, "", "ReSampleDCO", kVol, kSheet, "", "zmDXMessagePan=M_PanDCO" },
        { "PanDCOChannelDry", kChannel, "", "PanDCO", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanDCO;zmDXChannel=1" },
        { "PanDCOChannelEffekt", kChannel, "", "PanDCO", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanDCO;zmDXChannel=2" },
        // Feedback of the main output.
        { "SniffR", "TzmDXTransSniff", "", "MultR", kNoHub, kNotSaved, "", "" },
        { "AddFeedback", kAdd, "", "MultL,SniffR", kNoHub, kNotSaved, "", "" },
        { "VolFeedBackLR", kVolume, "", "AddFeedback", kVol, kSheet, "FeedLR", "zmDXGroup=0" },
        { "PanFeed", kPanOut, "", "VolFeedBackLR", kVol, kSheet, "", "zmDXMessagePan=M_PanFeed" },
        { "PanFeedChannel", kChannel, "", "PanFeed", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanFeed;zmDXChannel=1" },
        // The cloud and its outputs.
        { "AddCloud", kAdd, "", "PanFile1,PanFile2,PanFile3,PanFile4,PanInL,PanInR,PanDCO,PanFeed",
          kNoHub, kNotSaved, "", "" },
        { "PeakCloud", kPeak, "", "AddCloud", kGrafik, kNotSaved, "CIn", "" },
        { "Cloud", "TzmDXTransCloud", "", "PeakCloud", kGrafik, kSheet, "",
          "zmDXSampleCountBuffer=22050;zmDXSampleCountTable=1024;zmDXWindowType=grwHanning;"
          "zmDXIIRMode=iirBypass;zmDXMessageUpDateTrigger=M_CloudTrigger;"
          "zmDXMessageTableRefresh=M_CloudTableRefresh;zmDXAutoSyncTime=30;"
          "zmDXMessageGeneratorBirthTime=M_GeneratorBirthTime;"
          "zmDXMessageCloudManual1=M_ValueManual1;zmDXMessageCloudManual2=M_ValueManual2" },
        { "CloudR", kChannel, "", "Cloud", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=Cloud;zmDXChannel=1" },
        { "ChanOut{}", kChannel, "23456789", "Cloud", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=Cloud;zmDXChannel={}" },
        { "CloudClipL", "TzmDXTransClip", "", "Cloud", kNoHub, kNotSaved, "",
          "zmDXClipTop=1036184;zmDXClipBottom=-1036184" },
        { "CloudClipR", "TzmDXTransClip", "", "CloudR", kNoHub, kNotSaved, "",
          "zmDXClipTop=1036184;zmDXClipBottom=-1036184" },
        { "VolCloud{}", kVolume, "LR", "CloudClip{}", kVol, kSheet, "C{}", "zmDXGroup=4" },
        { "PanCloud{}", kPanOut, "LR", "VolCloud{}", kVol, kSheet, "",
          "zmDXMessagePan=M_PanVapor" },
        { "PanCloud{}ChannelEffekt", kChannel, "LR", "PanCloud{}", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=PanCloud{};zmDXChannel=1" },
        // Dry bus.
        { "AddThru{}", kAdd, "LR",
          "PanFile1ChannelDry,PanFile2ChannelDry,PanFile3ChannelDry,PanFile4ChannelDry,"
          "PanIn{}ChannelDry,PanDCOChannelDry",
          kNoHub, kNotSaved, "", "" },
        { "VolThru{}", kVolume, "LR", "AddThru{}", kVol, kSheet, "Thru{}", "zmDXGroup=2" },
        { "PeakDry", kPeak, "", "VolThruL,VolThruR", kGrafik, kNotSaved, "DryOut", "" },
        // Effect bus: reverb, pitch shifter and delay, each choosing its source.
        { "AddEffekt{}", kAdd, "LR",
          "PanFile1ChannelEffekt,PanFile2ChannelEffekt,PanFile3ChannelEffekt,"
          "PanFile4ChannelEffekt,PanIn{}ChannelEffekt,PanDCOChannelEffekt,"
          "PanCloud{}ChannelEffekt,PanFeedChannel",
          kNoHub, kNotSaved, "", "" },
        { "ReverbL", "TzmDXTransReverb", "", "AddEffektL", kGrafik, kSheet, "",
          "zmDXRoomsize=0.5;zmDXDamp=0.5;zmDXBufferincrease=0;"
          "zmDXRoomSizeMessage=M_ValueDoubleRevRoomL;zmDXDampMessage=M_ValueDoubleRevDamp" },
        { "ReverbR", "TzmDXTransReverb", "", "AddEffektR", kGrafik, kSheet, "",
          "zmDXRoomsize=0.5;zmDXDamp=0.5;zmDXBufferincrease=23;"
          "zmDXRoomSizeMessage=M_ValueDoubleRevRoomR;zmDXDampMessage=M_ValueDoubleRevDamp" },
        { "PanPitch{}", kPanIn, "LR", "Reverb{},AddEffekt{}", kVol, kSheet, "",
          "zmDXMessagePan=M_ValueDoublePitchPan" },
        { "Pitch{}", "TzmDXTransPitch", "LR", "PanPitch{}", kGrafik, kSheet, "",
          "zmDXSampleCountBuffer=2205;zmDXSampleCountTable=100;zmDXWindowType=grwHanning;"
          "zmDXdb0Level=4095;zmDXSpeed=1;zmDXMessageSpeed=M_ValueDoublePitch{};"
          "zmDXMessageMorphTime=M_MorphTimePitch;zmDXMessageMorphCommand=M_MorphCommandPitch" },
        { "PanDelay{}", kPanIn, "LR", "Pitch{},Reverb{},AddEffekt{}", kVol, kSheet, "",
          "zmDXMessagePan=M_ValueDoubleDelayPan" },
        { "DelayBoost{}", "TzmDXTransDelay", "LR", "PanDelay{}", kGrafik, kSheet, "",
          "zmDXSampleCountBufferLoad=false;zmDXSampleCountBuffer=220500;"
          "zmDXDelaySampleCount=0;zmDXControlDepth=0.1;"
          "zmDXMessageDelayTime=M_ValueDoubleBoost{};zmDXMessageMorphTime=M_MorphTimeDelay;"
          "zmDXMessageMorphCommand=M_MorphCommandDelay" },
        { "VolEffekt{}", kVolume, "LR", "DelayBoost{}", kVol, kSheet, "Eff{}", "zmDXGroup=3" },
        { "PeakEffekt", kPeak, "", "VolEffektL,VolEffektR", kGrafik, kNotSaved, "EffOut", "" },
        // Main mix and its limiter.
        { "AddOutL", kAdd, "", "PeakDry,PeakEffekt,PanCloudL", kNoHub, kNotSaved, "", "" },
        { "AddOutR", kAdd, "", "VolThruR,VolEffektR,PanCloudR", kNoHub, kNotSaved, "", "" },
        { "Envelope", "TzmDXAnalyseEnvelope", "", "AddOutL,AddOutR", kVol, kSheet, "",
          "zmDXAttackSampleCount=4410;zmDXHoldSampleCount=8820;zmDXDecaySampleCount=22353;"
          "zmDXMessageAttackTime=M_TimeEnvAttack;zmDXMessageHoldTime=M_TimeEnvHold;"
          "zmDXMessageDecayTime=M_TimeEnvDecay;zmDXMessageOffsetLeveldB=M_VolumedBEnvOffset" },
        { "Scale", "TzmDXTransScale", "", "Envelope", kGrafik, kSheet, "",
          "zmDXPoints=-90 -90 false\n40 40 false;zmDXMode=stmLimitMorph;zmDXMorphTime=0.2;"
          "zmDXMessageMorphTime=M_MorphTimeScale;zmDXMessageMorphCommand=M_MorphCommandScale" },
        { "PeakEnv", kPeak, "", "Scale", kGrafik, kNotSaved, "Env", "" },
        { "Mult{}", "TzmDXTransMult", "LR", "AddOut{},PeakEnv", kNoHub, kNotSaved, "", "" },
        // Main outputs.
        { "VolOut{}", kVolume, "LR", "Mult{}", kVol, kSheet, "Out{}",
          "zmDXGroup=1;zmDXMessageMorphTime=M_MorphTimeOut" },
        { "SwitchL", kSwitchClass, "", "VolOutL,RecFileL", kSwitch, kNotSaved, "",
          "zmDXMessageChannel=M_ValueSwitch;zmDXMessageMute=M_MuteSwitch" },
        { "SwitchR", kSwitchClass, "", "VolOutR,ChanRecR", kSwitch, kNotSaved, "",
          "zmDXMessageChannel=M_ValueSwitch;zmDXMessageMute=M_MuteSwitch" },
        { "PeakOut{}", kPeak, "LR", "Switch{}", kGrafik, kNotSaved, "Out{}", "" },
        { "Osc{}", "TzmDXAnalyseTriggerBuffer", "LR", "PeakOut{}", kNoHub, kNotSaved, "",
          "zmDXSampleCountBuffer=3000" },
        { "Out{}", "TzmDXOut", "LR", "Osc{}", kNoHub, kNotSaved, "", "" },
        // Extra outputs 2 .. 9.
        { "AddOut{}", kAdd, "23456789", "ChanOut{},VolEffekt{side},VolThru{side}", kNoHub,
          kNotSaved, "", "" },
        { "VolOut{}", kVolume, "23456789", "AddOut{}", kVol, kSheet, "Out{}",
          "zmDXGroup=1;zmDXMessageMorphTime=M_MorphTimeOut" },
        { "Switch{}", kSwitchClass, "23456789", "VolOut{},ChanRec{}", kSwitch, kNotSaved, "",
          "zmDXMessageChannel=M_ValueSwitch;zmDXMessageMute=M_MuteSwitch" },
        { "Peak{}", kPeak, "23456789", "Switch{}", kGrafik, kNotSaved, "Out{}", "" },
        { "Out{}", "TzmDXOut", "23456789", "Peak{}", kNoHub, kNotSaved, "", "" },
        // Player of a recorded multichannel file, and the recorder.
        { "RecFileL", "TzmDXTransFileIn", "", "", kNoHub, kNotSaved, "", "" },
        { "ChanRecR", kChannel, "", "RecFileL", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=RecFileL;zmDXChannel=1" },
        { "ChanRec{}", kChannel, "23456789", "RecFileL", kNoHub, kNotSaved, "",
          "zmDXTransMultiChannel=RecFileL;zmDXChannel={}" },
        { "FileOut", "TzmDXTransFileOut", "",
          "OscL,OscR,Peak2,Peak3,Peak4,Peak5,Peak6,Peak7,Peak8,Peak9", kGrafik, kUndoOnly, "",
          "zmDXRecordChannelCount=0;zmDXRecordAppend=true;zmDXShift8Bit=true;"
          "zmDXBitsPerSample=bps16;zmDXLameBitrate=128;zmDXLameMaxBitrate=256;"
          "zmDXLameQuality=NORMAL_QUALITY;zmDXLameEnableVBR=true;zmDXLameVBRQuality=4;"
          "zmDXLameCoder.Original=true;zmDXLameCoder.WriteVBRHeader=true" },
        // Keeps the analysis nodes running.
        { "Null", "TzmDXNull", "", "PeakInL,PeakInR,Trigger,Morph", kNoHub, kNotSaved, "", "" },
        { "Morph", "TzmDXAnalyseMorph", "", "", kGrafik, kNotSaved, "", "" },
        // Not wired: a scratch node for reading old sheets.
        { "VolDummy", kVolume, "", "", kNoHub, kNotSaved, "", "zmDXdbRange=dBr48dB" },
    };
    // clang-format on

    void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
    {
        // Searching resumes after the inserted text, so a replacement is never rescanned and one
        // that contains what cannot loop forever.
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
    }

    std::string ForMember(std::string text, std::string_view keys, std::size_t member)
    {
        // A single node's text is returned as is; its braces are never replaced.
        if (keys.empty())
            return text;
        // member must be below keys.size(); the next key wraps, so for keys "1234" member 3 gets
        // key '4' and next '1', and DCO4 takes DCO1 as its input.
        const char key = keys[member];
        const char next = keys[(member + 1) % keys.size()];
        // Only a digit key can be even; a letter key gives "R" for {side}. With keys "23456789",
        // AddOut2 takes VolEffektL and VolThruL, AddOut3 VolEffektR and VolThruR.
        const bool even = key >= '0' && key <= '9' && (key - '0') % 2 == 0;
        // None of the three patterns occurs inside another, so the replacements do not disturb one
        // another.
        ReplaceAll(text, "{+}", std::string(1, next));
        ReplaceAll(text, "{side}", even ? "L" : "R");
        // Last step: a ChanOut row with keys "23456789" gives ChanOut2 reading zmDXChannel=2 of
        // Cloud.
        ReplaceAll(text, "{}", std::string(1, key));
        return text;
    }

    // Splits at every separator and keeps the empty pieces between adjacent separators.
    std::vector<std::string> Split(const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        // Empty text gives no parts at all rather than one empty part, so a row without inputs or
        // settings adds nothing.
        if (text.empty())
            return parts;
        std::size_t from = 0;
        for (;;) {
            // When no separator is left, npos - from still reaches the end of the string in
            // substr, so the last part is taken whole before returning.
            const std::size_t to = text.find(separator, from);
            parts.push_back(text.substr(from, to - from));
            if (to == std::string::npos)
                return parts;
            from = to + 1;
        }
    }

    // The settings every level and meter node of the graph takes from its message suffix.
    std::string SuffixSettings(std::string_view className, const std::string& suffix)
    {
        // No suffix, no generated settings: rows other than level and meter rows leave it empty.
        if (suffix.empty())
            return {};
        // VolFile1, suffix "F1", gets zmDXdbRange=dBr60dB and the message names M_VolumedBF1,
        // M_GroupF1 and M_ResetF1, with a trailing ';' so the row's own settings can follow.
        if (className == kVolume)
            return "zmDXdbRange=dBr60dB;zmDXMessageVolumedB=M_VolumedB" + suffix
                + ";zmDXMessageGroup=M_Group" + suffix + ";zmDXMessageChangeReset=M_Reset" + suffix
                + ";";
        // Sets zmDXHoldSteps to 10 and appends the suffix to both message names: PeakOutL gets
        // M_GET_PeakLeveldBOutL and M_GET_HoldLeveldBOutL.
        if (className == kPeak)
            return "zmDXHoldSteps=10;zmDXMessageGetPeakLeveldB=M_GET_PeakLeveldB" + suffix
                + ";zmDXMessageGetHoldLeveldB=M_GET_HoldLeveldB" + suffix + ";";
        // A suffix on any other class has no rule; the throw comes out of the first call of
        // StandardGraph.
        throw std::logic_error(std::string("no message suffix rule for ") + std::string(className));
    }

    // Turns kRows into the flat node list; the table is fixed, so every call gives the same
    // result.
    std::vector<StandardGraphNode> Expand()
    {
        std::vector<StandardGraphNode> nodes;
        for (const Row& row : kRows) {
            // Points into the row's literal, which lives for the whole program.
            const std::string_view keys = row.keys;
            // A row without keys still yields one node.
            const std::size_t members = keys.empty() ? 1 : keys.size();
            for (std::size_t m = 0; m < members; ++m) {
                StandardGraphNode node;
                // Name and inputs use the same member index, so the n-th node of a family wires to
                // the n-th of any family its inputs name with {}.
                node.name = ForMember(row.name, keys, m);
                node.className = row.className;
                // Mult{} for key R: "AddOutR,PeakEnv" splits into two inputs.
                node.inputs = Split(ForMember(row.inputs, keys, m), ',');
                // Hub and persistence belong to the row and are copied unchanged to every member.
                node.hub = row.hub;
                node.persistence = row.persistence;
                // Generated suffix settings come first in node.settings and the row's own after
                // them; both pass through ForMember, so "F{}" is already "F1" when the suffix
                // rules see it.
                const std::string settings
                    = SuffixSettings(row.className, ForMember(row.suffix, keys, m))
                    + ForMember(row.settings, keys, m);
                for (const std::string& setting : Split(settings, ';')) {
                    // Skips the empty piece after the trailing ';' that SuffixSettings writes, and
                    // any from doubled separators.
                    if (setting.empty())
                        continue;
                    // Split at the first '=', so a value may itself contain '=' or, like Scale's
                    // zmDXPoints, a newline.
                    const std::size_t eq = setting.find('=');
                    node.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
                }
                // Nodes keep table order, and members keep key order within a row.
                nodes.push_back(std::move(node));
            }
        }
        return nodes;
    }

} // namespace

const std::vector<StandardGraphNode>& StandardGraph()
{
    // A function-local static, built on the first call with thread-safe initialization and
    // returned by reference ever after; a throw from Expand leaves it unbuilt, so the next call
    // tries again.
    static const std::vector<StandardGraphNode> nodes = Expand();
    return nodes;
}

const std::vector<std::string>& StandardOutputNames()
{
    // Same order as the Out{} nodes the table expands: OutL and OutR from keys "LR", then Out2 to
    // Out9.
    static const std::vector<std::string> names
        = { "OutL", "OutR", "Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8", "Out9" };
    return names;
}

const std::vector<std::string>& StandardOutputMeterNames()
{
    // The meter feeding each output above, index for index: PeakOutL feeds OutL through OscL, and
    // Peak2 feeds Out2 directly.
    static const std::vector<std::string> names = { "PeakOutL", "PeakOutR", "Peak2", "Peak3",
        "Peak4", "Peak5", "Peak6", "Peak7", "Peak8", "Peak9" };
    return names;
}

} // namespace nd
