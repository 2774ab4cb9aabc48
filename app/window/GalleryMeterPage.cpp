// The gallery's page of the level family: a meter with its readout for each analysed point of the
// graph, a dB scale, and the engine's status texts, all asking the nodes and the device on the
// graphics hub at every tick.
#include "app/TfAction.h"
#include "app/window/GalleryPages.h"
#include "engine/TzmDXDSPCustom.h"
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "visual/TzmDXText.h"
#include "visual/TzmDXTextEvent.h"
#include "visual/TzmDXTextInt.h"
#include "visual/TzmDXTextdBLevel.h"
#include "visual/TzmDXdBLevelMeter.h"
#include "visual/TzmDXdbScale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace nd {
namespace GalleryMeterPageFile {

    // One strip per entry, left to right; an entry whose node the form lacks is skipped without
    // leaving a gap.
    struct MeterPoint {
        const char* caption;
        const char* node; // a TzmDXAnalysePeak of the graph
    };
    constexpr MeterPoint kPoints[] = {
        { "File 1", "PeakF1" },
        { "In L", "PeakInL" },
        { "In R", "PeakInR" },
        { "Cloud in", "PeakCloud" },
        { "Dry", "PeakDry" },
        { "Effects", "PeakEffekt" },
        { "Limiter", "PeakEnv" },
        { "Out L", "PeakOutL" },
        { "Out R", "PeakOutR" },
    };
    // The scale, each meter and each readout share this range through SetRange, so readouts and
    // scale marks agree with the bars.
    constexpr TDXdb kRangeMinDb = -60.0;
    constexpr TDXdb kRangeMaxDb = 6.0;
    constexpr TDXdb kWarningDb = -6.0;
    constexpr int kMeterWidth = 22;
    // The scale gets the same height as the meters so its marks line up with them in grid row 1.
    constexpr int kMeterHeight = 300;
    constexpr int kScaleWidth = 34;
    constexpr int kReadoutWidth = 56;
    constexpr int kReadoutHeight = 16;
    constexpr int kStatusWidth = 90;
    // Status texts ask once per this many ticks.
    constexpr int kStatusIntervalTicks = 10;

    // Used on TzmDXdbScale, TzmDXdBLevelMeter and TzmDXTextdBLevel alike, through their
    // TzmDXdbVisual base.
    void SetRange(TzmDXdbVisual& control)
    {
        control.SetzmDXdBMin(kRangeMinDb);
        control.SetzmDXdBMax(kRangeMaxDb);
        control.SetzmDXdbWarning(kWarningDb);
    }

    // Asks the node by the names it answers.
    void AskNode(TzmDXdbLevel& control, const TzmDXAnalysePeak& node, TzmDXMessager& hub)
    {
        // The node's own message names for its peak and hold levels become the names the control
        // asks for, so meter and node stay matched by name alone.
        control.SetzmDXMessageAskPeakLeveldB(node.zmDXMessageGetPeakLeveldB());
        control.SetzmDXMessageAskHoldLeveldB(node.zmDXMessageGetHoldLeveldB());
        control.zmDXMessagerLink().SetMessager(&hub);
    }

    // Every status text gets a label, the readout size and the graphics hub; callers set the
    // message and interval on the result.
    template <class Text> Text* StatusText(QWidget* parent, TzmDXMessager& hub, const char* label)
    {
        auto* text = new Text(nullptr, parent);
        text->SetzmDXText1(label);
        text->setFixedSize(kStatusWidth, kReadoutHeight);
        text->zmDXMessagerLink().SetMessager(&hub);
        return text;
    }

} // namespace GalleryMeterPageFile

using namespace GalleryMeterPageFile;

GalleryPage MakeMeterPage(TfAction& form)
{
    // Every meter, readout and status text on this page joins this one hub.
    TzmDXMessager& hub = form.GrafikMessager();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* strips = new QGridLayout;
    layout->addLayout(strips);

    auto* scale = new TzmDXdbScale(nullptr, page);
    SetRange(*scale);
    scale->setFixedSize(kScaleWidth, kMeterHeight);
    // Grid rows: 0 captions, 1 the scale and meters, 2 readouts; the scale alone takes column 0.
    strips->addWidget(scale, 1, 0);
    // Only strips that were built advance the column, so present nodes sit in adjacent columns.
    int column = 1;
    for (const MeterPoint& point : kPoints) {
        const auto* node = form.Node<TzmDXAnalysePeak>(point.node);
        if (!node)
            continue;
        auto* caption = new QLabel(QString::fromUtf8(point.caption), page);
        strips->addWidget(caption, 0, column, Qt::AlignHCenter);
        auto* meter = new TzmDXdBLevelMeter(nullptr, page);
        SetRange(*meter);
        meter->SetzmDXDecay(2);
        meter->setFixedSize(kMeterWidth, kMeterHeight);
        AskNode(*meter, *node, hub);
        strips->addWidget(meter, 1, column, Qt::AlignHCenter);
        auto* readout = new TzmDXTextdBLevel(nullptr, page);
        SetRange(*readout);
        readout->setFixedSize(kReadoutWidth, kReadoutHeight);
        AskNode(*readout, *node, hub);
        strips->addWidget(readout, 2, column, Qt::AlignHCenter);
        ++column;
    }
    // The column after the last strip takes all spare width, keeping the strips packed left; with
    // all nine nodes present that is column 10.
    strips->setColumnStretch(column, 1);

    auto* status = new QHBoxLayout;
    layout->addLayout(status);
    // The engine text gets only its label and hub, no message name or interval.
    status->addWidget(StatusText<TzmDXText>(page, hub, "Engine"));
    auto* cpu = StatusText<TzmDXTextInt>(page, hub, "CPU");
    // CPU load and overload come from the active device, not a graph node, and are asked only once
    // per 10 ticks.
    cpu->SetzmDXMessageValue(form.ActiveDevice().zmDXMessageGetCPU());
    cpu->SetzmDXInterval(kStatusIntervalTicks);
    status->addWidget(cpu);
    auto* overload = StatusText<TzmDXTextEvent>(page, hub, "Overload");
    overload->SetzmDXMessageValue(form.ActiveDevice().zmDXMessageGetOverload());
    overload->SetzmDXInterval(kStatusIntervalTicks);
    status->addWidget(overload);
    status->addStretch(1);
    layout->addStretch(1);
    // The whole page is the single picture "meters".
    return { QStringLiteral("Meters"), page, { { "meters", page } } };
}

} // namespace nd
