// The program's entry point: the headless commands, the control gallery, and the window program
// where a window system is there.
#include "app/CommandLine.h"
#include "app/DumpCommand.h"
#include "app/PlayCommand.h"
#include "app/ProgramClasses.h"
#include "app/RenderCommand.h"
#include "app/window/GalleryCommand.h"
#include "app/window/RunMainWindow.h"
#include "devices/AsioDeviceListing.h"
#include "platform/alsa/AlsaPcmBackend.h"
#include "platform/alsa/PcmDeviceListing.h"
#include "platform/rtmidi/MidiPortListing.h"
#include "support/PrintableText.h"
#include "support/TraceLog.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // argv + 1 skips the program's own name, so with no arguments the vector is empty and
    // ParseCommandLine sees nothing.
    const nd::CommandLine cl
        = nd::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Runs before tracing and before any mode is chosen, so every command below starts with the
    // classes registered.
    nd::RegisterProgramClasses();
    // A trace file that cannot be created costs only a warning on stderr; the program carries on.
    if (cl.trace && !nd::ProgramTraceLog().EnableInUserDataFolder())
        std::fputs("nimbulodovo: cannot create the trace file\n", stderr);
    nd::ProgramTraceLog().Trace("NimbuloDovo", nd::TraceKind::Version, "Nimbulo-Dovo 3.12");
    // Each mode but Gui returns from inside the switch; Gui breaks out to the window code below.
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
        std::fputs("\nMIDI ports:\n", stdout);
        std::fputs(nd::MidiPortListingOfBothBackEnds().c_str(), stdout);
        return 0;
    case nd::CommandLine::Mode::Dump:
        return nd::RunDumpCommand(cl.file, stdout, stderr);
    case nd::CommandLine::Mode::Render:
        return nd::RunRenderCommand(cl.render, stdout, stderr);
    case nd::CommandLine::Mode::Play:
        return nd::RunPlayCommand(cl.play, stdout, stderr);
    case nd::CommandLine::Mode::Gallery:
        return nd::RunGalleryCommand(cl.gallery, stdout, stderr);
    case nd::CommandLine::Mode::Error:
        std::fprintf(stderr, "nimbulodovo: %s\n%s", cl.error.c_str(), nd::UsageText().c_str());
        // Exit status 2 marks a command line error, the same status the no-display paths below
        // use.
        return 2;
    case nd::CommandLine::Mode::Gui:
        break;
    }
    // With a window system, the file goes to the main window even when it is empty, and the
    // window's result becomes the exit status.
    if (nd::HasWindowSystem())
        return nd::RunMainWindow(cl.file, stdout, stderr);
    const char* noDisplay
        = "nimbulodovo: there is no display to show the window on (neither DISPLAY nor "
          "WAYLAND_DISPLAY is set)";
    // Without a file there is nothing to name in the hints, so only the short pointer to --play
    // and --help is printed.
    if (cl.file.empty()) {
        std::fprintf(stderr, "%s; try --play or --help\n", noDisplay);
        return 2;
    }
    const std::string& f = cl.file;
    // With a file, three ready command lines name it: play it, render thirty seconds into OUT.wav,
    // and dump it.
    nd::WriteText(stderr,
        std::string(noDisplay) + "; to hear " + f + ":\n" + "  nimbulodovo --play " + f
            + "    (on the sound card; --device jack for JACK)\n"
            + "  nimbulodovo --render OUT.wav --seconds 30 " + f + "    (into a wave file)\n"
            + "  nimbulodovo --dump " + f + "    (what the sheet holds)\n");
    return 2;
}
