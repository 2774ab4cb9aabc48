// The gallery's page of the 2D views: the oscilloscope of both outputs, the spectrum of the left
// one, the first oscillator's wave table, and the sound the cloud and the left delay hold, each
// following the graph at the GUI tick.
#include "app/FrequencyAmplitudes.h"
#include "app/TfAction.h"
#include "app/window/GalleryPages.h"
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXAnalyseFFT.h"
#include "nodes/TzmDXAnalyseTriggerBuffer.h"
#include "nodes/TzmDXTransDCO.h"
#include "visual/TzmDXViewDelay.h"
#include "visual/TzmDXViewFFT.h"
#include "visual/TzmDXViewTable.h"
#include "visual/TzmDXViewTriggerBuffer.h"

#include <QGridLayout>
#include <QLabel>

#include <bit>
#include <memory>

namespace nd {
namespace GalleryViewPageFile {

    constexpr int kPlotViewWidth = 420;
    constexpr int kPlotViewHeight = 190;
    // The spectrum's frame: two bins per entry.
    constexpr std::int32_t kSpectrumEntries = 64;
    constexpr double kSpectrumColumnScale = 0.3;
    constexpr double kSpectrumHeightScale = 4.0;
    constexpr double kSpectrumBaseline = 90.0; // percent of the height: amplitudes rise from it
    // The cloud holds seconds of sound at a level above its 0 dB mark: drawn from the left edge,
    // scaled down to fit.
    constexpr double kCloudStart = 2.0;
    constexpr double kCloudHeightScale = 0.008;

    // The spectrum of what an oscilloscope view shows, taken at every tick from its trace into a
    // spectrum node of its own.
    class ScopeSpectrumView : public TzmDXViewFFT {
    public:
        ScopeSpectrumView(const TzmDXViewTriggerBuffer& scope, QWidget* parent)
            : TzmDXViewFFT(nullptr, parent)
            , scope_(scope)
            , frame_(std::make_unique<TzmDXAnalyseFFT>(nullptr))
        {
            frame_->SetzmDXFrameSize(kSpectrumEntries);
            if (scope.zmDXAnalyseTriggerBuffer())
                frame_->SetzmDXdb0Level(scope.zmDXAnalyseTriggerBuffer()->zmDXdb0Level());
            SetzmDXAnalyseFFT(frame_.get());
            // The bins across the whole view, and the quieter partials tall enough to see.
            zmDXScale().SetzmDXx(kSpectrumColumnScale);
            zmDXScale().SetzmDXy(kSpectrumHeightScale);
            zmDXNullReset().SetzmDXy(kSpectrumBaseline);
        }
        ~ScopeSpectrumView() override { SetzmDXAnalyseFFT(nullptr); }

        void MessageReceive(Component* sender, TDXMsg& msg) override
        {
            if (msg.Name == kTimerTickMessage && IsOnVisibleForm())
                TakeSpectrum();
            TzmDXViewFFT::MessageReceive(sender, msg);
        }

    private:
        void TakeSpectrum()
        {
            const std::vector<float> amplitudes
                = AmplitudeSpectrum(scope_.Trace(), 2 * static_cast<std::size_t>(kSpectrumEntries));
            std::vector<TDXFFTFrameEntry>& frame = frame_->Frame();
            for (std::size_t i = 0; i < frame.size(); ++i)
                frame[i] = { std::bit_cast<std::int32_t>(amplitudes[2 * i]),
                    std::bit_cast<std::int32_t>(amplitudes[2 * i + 1]) };
        }

        const TzmDXViewTriggerBuffer& scope_;
        std::unique_ptr<TzmDXAnalyseFFT> frame_;
    };

    // Joins the graphics hub and follows the timer.
    template <class View> View* Live(View* view, TfAction& form)
    {
        view->setFixedSize(kPlotViewWidth, kPlotViewHeight);
        view->SetzmDXUpDateOnTimer(true);
        view->zmDXMessagerLink().SetMessager(&form.GrafikMessager());
        return view;
    }

} // namespace GalleryViewPageFile

using namespace GalleryViewPageFile;

GalleryPage MakeViewPage(TfAction& form)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    int cell = 0;
    auto add = [&](const char* caption, QWidget* view) {
        const int row = cell / 2 * 2;
        const int column = cell % 2;
        layout->addWidget(new QLabel(QString::fromUtf8(caption), page), row, column);
        layout->addWidget(view, row + 1, column);
        ++cell;
    };
    TzmDXViewTriggerBuffer* left = nullptr;
    for (const char* name : { "OscL", "OscR" }) {
        auto* scope = Live(new TzmDXViewTriggerBuffer(nullptr, page), form);
        scope->SetzmDXAnalyseTriggerBuffer(form.Node<TzmDXAnalyseTriggerBuffer>(name));
        add(left ? "Oscilloscope, output right" : "Oscilloscope, output left", scope);
        if (!left)
            left = scope;
    }
    add("Spectrum of the left output", Live(new ScopeSpectrumView(*left, page), form));
    auto* table = Live(new TzmDXViewTable(nullptr, page), form);
    table->SetzmDXTransTable(form.Node<TzmDXTransDCO>("DCO1"));
    add("Wave table of oscillator 1", table);
    auto* cloud = Live(new TzmDXViewDelay(nullptr, page), form);
    cloud->SetzmDXTransDelay(form.Node<TzmDXTransDelayCustom>("Cloud"));
    cloud->zmDXNullReset().SetzmDXx(kCloudStart);
    cloud->zmDXScale().SetzmDXy(kCloudHeightScale);
    add("The sound the cloud holds", cloud);
    auto* delay = Live(new TzmDXViewDelay(nullptr, page), form);
    delay->SetzmDXTransDelay(form.Node<TzmDXTransDelayCustom>("DelayBoostL"));
    add("Delay left (fed when a file is panned to the effects)", delay);
    layout->setRowStretch(layout->rowCount(), 1);
    layout->setColumnStretch(2, 1);
    return { QStringLiteral("Views"), page, { { "views", page } } };
}

} // namespace nd
