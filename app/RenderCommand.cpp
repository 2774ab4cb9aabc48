/*
 * Runs the render command from start to end: it refuses an output that is also an input, sets up
 * the offline device, builds the form with a queued GUI dispatcher in place and plays a load list
 * against rendered time. It then hands device, dispatcher and settings to RenderToWave and reports
 * silence, clipping and, on request, speed and grain figures. Calls posted by worker threads, the
 * graphics timer and the file players' read-ahead all run on this thread between chunks, through
 * the callbacks in OfflineRenderSettings.
 */
#include "app/RenderCommand.h"

#include "app/CaptureInput.h"
#include "app/HeadlessForm.h"
#include "app/OfflineRender.h"
#include "app/OnDemandFilePlayers.h"
#include "app/RenderOutputGuard.h"
#include "app/SoundFileFailures.h"
#include "app/StartArguments.h"
#include "app/StopSignals.h"
#include "app/TfAction.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/EngineLimits.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXTimer.h"
#include "granular/TzmDXTransGranulCustom.h"
#include "soundfiles/TzmDXTransFileIn.h"

#include <cmath>
#include <deque>
#include <exception>
#include <string>
#include <unistd.h>
#include <vector>

namespace nd {
namespace {

    // Characters between the brackets; the filled part is percent × 40 / 100, so 45% fills 18 of
    // them.
    constexpr int kBarWidth = 40;

    // "[#####.....]  45%  4.5 / 10.0 s", redrawn in place whenever the percentage moves.
    class ProgressBar {
    public:
        ProgressBar(std::FILE* f, int rate)
            : file_(f)
            , rate_(rate)
        {
        }
        void operator()(std::int64_t done, std::int64_t total)
        {
            // Integer division floors, so 100 appears only once done reaches total; at 44100 Hz,
            // 198450 of 441000 frames gives 45, drawn as 18 '#', 22 '.', then "45%  4.5 / 10.0 s".
            const int percent = static_cast<int>(done * 100 / total);
            // Most calls return here, so the terminal is written at most once per percentage step.
            if (percent == shown_)
                return;
            shown_ = percent;
            const int filled = percent * kBarWidth / 100;
            std::fprintf(file_, "\r[%s%s] %3d%%  %.1f / %.1f s", std::string(filled, '#').c_str(),
                std::string(kBarWidth - filled, '.').c_str(), percent,
                static_cast<double>(done) / rate_, static_cast<double>(total) / rate_);
            // The finished bar ends its own line, so whatever is printed next starts clean.
            if (done == total)
                std::fputc('\n', file_);
            std::fflush(file_);
        }
        // Ends the line of a bar left unfinished, before an error message.
        void Break()
        {
            // -1 means nothing was drawn (no terminal, or no progress yet); 100 already ended its
            // line in operator().
            if (shown_ >= 0 && shown_ < 100)
                std::fputc('\n', file_);
        }

    private:
        std::FILE* file_;
        int rate_;
        // -1 makes the first call draw, even at 0%.
        int shown_ = -1;
    };

    // computeSeconds: the time the whole graph took, so the figure per grain-sample is an upper
    // bound for the grain loop alone.
    void PrintGrainStatistics(const Component& form, double computeSeconds, std::FILE* out)
    {
        // Breadth-first over the whole tree: each visited component's children are appended, so
        // nested granular nodes are reported too.
        std::deque<const Component*> pending(form.Components().begin(), form.Components().end());
        while (!pending.empty()) {
            const Component* c = pending.front();
            pending.pop_front();
            pending.insert(pending.end(), c->Components().begin(), c->Components().end());
            const auto* node = As<TzmDXTransGranulCustom>(c);
            if (!node)
                continue;
            std::fprintf(out,
                "%s: %lld grains born, at most %d in play at once (pool of %d), %lld dropped\n",
                node->Name().c_str(), static_cast<long long>(node->BornGrainCount()),
                node->PeakGrainCount(), kGrainPoolCapacity,
                static_cast<long long>(node->DroppedGrainCount()));
            // Skipped for a node with no grain-samples, which would divide by zero; 2.0 s over 1e9
            // grain-samples prints 2.00 ns.
            if (node->GrainSampleCount() > 0)
                std::fprintf(out, "%s: %lld grain-samples, %.2f ns per grain-sample\n",
                    node->Name().c_str(), static_cast<long long>(node->GrainSampleCount()),
                    computeSeconds * 1e9 / static_cast<double>(node->GrainSampleCount()));
        }
    }

