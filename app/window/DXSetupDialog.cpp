/*
 * Builds the ALSA set-up dialog as three tab pages: per channel pair, a device combo and a mixer
 * button for outputs and again for inputs, then a processing page with device buffer, power and
 * rate. The widgets start from logic_.Shown(). Settings reads them back into a DXSetupSettings,
 * which the shared foot buttons hand to the logic's Apply and StartDSP, then call UpdateButtons.
 * The latency label follows the buffer slider and the rate combo. Start's enabling follows the
 * first output combo.
 */
#include "app/window/DXSetupDialog.h"

#include "app/MixerProgram.h"
#include "app/window/DeviceDialogParts.h"
#include "app/window/QtTranslatableNode.h"
#include "devices/TzmDXDSP.h"
#include "support/LanguageTables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nd {
namespace DXSetupDialogFile {

    const char* const kDeviceBufferHint
        = "The size of the buffer between the application and DirectX devices. \n"
          "Optimize it for your hardware. Adjust regarding the overload sign.";
    const char* const kPowerHint = "Choose the Power of the DSP-Engine. \n"
                                   "Use more Power on smaller Device Buffers. \n"
                                   "But more Power means also less interface reaktion.\n"
                                   "Optimize it for your hardware. Adjust regarding the overload "
                                   "sign.";

    // Every slider of the page gets the same look: horizontal, ticks below, at least 260 pixels
    // wide. Only range and tick step differ.
    QSlider* MakeTrackBar(QWidget* parent, const char* name, int min, int max, int tick)
    {
        auto* bar = new QSlider(Qt::Horizontal, parent);
        bar->setObjectName(name);
        bar->setRange(min, max);
        bar->setTickInterval(tick);
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setMinimumWidth(260);
        return bar;
    }

    // Object names count pairs from one: pair 0 with stem "cbOutput" gives "cbOutput1".
    QString Numbered(const char* stem, int pair) { return stem + QString::number(pair + 1); }

} // namespace DXSetupDialogFile

using namespace DXSetupDialogFile;

// The mixer commands are set in the initializer list because MakeDevicePage reads them to enable
// the mixer buttons.
DXSetupDialog::DXSetupDialog(TzmDXDSP& device, QWidget* parent)
    : QDialog(parent)
    , logic_(device)
    , outputMixer_(MixerCommand(false))
    , inputMixer_(MixerCommand(true))
{
    setObjectName("fzmDXDXDlg");
    setWindowTitle("DirectX Setup");
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName("pcPages");
    pages->addTab(MakeDevicePage(false), "&Output Devices");
    pages->addTab(MakeDevicePage(true), "&Input Devices");
    pages->addTab(MakeProcessingPage(), "&Processing");
    layout->addWidget(pages);

    // The lambdas call Settings() at click time, so Apply and Start take what the widgets show at
    // that moment.
    const SetupButtons buttons = AddSetupButtons(*this, *layout,
        { [this] { logic_.Apply(Settings()); }, [this] { logic_.StartDSP(Settings()); },
            [this] { logic_.StopDSP(); }, [this] { UpdateButtons(); } });
    bStart_ = buttons.start;
    bStop_ = buttons.stop;
    // Both updates need the slider, combo, label and buttons made above. Calling them earlier
    // would dereference null pointers.
    UpdateLatency();
    UpdateButtons();
    // Runs after every widget has been made and named.
    TranslateWindow(*this, EngineLanguageIndex());
}

bool DXSetupDialog::Execute() { return exec() == QDialog::Accepted; }

QWidget* DXSetupDialog::MakeDevicePage(bool input)
{
    auto* page = new QWidget;
    page->setObjectName(input ? "tsInput" : "tsOutput");
    auto* grid = new QGridLayout(page);
    const std::vector<DXComboItem>& items = input ? logic_.InputItems() : logic_.OutputItems();
    // The number of rows comes from the stored device numbers, one per pair, not from the number
    // of devices offered.
    const std::vector<int>& numbers = input ? logic_.Shown().inputs : logic_.Shown().outputs;
    // With no mixer command for this direction, every mixer button on the page is greyed out.
    const bool mixerInstalled = !(input ? inputMixer_ : outputMixer_).empty();
    std::vector<QComboBox*>& combos = input ? inputs_ : outputs_;
    for (int pair = 0; pair < static_cast<int>(numbers.size()); ++pair) {
        auto* label = new QLabel(QString::fromStdString(DXSetupDialogLogic::PairLabel(pair)), page);
        label->setObjectName(Numbered(input ? "lInput" : "lOutput", pair));
        auto* combo = new QComboBox(page);
        combo->setObjectName(Numbered(input ? "cbInput" : "cbOutput", pair));
        combo->setMinimumWidth(300);
        for (const DXComboItem& item : items)
            combo->addItem(QString::fromStdString(item.text), item.deviceNo);
        // ItemIndex turns the pair's stored device number into a position among the offered items.
        combo->setCurrentIndex(DXSetupDialogLogic::ItemIndex(items, numbers[pair]));
        auto* mixer = new QPushButton("Mixer...", page);
        mixer->setObjectName(Numbered(input ? "bInputMixer" : "bOutputMixer", pair));
        mixer->setAutoDefault(false);
        mixer->setEnabled(mixerInstalled);
        grid->addWidget(label, pair, 0);
        grid->addWidget(combo, pair, 1);
        grid->addWidget(mixer, pair, 2);
        combos.push_back(combo);
        connect(
            mixer, &QPushButton::clicked, this, [this, input, pair] { OpenMixer(input, pair); });
        // Only the first output pair decides whether Start is possible, matching what
        // UpdateButtons reads.
        if (!input && pair == 0)
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    }
    // The empty stretch row below the last pair keeps the rows at the top of the page.
    grid->setRowStretch(static_cast<int>(numbers.size()), 1);
    return page;
}

