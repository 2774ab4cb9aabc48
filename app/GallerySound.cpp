/*
 * Plays a headless form for the gallery. Start binds the graph either to the sound card, which is
 * tried at several rates, or to an owned offline render device fed by on-demand file players. A
 * listener on the graphics hub counts "M_Timer1" ticks, updates the peak and calls OnTick.
 * Offline, CatchUp renders the frames the wall clock says are due, while Step renders one timer
 * interval and then fires the timer by hand.
 */
#include "app/GallerySound.h"

#include "app/HeadlessForm.h"
#include "app/OnDemandFilePlayers.h"
#include "app/TfAction.h"
#include "devices/TzmDXDSP.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXMessagerLink.h"
#include "engine/TzmDXTimer.h"
#include "support/Dialogs.h"

#include <algorithm>
#include <filesystem>

namespace nd {
namespace GallerySoundFile {

    // The offline device's settings: those of a render.
    constexpr int kOfflineRate = 44100;
    // This is the frame count of one render call; Render renders only whole multiples of it.
    constexpr int kOfflineBlock = 256;
    // Behind the clock by more than this (the window was busy), the offline device skips ahead
    // rather than racing to catch up.
    constexpr double kLongestCatchUpSeconds = 0.5;
    constexpr const char* kSoundCardPcm = "default";
    // These rates are tried after the sheet's own rate, skipping any rate that equals it.
    constexpr TDXSampleRate kCommonRates[] = { 48000, 44100 };

    // Keeps the first error the sound card reports while it is tried, so that its failure becomes
    // a line of the gallery rather than an error box or a page of text.
    class FirstErrorDialogs final : public Dialogs {
    public:
        // The object installs itself as the current dialogs for its lifetime and restores the
        // previous ones on destruction, so instances must nest in scope.
        FirstErrorDialogs()
            : previous_(&CurrentDialogs())
        {
            SetDialogs(this);
        }
        ~FirstErrorDialogs() override { SetDialogs(previous_); }
        FirstErrorDialogs(const FirstErrorDialogs&) = delete;
        FirstErrorDialogs& operator=(const FirstErrorDialogs&) = delete;

        int AskQuestion(const std::string&, const std::string&, int) override
        {
            // Every question is answered with Cancel, so nothing waits for a user while the card
            // is tried.
            return kAnswerCancel;
        }
        void ShowError(const std::string& text, const std::string&, int) override
        {
            // The action and the system's error, without the tips that follow them.
            if (!first_.empty())
                return;
            // Keeps the first line and the next non-empty line, joined by "; ". For example,
            // "Cannot open\r\n\r\nBusy\nTip" gives "Cannot open; Busy".
            const std::size_t end = text.find_first_of("\r\n");
            first_ = text.substr(0, end);
            const std::size_t next = text.find_first_not_of("\r\n", end);
            if (next != std::string::npos)
                first_ += "; " + text.substr(next, text.find_first_of("\r\n", next) - next);
        }
        const std::string& First() const { return first_; }

    private:
        Dialogs* previous_;
        std::string first_;
    };

