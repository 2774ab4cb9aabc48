/*
 * Builds the ASIO setup dialog and the driver info dialog with Qt widgets. The setup dialog holds
 * no settings of its own: logic_.Shown() gives the starting choice, and Settings() turns the
 * widgets' current values into AsioSetupSettings whenever a button callback needs them.
 * UpdateEnabling runs after a driver change and is handed to the setup buttons; it refills the
 * rate list and enables widgets from AsioEnablingFor(logic_.Running()). The info dialog shows one
 * caption and one value label per driver property.
 */
#include "app/window/AsioSetupDialog.h"

#include "app/window/DeviceDialogParts.h"
#include "app/window/QtTranslatableNode.h"
#include "devices/TzmDXASIO.h"
#include "support/LanguageTables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nd {
namespace AsioSetupDialogFile {

    // QSpinBox keeps setValue inside the range set just before, so an offset outside
    // kAsioOffsetShownMin to kAsioOffsetShownMax shows clamped.
    QSpinBox* MakeOffsetEdit(QWidget* parent, const char* name, int value)
    {
        auto* edit = new QSpinBox(parent);
        edit->setObjectName(name);
        edit->setRange(kAsioOffsetShownMin, kAsioOffsetShownMax);
        edit->setValue(value);
        return edit;
    }

    QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace AsioSetupDialogFile

using namespace AsioSetupDialogFile;

AsioSetupDialog::AsioSetupDialog(TzmDXASIO& device, QWidget* parent)
    : QDialog(parent)
    , device_(device)
    , logic_(device)
{
    setObjectName("fzmDXAsioDlg");
    setWindowTitle("ASIO Setup");
    const AsioSetupSettings shown = logic_.Shown();
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    cbDriver_ = new QComboBox(this);
    cbDriver_->setObjectName("cbDriver");
    cbDriver_->setMinimumWidth(260);
    for (const std::string& name : logic_.DriverNames())
        cbDriver_->addItem(Text(name));
    cbDriver_->setCurrentIndex(shown.driver);
    cbMode_ = new QComboBox(this);
    cbMode_->setObjectName("cbMode");
    seInputOffset_ = MakeOffsetEdit(this, "seInputOffset", shown.inputOffset);
    seOutputOffset_ = MakeOffsetEdit(this, "seOutputOffset", shown.outputOffset);
    bOptions_ = NamedButton(this, "bOptions", "Options...");
    bInfo_ = NamedButton(this, "bInfo", "Info...");
    grid->addWidget(BuddyLabel(this, "lDriver", "&Driver:", cbDriver_), 0, 0);
    grid->addWidget(cbDriver_, 0, 1, 1, 2);
    grid->addWidget(BuddyLabel(this, "lMode", "&Mode:", cbMode_), 1, 0);
    grid->addWidget(cbMode_, 1, 1, 1, 2);
    grid->addWidget(
        BuddyLabel(this, "lInputOffset", "First &Input Channel:", seInputOffset_), 2, 0);
    grid->addWidget(seInputOffset_, 2, 1);
    grid->addWidget(
        BuddyLabel(this, "lOutputOffset", "First O&utput Channel:", seOutputOffset_), 3, 0);
    grid->addWidget(seOutputOffset_, 3, 1);
    grid->addWidget(bOptions_, 4, 1);
    grid->addWidget(bInfo_, 4, 2);
    layout->addLayout(grid);
    layout->addStretch(1);

    // Each callback reads Settings() when it runs, so apply and start use what the widgets hold at
    // the click, not the values from construction.
    const SetupButtons buttons = AddSetupButtons(*this, *layout,
        { [this] { logic_.Apply(Settings()); }, [this] { logic_.StartDSP(Settings()); },
            [this] { logic_.StopDSP(); }, [this] { UpdateEnabling(); } });
    bStart_ = buttons.start;
    bStop_ = buttons.stop;
    FillRates(shown.rate);

    // Connected only after the driver list is filled and its index set, so building the dialog
    // never fires DriverChanged.
    connect(cbDriver_, &QComboBox::currentIndexChanged, this, [this] {
        logic_.DriverChanged();
        UpdateEnabling();
    });
    connect(bOptions_, &QPushButton::clicked, this, [this] { logic_.ShowOptions(); });
    connect(bInfo_, &QPushButton::clicked, this, [this] { ShowInfo(); });
    // Sets the first enabling state; it also refills the rates, passing in the rate now selected.
    UpdateEnabling();
    // Translation comes last so every widget and caption above exists when it runs.
    TranslateWindow(*this, EngineLanguageIndex());
}

bool AsioSetupDialog::Execute()
{
    // When the driver test fails, the dialog is never shown and the caller gets false, the same
    // result as Cancel.
    if (!device_.zmDXTestDrivers(true))
        return false;
    return exec() == QDialog::Accepted;
}

AsioSetupSettings AsioSetupDialog::Settings() const
{
    // currentIndex is -1 for an empty driver list; std::max turns that into driver 0.
    return { std::max(cbDriver_->currentIndex(), 0), SelectedRate(*cbMode_),
        seInputOffset_->value(), seOutputOffset_->value() };
}

void AsioSetupDialog::FillRates(int rate) { FillRateCombo(*cbMode_, logic_.Rates(), rate); }

void AsioSetupDialog::UpdateEnabling()
{
    // The enabling is taken before the refill, and both follow logic_.Running() at this moment.
    const AsioSetupEnabling e = AsioEnablingFor(logic_.Running());
    // The rates offered change with the running state: the server's own rate only, or all.
    FillRates(SelectedRate(*cbMode_));
    cbMode_->setEnabled(e.rate);
    seInputOffset_->setEnabled(e.offsets);
    seOutputOffset_->setEnabled(e.offsets);
    bOptions_->setEnabled(e.options);
    bInfo_->setEnabled(e.info);
    bStart_->setEnabled(e.start);
    bStop_->setEnabled(e.stop);
}

void AsioSetupDialog::ShowInfo()
{
    int rate = SelectedRate(*cbMode_);
    const std::optional<TAsioDriverInfo> info = logic_.Info(cbDriver_->currentIndex(), rate);
    // With no info, nothing is shown and the rate list is left as it was.
    if (!info)
        return;
    FillRates(rate);
    // A temporary modal dialog that lives only for this call.
    AsioInfoDialog(*info, this).Execute();
}

AsioInfoDialog::AsioInfoDialog(const TAsioDriverInfo& info, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("fzmDXAsioInfo");
    setWindowTitle("ASIO Driver Info");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // value is a std::string, so the texts made by to_string and the helpers live as long as the
    // array.
    struct Line {
        const char* name;
        const char* caption;
        std::string value;
    };
    const Line lines[] = {
        { "lName", "Name:", info.name },
        { "lVersion", "Version:", AsioVersionText(info.version) },
        { "lInputChannels", "Input Channels:", std::to_string(info.inputChannels) },
        { "lOutputChannels", "Output Channels:", std::to_string(info.outputChannels) },
        { "lInputLatency", "Input Latency:", AsioLatencyText(info.inputLatency, info.sampleRate) },
        { "lOutputLatency",
            "Output Latency:", AsioLatencyText(info.outputLatency, info.sampleRate) },
        { "lSampleType", "Sample Type:", AsioSampleTypeText(info.sampleType) },
    };
    int row = 0;
    for (const Line& line : lines) {
        grid->addWidget(NamedLabel(this, line.name, line.caption), row, 0);
        // Each value label is named after its caption label plus Value, for example lNameValue.
        const QByteArray valueName = QByteArray(line.name) + "Value";
        grid->addWidget(NamedLabel(this, valueName.constData(), Text(line.value)), row, 1);
        ++row;
    }
    layout->addLayout(grid);
    QPushButton* bOK = NamedButton(this, "bOK", "OK");
    // Made the default button, so Enter closes the dialog through OK.
    bOK->setDefault(true);
    AddButtonRow(*layout, { bOK });
    connect(bOK, &QPushButton::clicked, this, [this] { accept(); });
    TranslateWindow(*this, EngineLanguageIndex());
}

} // namespace nd
