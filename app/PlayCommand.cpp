#include "app/PlayCommand.h"

#include "app/ActionTable.h"
#include "app/HeadlessForm.h"
#include "app/LoadListController.h"
#include "app/OptionsStore.h"
#include "app/PlayTroubleReport.h"
#include "app/StartArguments.h"
#include "app/StopSignals.h"
#include "app/TfMidi.h"
#include "app/TzmNimbuloProps.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "engine/LevelFunctions.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "midi/TzmDXMidiIn.h"
#include "midi/TzmDXMidiOut.h"
#include "platform/rtmidi/MidiPortSystem.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <string>
#include <vector>

namespace nd {
namespace {

    using Clock = std::chrono::steady_clock;

    // How long a signal may wait for the loop to notice it.
    constexpr std::chrono::milliseconds kSignalCheck { 50 };

    std::string PlayDeviceLabel(const PlayOptions& options)
    {
        if (options.device == PlayOptions::Device::Alsa)
            return "alsa:" + options.deviceName;
        return options.deviceName.empty() ? "jack" : "jack:" + options.deviceName;
    }

    // The index of the PCM called name in the list, or -1.
    int FindPcm(const std::vector<PcmDeviceEntry>& pcms, const std::string& name)
    {
        const auto it = std::find_if(
            pcms.begin(), pcms.end(), [&name](const PcmDeviceEntry& e) { return e.name == name; });
        return it == pcms.end() ? -1 : static_cast<int>(it - pcms.begin());
    }

    // Plays on the PCM called name in the first output pair and, when it captures too, records
    // from it in the first input pair; no other pair is used.
    bool ChoosePcm(TzmDXDSP& dx, const std::string& name, std::FILE* err)
    {
        const std::vector<PcmDeviceEntry> outputs = dx.OutputDevices();
        const int output = FindPcm(outputs, name);
        if (output < 0) {
            std::string names;
            for (const PcmDeviceEntry& e : outputs)
                names += (names.empty() ? "" : ", ") + e.name;
            std::fprintf(err, "nimbulodovo: there is no ALSA output PCM %s; there are: %s\n",
                name.c_str(), names.empty() ? "none" : names.c_str());
            return false;
        }
        const int input = FindPcm(dx.InputDevices(), name); // -1 is kDXDeviceNone
        for (int pair = 0; pair < kDXMaxPairs; ++pair) {
            dx.SetOutputDeviceNo(pair, pair == 0 ? output : kDXDeviceNone);
            dx.SetInputDeviceNo(pair, pair == 0 ? input : kDXDeviceNone);
        }
        return true;
    }

    // The graph's 0 dB level on its 16-bit scale.
    constexpr std::int32_t kGraphFullScale = 32767;

    // The loudest sample the device played. Output meters are no witness: an output channel the
    // device does not have (Out2 on a stereo device) is metered all the same.
    std::string PlayedPeakText(const TzmDXDSPCustom& device)
    {
        const std::int32_t peak = device.PlayedPeak();
        if (peak == 0)
            return "the output was silent";
        char text[48];
        std::snprintf(text, sizeof text, "output peak %.1f dB", LevelToDb(peak, kGraphFullScale));
        return text;
    }

    // A port given on the command line, by number (all digits) or else by name.
    void ChooseMidiPort(const std::string& port, bool input, TzmNimbuloProps& opt)
    {
        if (port.empty())
            return;
        int number = 0;
        const char* end = port.data() + port.size();
        const auto parsed = std::from_chars(port.data(), end, number);
        const bool byNumber = parsed.ec == std::errc() && parsed.ptr == end;
        const std::string name = byNumber ? std::string() : port;
        if (input) {
            opt.SetzmMidiDeviceIn(number);
            opt.SetzmMidiDeviceInName(name);
        } else {
            opt.SetzmMidiDeviceOut(number);
            opt.SetzmMidiDeviceOutName(name);
        }
    }

    void ChooseJackServer(TzmDXASIO& asio, const std::string& server)
    {
        // The list holds the default server, then the one named: the last entry is the one.
        asio.SetServerNames(server.empty() ? std::vector<std::string>() : std::vector { server });
        asio.SetzmDXDeviceNo(static_cast<int>(asio.Drivers().size()) - 1);
    }

