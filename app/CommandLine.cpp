/*
 * Turns the program's argument list into a CommandLine: a mode plus the settings of render, play
 * or gallery. ParseCommandLine walks the arguments once, filling fields as it goes, and returns an
 * Error mode on the first bad argument. It records each mode-specific option it sees. After the
 * loop it checks those options against the final mode and checks the combinations render needs. It
 * then copies the shared values (seconds, assignments, sheet) into the chosen mode's settings.
 * UsageText is the help text for these options.
 */
#include "app/CommandLine.h"

#include "app/StandardGraph.h"
#include "engine/EngineLimits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace nd {
namespace {

    // Limits that keep a render meaningful and its memory bounded.
    constexpr double kMaxRenderSeconds = 24.0 * 3600.0;
    // These are the inclusive sample rate bounds for --rate; they are quoted in its error message.
    constexpr int kMinRate = 8000;
    constexpr int kMaxRate = 384000;
    // The block bounds come from the engine limits, so the --block message builds its numbers from
    // them.
    constexpr int kMinBlock = kMinSampleCount;
    constexpr int kMaxBlock = kMaxBlockSamples;

    // The whole text must be a decimal integer in int range. from_chars reports overflow as an
    // error and refuses a leading '+' or whitespace, and the end check refuses trailing text such
    // as "44100x" or "1.5".
    std::optional<int> ParseInt(const std::string& text)
    {
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return v;
    }

    std::optional<double> ParseSeconds(const std::string& text)
    {
        char* end = nullptr;
        // strtod skips leading whitespace and accepts forms such as "1e3". The end check refuses
        // trailing text, and isfinite refuses "inf", "nan" and overflow to HUGE_VAL.
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
            return std::nullopt;
        return v;
    }

    // The commands an option belongs to; 0 for the options of every mode.
    constexpr unsigned kOfRender = 1;
    constexpr unsigned kOfPlay = 2;
    constexpr unsigned kOfGallery = 4;

    // Returns a bit set: --seconds, --set and --builtin give render and play together (3). Mode
    // flags and unlisted options give 0, so they are never recorded for the mode check.
    unsigned CommandsOf(const std::string& a)
    {
        if (a == "--seconds" || a == "--set" || a == "--builtin")
            return kOfRender | kOfPlay;
        if (a == "--device" || a == "--save-state" || a == "--midi-in" || a == "--midi-out")
            return kOfPlay;
        if (a == "--quit-after" || a == "--screenshots")
            return kOfGallery;
        if (a == "--input" || a == "--rate" || a == "--block" || a == "--channels" || a == "--bench"
            || a == "--save-sheet" || a == "--memo" || a == "--bits" || a == "--float"
            || a == "--allow-missing")
            return kOfRender;
        return 0;
    }

    // Called only with a non-zero CommandsOf value, so the default case covers the one combined
    // set, kOfRender | kOfPlay.
    std::string CommandsText(unsigned commands)
    {
        switch (commands) {
        case kOfRender:
            return "--render";
        case kOfPlay:
            return "--play";
        case kOfGallery:
            return "--gallery";
        default:
            return "--render and --play";
        }
    }

