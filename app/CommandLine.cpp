#include "app/CommandLine.h"

namespace nd {

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    auto fail = [&cl](std::string why) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = std::move(why);
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            cl.mode = CommandLine::Mode::Help;
        } else if (a == "--version") {
            cl.mode = CommandLine::Mode::Version;
        } else if (a == "--list-devices") {
            cl.mode = CommandLine::Mode::ListDevices;
        } else if (a == "--trace") {
            cl.trace = true;
        } else if (a == "--dump") {
            if (i + 1 >= args.size())
                return fail("--dump needs a sheet file");
            cl.mode = CommandLine::Mode::Dump;
            cl.file = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown option " + a);
        } else if (cl.file.empty()) {
            cl.file = a;
        } else {
            return fail("only one file may be opened at start");
        }
    }
    return cl;
}

std::string UsageText()
{
    return "Usage: nimbulodovo [FILE.nbx | FILE.nbl] [--trace]\n"
           "       nimbulodovo --dump FILE.nbx   print the blocks and values of a sheet\n"
           "       nimbulodovo --list-devices    list the sound devices (ALSA PCMs, JACK servers)\n"
           "       nimbulodovo --version | --help\n";
}

} // namespace nd