    // Plays on the default PCM in the first output pair and records nothing; true when it runs.
    bool StartSoundCard(TzmDXDSP& dx, std::string& why)
    {
        const FirstErrorDialogs dialogs;
        const std::vector<PcmDeviceEntry> outputs = dx.OutputDevices();
        const auto it = std::find_if(outputs.begin(), outputs.end(),
            [](const PcmDeviceEntry& e) { return e.name == kSoundCardPcm; });
        if (it == outputs.end()) {
            why = "no ALSA output PCM \"default\"";
            return false;
        }
        // Only pair 0 gets the "default" PCM, chosen by its index in the output list; every other
        // output and every input is set to none.
        for (int pair = 0; pair < kDXMaxPairs; ++pair) {
            dx.SetOutputDeviceNo(
                pair, pair == 0 ? static_cast<int>(it - outputs.begin()) : kDXDeviceNone);
            dx.SetInputDeviceNo(pair, kDXDeviceNone);
        }
        // A sound server may take only its own rate: the sheet's first, then the common ones.
        const TDXSampleRate sheetRate = dx.GetzmDXSampleRate();
        std::vector<TDXSampleRate> rates { sheetRate };
        for (const TDXSampleRate common : kCommonRates)
            if (common != sheetRate)
                rates.push_back(common);
        for (const TDXSampleRate rate : rates) {
            dx.SetzmDXSampleRate(rate);
            // Switching the device on can fail silently, so the flag is read back, and a failed
            // try is switched off before the next rate is tried.
            dx.SetzmDXDSPOn(true);
            if (dx.GetzmDXDSPOn())
                return true;
            dx.SetzmDXDSPOn(false);
        }
        dx.SetzmDXSampleRate(sheetRate);
        why = dialogs.First().empty() ? "the sound card did not start" : dialogs.First();
        return false;
    }

} // namespace GallerySoundFile

using namespace GallerySoundFile;

// Joins the graphics hub to see each "M_Timer1" the timer sends there.
class GallerySound::TickListener : public Component, public TzmDXLinkHolder {
public:
    TickListener(TzmDXMessager& hub, std::function<void()> tick)
        : Component(nullptr)
        , link_(*this)
    {
        link_.OnMessageReceive = [tick = std::move(tick)](Component*, TDXMsg& msg) {
            if (msg.Name == "M_Timer1")
                tick();
        };
        // The link joins the hub only after its handler is set, and the destructor leaves the hub
        // before the link is destroyed.
        link_.SetMessager(&hub);
    }
    ~TickListener() override { link_.SetMessager(nullptr); }
    TzmDXMessagerLink& zmDXMessagerLink() override { return link_; }

private:
    TzmDXMessagerLink link_;
};

GallerySound::GallerySound() = default;

GallerySound::~GallerySound()
{
    // The timer is stopped before the device so that no tick arrives while it is switched off;
    // form_ is null only when Start failed before the form was moved in.
    if (form_) {
        form_->GrafikFileTimer().SetzmDXEnabled(false);
        form_->ActiveDevice().SetzmDXDSPOn(false);
    }
}

std::unique_ptr<GallerySound> GallerySound::Start(
    const GallerySoundRequest& request, std::FILE* err)
{
    std::unique_ptr<GallerySound> sound(new GallerySound);
    // The offline device exists before the form is built, so the bind callback can attach to it
    // when the card is not to be tried.
    sound->offline_ = std::make_unique<TzmDXRenderDevice>(nullptr);
    TzmDXRenderDevice& offline = *sound->offline_;
    offline.SetzmDXSampleRate(kOfflineRate);
    offline.SetzmDXSampleCountDSP(kOfflineBlock);

    HeadlessFormRequest load;
    load.sheetFile = request.sheetFile;
    HeadlessForm built = BuildHeadlessForm(
        [&](TfAction& f) {
            if (!request.trySoundCard)
                f.BindDeviceTo(offline);
        },
        load, err);
    if (!built.form)
        return nullptr;
    sound->form_ = std::move(built.form);
    TfAction& form = *sound->form_;
    const std::string sheet = std::filesystem::path(request.sheetFile).filename().string();

    std::string why;
    // On success the unused offline device is dropped, so OnSoundCard becomes true and
    // PlayedSeconds uses the clock.
    if (request.trySoundCard && StartSoundCard(form.DirectX(), why)) {
        sound->offline_.reset();
        sound->description_ = sheet + " on the sound card (alsa:" + kSoundCardPcm + ") at "
            + std::to_string(static_cast<int>(form.DirectX().GetzmDXSampleRate())) + " Hz";
    } else {
        // This branch is also reached when the card was tried and failed, so the form is rebound
        // here.
        form.BindDeviceTo(offline);
        // The device answers the status texts' questions (processor load, overloads) instead.
        form.DirectX().zmDXMessagerLink().SetMessager(nullptr);
        offline.zmDXMessagerLink().SetMessager(&form.GrafikMessager());
        sound->players_ = std::make_unique<OnDemandFilePlayers>(form);
        sound->description_ = sheet + " on the offline device, paced to real time, at "
            + std::to_string(kOfflineRate) + " Hz"
            + (why.empty() ? "" : " (no sound card: " + why + ")");
    }
    sound->peak_ = std::make_unique<OutputPeak>(form);
    sound->listener_
        = std::make_unique<TickListener>(form.GrafikMessager(), [s = sound.get()] { s->Tick(); });
    return sound;
}

void GallerySound::StartTicks()
{
    started_ = std::chrono::steady_clock::now();
    ticking_ = true;
    form_->GrafikFileTimer().SetzmDXEnabled(true);
}

double GallerySound::PlayedSeconds() const
{
    // Offline time is rendered frames divided by the rate: 22050 frames at 44100 Hz is 0.5 s. On
    // the card, it is wall time since StartTicks.
    if (offline_)
        return static_cast<double>(renderedFrames_) / offline_->GetzmDXSampleRate();
    if (!ticking_)
        return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void GallerySound::Render(std::int64_t frames)
{
    const int block = offline_->GetzmDXSampleCountDSP();
    // A chunk is at least one block and a whole number of blocks. The requested frames are rounded
    // down to blocks, so 1000 frames with a block of 256 render 768, and the rest waits for a
    // later call.
    const std::int64_t chunk = std::max<std::int64_t>(
        block, OnDemandFilePlayers::ChunkFramesAt(offline_->GetzmDXSampleRate(), block));
    for (std::int64_t left = frames / block * block; left > 0;) {
        const std::int64_t n = std::min(left, chunk / block * block);
        players_->Fill();
        offline_->Render(n);
        renderedFrames_ += n;
        left -= n;
    }
}

void GallerySound::CatchUp()
{
    if (!offline_ || !ticking_)
        return;
    const int rate = offline_->GetzmDXSampleRate();
    const double elapsed
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    // For example, 2 s at 44100 Hz makes 88200 frames due. If only 60000 were rendered, the lag
    // exceeds 22050, so the count jumps to 66150 and 22050 frames are asked for, rendered as
    // 22016.
    const auto due = static_cast<std::int64_t>(elapsed * rate);
    const auto longest = static_cast<std::int64_t>(kLongestCatchUpSeconds * rate);
    if (due - renderedFrames_ > longest)
        renderedFrames_ = due - longest; // the skipped time is not played
    Render(due - renderedFrames_);
}

void GallerySound::Step()
{
    if (!offline_ || ticking_)
        return;
    TzmDXTimer& timer = form_->GrafikFileTimer();
    const std::int64_t tickFrames
        = std::int64_t { offline_->GetzmDXSampleRate() } * timer.zmDXInterval() / 1000;
    // Renders up to the end of the next tick's interval, so frames held back by block rounding are
    // made up on later steps; 50 ms at 44100 Hz is 2205 frames per tick.
    Render((ticks_ + 1) * tickFrames - renderedFrames_);
    timer.DoTimer();
}

void GallerySound::Tick()
{
    // The count is raised before OnTick runs, so the handler sees the new count.
    ++ticks_;
    peak_->Update();
    if (OnTick)
        OnTick();
}

} // namespace nd
