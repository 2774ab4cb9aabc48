// The program's entry point: the headless commands, and later the window program.
#include "app/CommandLine.h"
#include "app/PlayCommand.h"
#include "app/ProgramClasses.h"
#include "app/RenderCommand.h"
#include "devices/AsioDeviceListing.h"
#include "engine/SheetDump.h"
#include "engine/Stream.h"
#include "platform/alsa/AlsaPcmBackend.h"
#include "platform/alsa/PcmDeviceListing.h"
#include "support/TraceLog.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxSheetBytes = 64u << 20;

int DumpSheetFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = nd::ReadFileBytes(path, kMaxSheetBytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nimbulodovo: %s\n", e.what()); // names the file already
        return 1;
    }
    try {
        std::fputs(nd::DumpSheet(bytes).c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nimbulodovo: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const nd::CommandLine cl
        = nd::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    nd::RegisterProgramClasses();
    if (cl.trace && !nd::ProgramTraceLog().EnableInUserDataFolder())
        std::fputs("nimbulodovo: cannot create the trace file\n", stderr);
    nd::ProgramTraceLog().Trace("NimbuloDovo", nd::TraceKind::Version, "Nimbulo-Dovo 3.12");
    switch (cl.mode) {
    case nd::CommandLine::Mode::Help:
        std::fputs(nd::UsageText().c_str(), stdout);
        return 0;
    case nd::CommandLine::Mode::Version:
        std::puts("Nimbulo-Dovo 3.12");
        return 0;
    case nd::CommandLine::Mode::ListDevices:
        std::fputs("Sound card (ALSA):\n", stdout);
        std::fputs(nd::PcmDeviceListing(nd::SystemAlsaBackend()).c_str(), stdout);
        std::fputs("\nMultichannel (JACK):\n", stdout);
        std::fputs(nd::AsioDeviceListText({}).c_str(), stdout);
        return 0;
    case nd::CommandLine::Mode::Dump:
        return DumpSheetFile(cl.file);
    case nd::CommandLine::Mode::Render:
        return nd::RunRenderCommand(cl.render, stdout, stderr);
    case nd::CommandLine::Mode::Play:
        return nd::RunPlayCommand(cl.play, stdout, stderr);
    case nd::CommandLine::Mode::Error:
        std::fprintf(stderr, "nimbulodovo: %s\n%s", cl.error.c_str(), nd::UsageText().c_str());
        return 2;
    case nd::CommandLine::Mode::Gui:
        break;
    }
    std::fputs("nimbulodovo: the window program is not built yet; try --dump FILE.nbx\n", stderr);
    return 2;
}