    // "alsa", "alsa:PCM", "jack" or "jack:SERVER"; a name after the colon may not be empty.
    bool ParsePlayDevice(const std::string& text, PlayOptions& p)
    {
        // With no colon, find gives npos and substr(0, npos) takes the whole text as the kind.
        const std::size_t colon = text.find(':');
        const std::string kind = text.substr(0, colon);
        if (kind == "alsa")
            p.device = PlayOptions::Device::Alsa;
        else if (kind == "jack")
            p.device = PlayOptions::Device::Jack;
        else
            return false;
        if (colon == std::string::npos) {
            // With no name, ALSA uses the PCM "default" and JACK an empty name.
            p.deviceName = p.device == PlayOptions::Device::Alsa ? "default" : "";
            return true;
        }
        p.deviceName = text.substr(colon + 1);
        // A colon with nothing after it, such as "alsa:", fails even though device has already
        // been set; the caller then ends the parse.
        return !p.deviceName.empty();
    }

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    RenderOptions& r = cl.render;
    double seconds = 0.0; // 0: not given
    // The assignments and the built-in sheet name are gathered here and copied into the render or
    // play settings only after the loop, once the mode is known.
    std::vector<std::string> assignments;
    std::string builtinSheet;
    std::vector<std::string> commandOptions; // to refuse those given without their command
    int bits = 0; // 0: not given
    bool floatSamples = false;
    // Sets the error mode and text on cl and returns a copy of it, so each check can end the parse
    // with return fail(...). Only the first fault is reported.
    auto fail = [&cl](std::string why) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = std::move(why);
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Whether there is a following argument that can be taken as this option's value.
        const bool hasValue = i + 1 < args.size();
        // Parses the next argument and consumes it by advancing i only when it is a whole integer
        // within the inclusive range. On failure i stays, and the caller returns an error at once.
        auto intValue = [&](int lowest, int highest) -> std::optional<int> {
            const std::optional<int> v = hasValue ? ParseInt(args[i + 1]) : std::nullopt;
            if (!v || *v < lowest || *v > highest)
                return std::nullopt;
            ++i;
            return v;
        };
        // The option is recorded before it is handled, so the check after the loop sees every
        // mode-specific option, even one given before its command.
        if (CommandsOf(a) != 0)
            commandOptions.push_back(a);
        // Mode flags overwrite one another, so the last one given wins: "--play --render out.wav"
        // gives Render.
        if (a == "--help" || a == "-h") {
            cl.mode = CommandLine::Mode::Help;
        } else if (a == "--version") {
            cl.mode = CommandLine::Mode::Version;
        } else if (a == "--list-devices") {
            cl.mode = CommandLine::Mode::ListDevices;
        } else if (a == "--trace") {
            cl.trace = true;
        } else if (a == "--dump") {
            if (!hasValue)
                return fail("--dump needs a sheet file");
            cl.mode = CommandLine::Mode::Dump;
            // The value of --dump is taken even when it starts with a dash. Because it fills
            // cl.file, a later plain argument is refused as a second file.
            cl.file = args[++i];
        } else if (a == "--render") {
            // Values that are empty or start with '-' are refused, so the next option is not taken
            // as the file name.
            if (!hasValue || args[i + 1].empty() || args[i + 1][0] == '-')
                return fail("--render needs the sound file to write");
            cl.mode = CommandLine::Mode::Render;
            r.outputFile = args[++i];
        } else if (a == "--play") {
            cl.mode = CommandLine::Mode::Play;
        } else if (a == "--gallery") {
            cl.mode = CommandLine::Mode::Gallery;
        } else if (a == "--quit-after") {
            const std::optional<double> v = hasValue ? ParseSeconds(args[i + 1]) : std::nullopt;
            // Accepted durations lie in 0 < v ≤ 86400, the value of kMaxRenderSeconds (24 × 3600).
            if (!v || *v <= 0.0 || *v > kMaxRenderSeconds)
                return fail("--quit-after needs a duration above 0 and at most 86400");
            cl.gallery.quitAfterSeconds = *v;
            ++i;
        } else if (a == "--screenshots") {
            if (!hasValue || args[i + 1].empty() || args[i + 1][0] == '-')
                return fail("--screenshots needs the folder to draw the pictures into");
            cl.gallery.screenshotsFolder = args[++i];
        } else if (a == "--device") {
            // ParsePlayDevice writes into cl.play directly; when it fails, the parse ends here
            // anyway.
            if (!hasValue || !ParsePlayDevice(args[i + 1], cl.play))
                return fail("--device needs alsa, alsa:PCM, jack or jack:SERVER");
            ++i;
        } else if (a == "--seconds") {
            const std::optional<double> v = hasValue ? ParseSeconds(args[i + 1]) : std::nullopt;
            if (!v || *v <= 0.0 || *v > kMaxRenderSeconds)
                return fail("--seconds needs a duration above 0 and at most 86400");
            seconds = *v;
            ++i;
        } else if (a == "--input") {
            if (!hasValue)
                return fail("--input needs a sound file");
            r.inputFile = args[++i];
        } else if (a == "--rate") {
            const std::optional<int> v = intValue(kMinRate, kMaxRate);
            if (!v)
                return fail("--rate needs a sample rate from 8000 to 384000");
            r.rate = *v;
        } else if (a == "--block") {
            const std::optional<int> v = intValue(kMinBlock, kMaxBlock);
            if (!v)
                return fail("--block needs a block size from " + std::to_string(kMinBlock) + " to "
                    + std::to_string(kMaxBlock) + " samples");
            r.blockSize = *v;
        } else if (a == "--channels") {
            // The upper bound is the number of standard output names, and the message quotes that
            // same count.
            const int outputs = static_cast<int>(StandardOutputNames().size());
            const std::optional<int> v = intValue(1, outputs);
            if (!v)
                return fail("--channels needs an output channel count from 1 to "
                    + std::to_string(outputs) + " (the program has " + std::to_string(outputs)
                    + " outputs)");
            r.channels = *v;
        } else if (a == "--bits") {
            // The range 16..32 only filters the input; the next check keeps exactly 16, 24 and 32,
            // so 20 fails.
            const std::optional<int> v = intValue(16, 32);
            if (!v || (*v != 16 && *v != 24 && *v != 32))
                return fail("--bits needs 16, 24 or 32");
            bits = *v;
        } else if (a == "--float") {
            floatSamples = true;
        } else if (a == "--allow-missing") {
            r.allowMissing = true;
        } else if (a == "--set") {
            if (!hasValue)
                return fail("--set needs NODE.PROPERTY=VALUE");
            const std::string& assignment = args[++i];
            const std::size_t eq = assignment.find('=');
            const std::size_t dot = assignment.find('.');
            // Needs a dot before the first '=', with at least one character before the dot and
            // between the dot and the '='. "Cloud.x=1" passes, while ".x=1", "Cloud.=1", "Cloud=1"
            // and "a=b.c" fail. Only the first dot and the first '=' are examined, so
            // "Cloud.zmDXPDelay.OffSet=0.5" passes, and an empty value after the '=' is allowed.
            if (eq == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= eq)
                return fail("--set needs NODE.PROPERTY=VALUE, not \"" + assignment + "\"");
            assignments.push_back(assignment);
        } else if (a == "--builtin") {
            if (!hasValue || args[i + 1].empty() || args[i + 1][0] == '-')
                return fail("--builtin needs the name of a built-in sheet");
            builtinSheet = args[++i];
        } else if (a == "--bench") {
            r.bench = true;
        } else if (a == "--save-sheet") {
            if (!hasValue || args[i + 1].empty() || args[i + 1][0] == '-')
                return fail("--save-sheet needs the sheet file to write");
            r.saveSheetFile = args[++i];
        } else if (a == "--memo") {
            if (!hasValue)
                return fail("--memo needs the text to keep with the sheet");
            r.memo = args[++i];
        } else if (a == "--save-state") {
            cl.play.saveState = true;
        } else if (a == "--midi-in" || a == "--midi-out") {
            // MIDI port values may start with a dash but may not be empty.
            if (!hasValue || args[i + 1].empty())
                return fail(a + " needs a MIDI port's name or number");
            (a == "--midi-in" ? cl.play.midiIn : cl.play.midiOut) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            // Any other argument with a leading dash is unknown, a lone "-" included.
            return fail("unknown option " + a);
        } else if (cl.file.empty()) {
            // The first plain argument is the file to open. An empty argument also lands here and
            // leaves the file empty.
            cl.file = a;
        } else {
            return fail("only one file may be opened at start");
        }
    }
    // Maps the final mode to its bit. Gui, Dump, Help, Version and ListDevices map to 0.
    const unsigned command = cl.mode == CommandLine::Mode::Render ? kOfRender
        : cl.mode == CommandLine::Mode::Play                      ? kOfPlay
        : cl.mode == CommandLine::Mode::Gallery                   ? kOfGallery
                                                                  : 0;
    // Stray command options are refused only for Render, Play, Gallery, Gui and Dump; with Help,
    // Version or ListDevices they pass unchecked. For Gui and Dump, command is 0, so any recorded
    // option fails: "--rate 48000" alone gives "--rate is an option of --render".
    if (command != 0 || cl.mode == CommandLine::Mode::Gui || cl.mode == CommandLine::Mode::Dump)
        for (const std::string& option : commandOptions)
            if ((CommandsOf(option) & command) == 0)
                return fail(option + " is an option of " + CommandsText(CommandsOf(option)));
    // This check runs for every mode that gets this far, not only render and play.
    if (!builtinSheet.empty() && !cl.file.empty())
        return fail("--builtin loads a sheet: it cannot be given with the file " + cl.file);
    if (cl.mode == CommandLine::Mode::Render) {
        // --seconds refuses values ≤ 0, so 0 here can only mean it was not given.
        if (seconds == 0.0)
            return fail("--render needs --seconds");
        if (!r.memo.empty() && r.saveSheetFile.empty())
            return fail("--memo is kept with a saved sheet: give --save-sheet");
        // The container comes from the output file's extension; an unknown extension ends the
        // parse.
        const std::optional<RenderContainer> container = RenderContainerOfPath(r.outputFile);
        if (!container)
            return fail(
                "--render writes " + RenderExtensionsText() + " files, not " + r.outputFile);
        r.outputFormat.container = *container;
        // --bits and --float are for wave files only. They fail here for any other container even
        // if they give 16-bit samples.
        if ((bits != 0 || floatSamples) && *container != RenderContainer::Wave)
            return fail("--bits and --float are for .wav files; " + r.outputFile + " is 16-bit");
        // --float with --bits 32 is allowed; with --bits 16 or 24 it fails.
        if (floatSamples && bits != 0 && bits != 32)
            return fail("--float writes 32-bit samples: it cannot be given with --bits "
                + std::to_string(bits));
        // Float comes first, then 24 and 32. No --bits gives 16-bit, so "--bits 24" gives Pcm24
        // and "--float" alone gives Float32.
        r.outputFormat.samples = floatSamples ? RenderSampleFormat::Float32
            : bits == 24                      ? RenderSampleFormat::Pcm24
            : bits == 32                      ? RenderSampleFormat::Pcm32
                                              : RenderSampleFormat::Pcm16;
        // The limit applies to the default of 2 channels as well, when --channels is not given.
        if (r.channels > RenderContainerMaxChannels(*container))
            return fail(r.outputFile + ": the file holds at most "
                + std::to_string(RenderContainerMaxChannels(*container)) + " channels");
        r.seconds = seconds;
        r.assignments = std::move(assignments);
        r.sheetFile = cl.file;
        r.builtinSheet = builtinSheet;
    } else if (cl.mode == CommandLine::Mode::Play) {
        // For play, seconds may stay 0, which the play settings read as "until interrupted".
        cl.play.seconds = seconds;
        cl.play.assignments = std::move(assignments);
        cl.play.sheetFile = cl.file;
        cl.play.builtinSheet = builtinSheet;
    } else if (cl.mode == CommandLine::Mode::Gallery) {
        // Gallery takes only the file. Its other settings were written straight into cl.gallery
        // during the loop.
        cl.gallery.sheetFile = cl.file;
    }
    return cl;
}