    // The files the form's file players have open.
    std::vector<std::string> SoundFilesPlayed(const TfAction& form)
    {
        // Only the form's direct components are checked; an empty filename is skipped by
        // SameFileAs.
        std::vector<std::string> files;
        for (const Component* c : form.Components())
            if (const auto* player = As<TzmDXTransFileIn>(c))
                files.push_back(player->zmDXFilename());
        return files;
    }

} // namespace

int RunRenderCommand(const RenderOptions& options, std::FILE* out, std::FILE* err)
{
    // Lives for the whole command; its flag is read before rendering and polled during it.
    const StopSignals signals;
    // Checked before anything is built, against the paths known from the command line; the sound
    // files are checked once the sheet is loaded.
    if (const auto same = SameFileAs(
            options.outputFile, { options.sheetFile, options.inputFile, options.saveSheetFile })) {
        std::fprintf(err, "nimbulodovo: the output %s is %s, which the render reads or writes\n",
            options.outputFile.c_str(), same->c_str());
        return 2;
    }
    RenderFileFormat format = options.outputFormat;
    // A mono file still renders two device channels; monoMix passes the mix-down to the output
    // format.
    format.monoMix = options.channels == 1;
    TzmDXRenderDevice device(nullptr);
    device.SetzmDXSampleRate(options.rate);
    device.SetzmDXSampleCountDSP(options.blockSize);
    device.SetzmDXOutputChannels(format.monoMix ? 2 : options.channels);
    if (!options.inputFile.empty()) {
        try {
            // A capture input that cannot be read stops the command with status 1 before the form
            // exists.
            LoadCaptureInput(device, options.inputFile, err);
        } catch (const std::exception& e) {
            std::fprintf(err, "nimbulodovo: cannot read the input: %s\n", e.what());
            return 1;
        }
    }

    // Posted calls of worker threads wait here until the render loop runs them.
    QueuedGuiDispatcher gui;
    // Installed before the form is built, so anything posted while building and loading waits in
    // gui; the previous dispatcher comes back on every return path.
    const ScopedGuiDispatcher useGui(&gui);
    HeadlessFormRequest request;
    request.sheetFile = options.sheetFile;
    request.builtinSheet = options.builtinSheet;
    request.assignments = options.assignments;
    SoundFileFailures missing(err); // outlives the form, whose players report to it
    // The callback binds each new form to the offline device and hooks its file players, so open
    // failures while loading reach missing.
    HeadlessForm built = BuildHeadlessForm(
        [&device, &missing](TfAction& f) {
            f.BindDeviceTo(device);
            missing.Watch(f);
        },
        request, err);
    // On failure the status chosen by BuildHeadlessForm is returned as is.
    if (!built.form)
        return built.exitStatus;
    TfAction& form = *built.form;
    // A load list runs through its sheets in rendered time: the graphics timer's ticks count it.
    std::int64_t ticks = 0;
    // The load-list clock reads ticks by reference, so it shows rendered time: 150 ticks of 40 ms
    // read as 6.0 s. Only the render's tick callback advances it.
    const int tickMs = static_cast<int>(form.GrafikFileTimer().zmDXInterval());
    if (KindOfStartFile(options.sheetFile) == StartFileKind::LoadList
        && !PlayLoadList(
            form, options.sheetFile,
            [&ticks, tickMs] { return static_cast<double>(ticks * tickMs) / 1000.0; }, out, err))
        return 1;
    // Placed after loading, so failures from the sheet's files are already recorded.
    if (!missing.Failures().empty() && !options.allowMissing) {
        std::fprintf(err,
            "nimbulodovo: not rendering without the sound files above (--allow-missing renders "
            "without them)\n");
        return 1;
    }
    // Second overlap check, now that the loaded sheet names the files its players open.
    if (const auto same = SameFileAs(options.outputFile, SoundFilesPlayed(form))) {
        std::fprintf(err, "nimbulodovo: the output %s is %s, which the sheet plays\n",
            options.outputFile.c_str(), same->c_str());
        return 2;
    }
    if (signals.Requested()) {
        std::fprintf(err, "nimbulodovo: interrupted before rendering\n");
        return signals.ExitStatus();
    }
    if (!options.memo.empty())
        form.SetMemoText(options.memo);

    // Saved before rendering: what was asked for, not what the performance moved.
    if (!options.saveSheetFile.empty() && !form.SaveSheetFile(options.saveSheetFile))
        return 1; // the dialogs said why

    OfflineRenderSettings settings;
    settings.format = format;
    settings.stopRequested = [&signals] { return signals.Requested(); };
    TzmDXTimer& timer = form.GrafikFileTimer();
    settings.tickMs = static_cast<int>(timer.zmDXInterval());
    // Each tick runs the graphics timer's handler in rendered time rather than wall time and
    // advances the load-list clock.
    settings.tick = [&timer, &ticks] {
        ++ticks;
        timer.DoTimer();
    };

    // Nothing waits for a disk: the players read ahead on this thread, between the chunks.
    OnDemandFilePlayers players(form);
    // The render calls Fill between chunks; the chunk size comes from the rate and the block size
    // read back from the device.
    settings.fillSources = [&players] { players.Fill(); };
    settings.sourceFrames
        = OnDemandFilePlayers::ChunkFramesAt(options.rate, device.zmDXSampleCountDSP());
    ProgressBar bar(err, options.rate);
    // Without a terminal no progress callback is set, the bar never draws and Break writes
    // nothing.
    if (::isatty(::fileno(err)))
        settings.progress = [&bar](std::int64_t done, std::int64_t total) { bar(done, total); };
    // At least one frame: 2.5 s at 44100 Hz gives 110250, and 0 s still gives 1.
    const std::int64_t frames
        = std::max<std::int64_t>(1, std::llround(options.seconds * options.rate));
    OfflineRenderResult result;
    try {
        result = RenderToWave(device, gui, frames, options.outputFile, settings);
    } catch (const std::exception& e) {
        // DSP is switched off on the error path too, before the message is printed.
        device.SetzmDXDSPOn(false);
        bar.Break();
        std::fprintf(err, "nimbulodovo: %s\n", e.what());
        return 1;
    }
    device.SetzmDXDSPOn(false);
    if (result.interrupted) {
        bar.Break();
        std::fprintf(err, "nimbulodovo: interrupted after %.1f s; %s holds what was rendered\n",
            static_cast<double>(result.frames) / options.rate, options.outputFile.c_str());
        return signals.ExitStatus();
    }

    // The silence note takes the place of the clipping note; with neither sheet nor built-in sheet
    // given, it adds the hint about closed volumes.
    if (result.peak == 0)
        std::fprintf(err, "nimbulodovo: note: the output is silent%s\n",
            options.sheetFile.empty() && options.builtinSheet.empty()
                ? " (a new graph starts with its volumes closed: load a "
                  "sheet or open them with --set)"
                : "");
    else if (result.clipped > 0)
        std::fprintf(err, "nimbulodovo: note: %lld samples were clipped\n",
            static_cast<long long>(result.clipped));
    if (options.bench) {
        const double seconds = static_cast<double>(result.frames) / options.rate;
        std::fprintf(out,
            "real-time factor: %.1f by CPU time, %.1f by wall-clock time (%.2f s of audio in "
            "%.3f s of CPU time, %.3f s of wall time)\n",
            result.RealTimeFactorByCpu(options.rate), result.RealTimeFactorByWall(options.rate),
            seconds, result.cpuSeconds, result.wallSeconds);
        // Peak in dBFS against 32768: 16384 gives about -6.0, and 0 prints -inf.
        std::fprintf(out, "peak: %.1f dBFS, %lld samples clipped\n",
            result.peak > 0 ? 20.0 * std::log10(result.peak / 32768.0) : -INFINITY,
            static_cast<long long>(result.clipped));
        PrintGrainStatistics(form, result.computeSeconds, out);
    }
    // A player whose file failed while rendering left a hole in the sound.
    return missing.Failures().empty() || options.allowMissing ? 0 : 1;
}

} // namespace nd
