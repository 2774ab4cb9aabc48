#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace nd {
namespace {

    // Limits that keep a render meaningful and its memory bounded.
    constexpr double kMaxRenderSeconds = 24.0 * 3600.0;
    constexpr int kMinRate = 8000;
    constexpr int kMaxRate = 384000;
    constexpr int kMinBlock = 16;
    constexpr int kMaxBlock = 16384;
    constexpr int kMaxOutputChannels = 64;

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
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
            return std::nullopt;
        return v;
    }

    bool IsRenderOption(const std::string& a)
    {
        return a == "--seconds" || a == "--input" || a == "--rate" || a == "--block"
            || a == "--channels" || a == "--set" || a == "--bench" || a == "--save-sheet";
    }

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    RenderOptions& r = cl.render;
    bool secondsGiven = false;
    std::string renderOnly; // the first render option seen, to refuse it without --render
    auto fail = [&cl](std::string why) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = std::move(why);
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        auto intValue = [&](int lowest, int highest) -> std::optional<int> {
            const std::optional<int> v = hasValue ? ParseInt(args[i + 1]) : std::nullopt;
            if (!v || *v < lowest || *v > highest)
                return std::nullopt;
            ++i;
            return v;
        };
        if (IsRenderOption(a) && renderOnly.empty())
            renderOnly = a;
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
            cl.file = args[++i];
        } else if (a == "--render") {
            if (!hasValue || args[i + 1].empty() || args[i + 1][0] == '-')
                return fail("--render needs the wave file to write");
            cl.mode = CommandLine::Mode::Render;
            r.outputFile = args[++i];
        } else if (a == "--seconds") {
            const std::optional<double> v = hasValue ? ParseSeconds(args[i + 1]) : std::nullopt;
            if (!v || *v <= 0.0 || *v > kMaxRenderSeconds)
                return fail("--seconds needs a duration above 0 and at most 86400");
            r.seconds = *v;
            secondsGiven = true;
            ++i;
        } else if (a == "--input") {
            if (!hasValue)
                return fail("--input needs a wave file");
            r.inputFile = args[++i];
        } else if (a == "--rate") {
            const std::optional<int> v = intValue(kMinRate, kMaxRate);
            if (!v)
                return fail("--rate needs a sample rate from 8000 to 384000");
            r.rate = *v;
        } else if (a == "--block") {
            const std::optional<int> v = intValue(kMinBlock, kMaxBlock);
            if (!v)
                return fail("--block needs a block size from 16 to 16384 samples");
            r.blockSize = *v;
        } else if (a == "--channels") {
            const std::optional<int> v = intValue(1, kMaxOutputChannels);
            if (!v)
                return fail("--channels needs an output channel count from 1 to 64");
            r.channels = *v;
        } else if (a == "--set") {
            if (!hasValue)
                return fail("--set needs NODE.PROPERTY=VALUE");
            const std::string& assignment = args[++i];
            const std::size_t eq = assignment.find('=');
            const std::size_t dot = assignment.find('.');
            if (eq == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= eq)
                return fail("--set needs NODE.PROPERTY=VALUE, not \"" + assignment + "\"");
            r.assignments.push_back(assignment);
        } else if (a == "--bench") {
            r.bench = true;
        } else if (a == "--save-sheet") {
            if (!hasValue || args[i + 1].empty() || args[i + 1][0] == '-')
                return fail("--save-sheet needs the sheet file to write");
            r.saveSheetFile = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown option " + a);
        } else if (cl.file.empty()) {
            cl.file = a;
        } else {
            return fail("only one file may be opened at start");
        }
    }
    if (cl.mode == CommandLine::Mode::Render) {
        if (!secondsGiven)
            return fail("--render needs --seconds");
        r.sheetFile = cl.file;
    } else if (!renderOnly.empty()
        && (cl.mode == CommandLine::Mode::Gui || cl.mode == CommandLine::Mode::Dump)) {
        return fail(renderOnly + " is an option of --render");
    }
    return cl;
}

std::string UsageText()
{
    return "Usage: nimbulodovo [FILE.nbx | FILE.nbl] [--trace]\n"
           "       nimbulodovo --render OUT.wav --seconds S [options] [SHEET.nbx]\n"
           "                     render the whole program offline into a wave file:\n"
           "         --input IN.wav    feed the capture channels from a wave file\n"
           "         --rate R          sample rate (default 44100)\n"
           "         --block N         block size in samples (default 256)\n"
           "         --channels C      output channels written (default 2)\n"
           "         --set NODE.PROPERTY=VALUE   change a property after the sheet loads\n"
           "                           (repeatable; e.g. Cloud.zmDXPDelay.OffSet=0.5)\n"
           "         --bench           print the real-time factor and grain statistics\n"
           "         --save-sheet S.nbx  also save the settings rendered as a sheet\n"
           "       nimbulodovo --dump FILE.nbx   print the blocks and values of a sheet\n"
           "       nimbulodovo --list-devices    list the sound devices (ALSA PCMs, JACK servers)\n"
           "       nimbulodovo --version | --help\n";
}

} // namespace nd