    // As closing the program does: the sound as the start sheet, the load list, then the
    // options. A failure is said on err; the previous files stay as they were.
    bool KeepState(TfAction& form, std::FILE* out, std::FILE* err)
    {
        const bool sheetSaved = form.SaveStartSheet();
        const bool listSaved = form.ListControl().SaveAtExit();
        if (!listSaved)
            std::fprintf(err, "nimbulodovo: the load list was not kept\n");
        OptionsStore options;
        const bool optionsSaved = options.Write(form.Opt());
        if (!sheetSaved)
            std::fprintf(err, "nimbulodovo: the start sheet was not saved\n");
        else
            std::fprintf(
                out, "nimbulodovo: kept the sound in %s\n", form.Save().zmFileName().c_str());
        if (!optionsSaved)
            std::fprintf(err, "nimbulodovo: the options were not saved to %s: %s\n",
                options.FileName().c_str(), options.LastError().c_str());
        return sheetSaved && listSaved && optionsSaved;
    }

} // namespace

int RunPlayCommand(const PlayOptions& options, std::FILE* out, std::FILE* err)
{
    const StopSignals signals;
    const bool useJack = options.device == PlayOptions::Device::Jack;
    const std::string label = PlayDeviceLabel(options);

    // The devices' reports and the graphics timer's ticks wait here for the loop below.
    QueuedGuiDispatcher gui;
    const ScopedGuiDispatcher useGui(&gui);
    // The device is chosen before the program starts: the options may start it at once.
    bool deviceChosen = true;
    HeadlessFormRequest request;
    request.sheetFile = options.sheetFile;
    request.builtinSheet = options.builtinSheet;
    request.assignments = options.assignments;
    request.programStart = true;
    request.midi = true;
    // MIDI travels with the sound: JACK MIDI beside the JACK device.
    SetPreferredMidiApi(useJack ? MidiApi::JackMidi : MidiApi::AlsaSequencer);
    request.optionsRead = [&options](TfAction& f) {
        ChooseMidiPort(options.midiIn, true, f.Opt());
        ChooseMidiPort(options.midiOut, false, f.Opt());
    };
    HeadlessForm built = BuildHeadlessForm(
        [&](TfAction& f) {
            f.BindDevice(useJack);
            if (useJack)
                ChooseJackServer(f.ASIO(), options.deviceName);
            else
                deviceChosen = ChoosePcm(f.DirectX(), options.deviceName, err);
        },
        request, err);
    if (!deviceChosen)
        return 1;
    if (!built.form)
        return built.exitStatus;
    TfAction& form = *built.form;
    if (signals.Requested()) {
        std::fputs("nimbulodovo: interrupted before playing\n", out);
        return 0;
    }

    TzmDXDSPCustom& device = form.ActiveDevice();
    device.SetzmDXDSPOn(true); // a failure is reported through the dialogs
    if (!device.GetzmDXDSPOn()) {
        std::fprintf(err, "nimbulodovo: cannot play on %s\n", label.c_str());
        return 1;
    }
    TzmDXTimer& timer = form.GrafikFileTimer();
    timer.SetzmDXEnabled(true);
    std::fprintf(out, "nimbulodovo: playing on %s at %d Hz in blocks of %d samples\n",
        label.c_str(), static_cast<int>(device.GetzmDXSampleRate()),
        static_cast<int>(device.GetzmDXSampleCountDSP()));
    if (const auto* midi = dynamic_cast<const TfMidi*>(&form)) {
        if (midi->MidiIn().IsOpen())
            std::fprintf(out, "nimbulodovo: mapping MIDI from %s\n",
                midi->MidiIn().zmDXProductName().c_str());
        if (midi->MidiOut().IsOpen())
            std::fprintf(out, "nimbulodovo: MIDI feedback to %s\n",
                midi->MidiOut().zmDXProductName().c_str());
    }
    std::fflush(out);
    const double blockBudgetMs = 1000.0 * static_cast<double>(device.GetzmDXSampleCountDSP())
        / static_cast<double>(device.GetzmDXSampleRate());

    PlayTroubleReport trouble(device.Trouble());
    const Clock::time_point started = Clock::now();
    if (KindOfStartFile(options.sheetFile) == StartFileKind::LoadList
        && !PlayLoadList(
            form, options.sheetFile,
            [started] { return std::chrono::duration<double>(Clock::now() - started).count(); },
            out, err)) {
        device.SetzmDXDSPOn(false);
        return 1;
    }
    const Clock::time_point deadline = started
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(options.seconds));
    const char* why = "interrupted";
    bool lost = false;
    bool bridged = false;
    for (;;) {
        if (signals.Requested())
            break;
        std::chrono::milliseconds wait = kSignalCheck;
        if (options.seconds > 0.0) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline) {
                why = "the time is up";
                break;
            }
            wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        }
        if (gui.WaitForCall(wait))
            gui.RunPending();
        const Clock::time_point now = Clock::now();
        const std::string troubleLine
            = trouble.Poll(now, std::chrono::duration<double>(now - started).count());
        if (!troubleLine.empty())
            std::fprintf(err, "%s\n", troubleLine.c_str());
        if (device.GetzmDXDSPOn())
            continue;
        // A plug-in in a host sequencer may take the graph; when it lets go, play on here.
        if (form.VST().GetzmDXDSPOn()) {
            if (!bridged)
                std::fprintf(out, "nimbulodovo: a plug-in host plays the program now\n");
            bridged = true;
            continue;
        }
        if (bridged) {
            bridged = false;
            form.ExecuteAction(kActionStartStop, 1);
            std::fprintf(
                out, "nimbulodovo: the plug-in host let go; playing on %s again\n", label.c_str());
            if (device.GetzmDXDSPOn())
                continue;
        }
        why = "the device stopped";
        lost = true;
        break;
    }
    device.SetzmDXDSPOn(false);
    timer.SetzmDXEnabled(false);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::fprintf(lost ? err : out, "nimbulodovo: stopped after %.1f s (%s); %s\n", seconds, why,
        PlayedPeakText(device).c_str());
    std::fprintf(out, "%s\n", trouble.Summary(blockBudgetMs).c_str());
    if (const int midi = form.BridgeMidiMessages(); midi > 0)
        std::fprintf(out, "nimbulodovo: %d MIDI messages came from the plug-in host\n", midi);
    const bool kept = !options.saveState || KeepState(form, out, err);
    return lost || !kept ? 1 : 0;
}

} // namespace nd