std::string UsageText()
{
    return "Usage: nimbulodovo [FILE.nbx | FILE.nbl] [--trace]\n"
           "       nimbulodovo --render OUT.wav|OUT.flac|OUT.mp3 --seconds S [options] "
           "[SHEET.nbx | LIST.nbl]\n"
           "                     render the whole program offline into a wave, FLAC (16-bit)\n"
           "                     or MP3 file, chosen by the extension; a load list runs through\n"
           "                     its sheets by its step time; Ctrl-C stops early and keeps a\n"
           "                     complete file of what was rendered:\n"
           "         --bits 16|24|32   wave sample size (default 16)\n"
           "         --float           32-bit float wave samples, never clipped\n"
           "         --input IN        feed the capture channels from a sound file (any type\n"
           "                           the file players read), resampled to the render rate\n"
           "         --rate R          sample rate (default 44100)\n"
           "         --block N         block size in samples (default 256)\n"
           "         --channels C      output channels written, 1 to 10 (default 2): OutL,\n"
           "                           OutR, Out2 ..; 1 is the mix (OutL + OutR) / 2\n"
           "         --allow-missing   render on when a sound file of the sheet cannot be\n"
           "                           opened (else the render stops and names it)\n"
           "         --builtin NAME    load the built-in sheet NAME instead of SHEET.nbx\n"
           "                           (NEWRESET, NEWMUTE, NEWTHRU, NEWTOBLA, NEWNEWBIE, ...)\n"
           "         --set NODE.PROPERTY=VALUE   change a property after the sheet loads\n"
           "                           (repeatable; e.g. Cloud.zmDXPDelay.OffSet=0.5)\n"
           "         --bench           print the real-time factor and grain statistics\n"
           "         --save-sheet S.nbx  also save the settings rendered as a sheet\n"
           "         --memo TEXT       a note kept with the saved sheet\n"
           "       nimbulodovo --play [options] [SHEET.nbx | LIST.nbl]\n"
           "                     play the whole program live on a sound device until the time is\n"
           "                     up or Ctrl-C, starting from the start sheet as the program does;\n"
           "                     a load list runs through its sheets by its step time, a line for\n"
           "                     each; nothing is saved unless asked:\n"
           "         --device alsa[:PCM] | jack[:SERVER]   the device (default alsa:default)\n"
           "         --seconds S       stop after S seconds\n"
           "         --save-state      on stopping, keep the sound as the start sheet, the load\n"
           "                           list and the options, as closing the program does\n"
           "         --midi-in PORT, --midi-out PORT   map MIDI from and feed back to these\n"
           "                           ports (name or number; JACK MIDI on the JACK device)\n"
           "         --builtin NAME, --set NODE.PROPERTY=VALUE   as for --render\n"
           "       nimbulodovo --gallery [options] [SHEET.nbx]\n"
           "                     open a window with every kind of control and view, bound to\n"
           "                     the program playing the sheet (default: a sample sheet) on the\n"
           "                     sound card, else on the offline device in real time:\n"
           "         --quit-after S    close the window after S seconds and say what played\n"
           "         --screenshots DIR draw each family of controls into DIR/NAME.png after\n"
           "                           some sound, then quit (offscreen when no platform is set)\n"
           "       nimbulodovo --dump FILE.nbx   print the blocks and values of a sheet\n"
           "       nimbulodovo --list-devices    list the sound devices (ALSA PCMs, JACK servers)\n"
           "                                     and the MIDI ports (ALSA sequencer, JACK MIDI)\n"
           "       nimbulodovo --version | --help\n";
}

} // namespace nd