QWidget* DXSetupDialog::MakeProcessingPage()
{
    auto* page = new QWidget;
    page->setObjectName("tsProcessing");
    auto* layout = new QVBoxLayout(page);

    auto* engine = new QGroupBox("&Engine:", page);
    engine->setObjectName("gbEngine");
    auto* grid = new QGridLayout(engine);
    tbDeviceBuffer_ = MakeTrackBar(
        engine, "tbDeviceBuffer", kDXDeviceBufferMin, kDXDeviceBufferMax, kDXDeviceBufferTick);
    tbDeviceBuffer_->setValue(logic_.Shown().deviceSampleCount);
    tbDeviceBuffer_->setToolTip(kDeviceBufferHint);
    tbPower_ = MakeTrackBar(engine, "tbPower", kDXPowerMin, kDXPowerMax, 1);
    tbPower_->setValue(logic_.Shown().power);
    tbPower_->setToolTip(kPowerHint);
    lLatency_ = NamedLabel(engine, "lLatency", "");
    grid->addWidget(NamedLabel(engine, "lDeviceBuffer", "Device Buffer:"), 0, 0);
    grid->addWidget(tbDeviceBuffer_, 0, 1);
    grid->addWidget(NamedLabel(engine, "lPower", "Power:"), 1, 0);
    grid->addWidget(tbPower_, 1, 1);
    grid->addWidget(NamedLabel(engine, "lTotalLatency", "Total latency:"), 2, 0);
    grid->addWidget(lLatency_, 2, 1);
    layout->addWidget(engine);

    auto* mode = new QGroupBox("&Mode:", page);
    mode->setObjectName("gbMode");
    auto* modeLayout = new QVBoxLayout(mode);
    cbMode_ = new QComboBox(mode);
    cbMode_->setObjectName("cbMode");
    FillRateCombo(*cbMode_, logic_.Rates(), logic_.Shown().rate);
    modeLayout->addWidget(cbMode_);
    layout->addWidget(mode);
    layout->addStretch(1);

    // Power does not enter the latency text, so only the buffer and the rate trigger a refresh.
    connect(tbDeviceBuffer_, &QSlider::valueChanged, this, [this] { UpdateLatency(); });
    connect(cbMode_, &QComboBox::currentIndexChanged, this, [this] { UpdateLatency(); });
    return page;
}

DXSetupSettings DXSetupDialog::Settings() const
{
    DXSetupSettings settings;
    settings.rate = SelectedRate(*cbMode_);
    settings.deviceSampleCount = tbDeviceBuffer_->value();
    settings.power = tbPower_->value();
    // A combo without a selection keeps the pair's number as it was.
    const auto numbers = [](const std::vector<QComboBox*>& combos, const std::vector<int>& was) {
        // Starting from the shown numbers keeps each vector as long as the stored one. For
        // example, shown outputs {3, 5}, the first combo without a selection and the second on
        // device 7 give {3, 7}.
        std::vector<int> result = was;
        for (std::size_t i = 0; i < combos.size(); ++i)
            if (combos[i]->currentIndex() >= 0)
                result[i] = combos[i]->currentData().toInt();
        return result;
    };
    settings.outputs = numbers(outputs_, logic_.Shown().outputs);
    settings.inputs = numbers(inputs_, logic_.Shown().inputs);
    return settings;
}

void DXSetupDialog::UpdateLatency()
{
    lLatency_->setText(QString::fromStdString(
        DXSetupDialogLogic::LatencyText(tbDeviceBuffer_->value(), SelectedRate(*cbMode_))));
}

void DXSetupDialog::UpdateButtons()
{
    // With no output pair at all, the logic is told that no first output is chosen.
    bStart_->setEnabled(
        logic_.StartEnabled(!outputs_.empty() && outputs_.front()->currentIndex() >= 0));
    bStop_->setEnabled(logic_.StopEnabled());
}

void DXSetupDialog::OpenMixer(bool input, int pair)
{
    // pair indexes the combos in the order MakeDevicePage pushed them, which is the same order as
    // the stored numbers.
    const QComboBox* combo = (input ? inputs_ : outputs_)[static_cast<std::size_t>(pair)];
    // As for the device itself: a pair without a PCM has no mixer to show.
    if (combo->currentIndex() < 0 || combo->currentData().toInt() < 0)
        return;
    // One command serves every pair of a direction, and the pair's device is not passed to it.
    StartDetached(input ? inputMixer_ : outputMixer_);
}

} // namespace nd
