// What the program was asked to do on its command line.
// Thread: GUI; may allocate.
#pragma once

#include "devices/RenderOutputFormat.h"

#include <string>
#include <vector>

namespace nd {

// The settings of "--render": the whole program graph on the offline device.
struct RenderOptions {
    std::string outputFile;
    // Chosen by the output file's extension; samples from --bits and --float. The render command
    // sets monoMix for one channel.
    RenderFileFormat outputFormat;
    double seconds = 0.0;
    std::string inputFile; // empty: the capture channels deliver silence
    int rate = 44100;
    int blockSize = 256;
    int channels = 2; // 1 is the mix of OutL and OutR; more are OutL, OutR, Out2 .. in order
    bool allowMissing = false; // render on when a sound file of the sheet cannot be opened
    std::vector<std::string> assignments; // "NODE.PROPERTY=VALUE", applied in order
    bool bench = false;
    std::string sheetFile; // empty: the graph as built
    std::string builtinSheet; // a built-in sheet loaded instead of sheetFile; empty: none
    std::string saveSheetFile; // empty: nothing saved; else the settings rendered, as a sheet
    std::string memo; // the note kept with the saved sheet
};

// The settings of "--play": the whole program live on a sound device, without a window.
struct PlayOptions {
    enum class Device { Alsa, Jack };
    Device device = Device::Alsa;
    std::string deviceName = "default"; // the ALSA PCM, or the JACK server (empty: the default)
    double seconds = 0.0; // 0: until interrupted
    std::vector<std::string> assignments; // "NODE.PROPERTY=VALUE", applied in order
    std::string sheetFile; // a sheet or a load list; empty: the graph as built
    std::string builtinSheet; // a built-in sheet loaded instead of sheetFile; empty: none
    bool saveState = false; // on stopping: the start sheet and the options, as on closing
    // The MIDI ports mapped while playing, by name or number (JACK MIDI on the JACK device, the
    // ALSA sequencer otherwise); empty: the ports the options name.
    std::string midiIn;
    std::string midiOut;
};

// The settings of "--gallery": every control family in one window, on a graph that plays.
struct GalleryOptions {
    std::string sheetFile; // empty: the sample sheet shipped beside the program
    double quitAfterSeconds = 0.0; // 0: until the window is closed
    std::string screenshotsFolder; // empty: none; else one picture per family is drawn there
};

struct CommandLine {
    enum class Mode { Gui, Dump, Render, Play, Gallery, ListDevices, Help, Version, Error };
    Mode mode = Mode::Gui;
    std::string file; // the sheet or load list to open, or the sheet to dump
    bool trace = false;
    RenderOptions render; // Mode::Render
    PlayOptions play; // Mode::Play
    GalleryOptions gallery; // Mode::Gallery
    std::string error; // what was wrong with the arguments (Mode::Error)
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace nd
