/*
 * Shows and edits the MP3 encoder settings of a recorder node. The constructor gets the encoder
 * library's version line, builds the bitrate, quality and variable-bitrate controls, and loads
 * them from the node. Default reloads the controls from the default settings without touching the
 * node, and only OK writes Settings back into it. Execute will not open the dialog when no version
 * line was obtained.
 */
#include "app/window/LameSetupDialog.h"

#include "app/window/DeviceDialogParts.h"
#include "app/window/QtTranslatableNode.h"
#include "soundfiles/TzmDXTransFileOut.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace nd {
namespace LameSetupDialogFile {

    // Each item shows the bitrate as text and carries it as item data, which SelectedBitrate reads
    // back; count entries are read starting at first.
    QComboBox* MakeBitrateCombo(QWidget* parent, const char* name, const int* first, int count)
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(name);
        for (int i = 0; i < count; ++i)
            combo->addItem(QString::number(first[i]), first[i]);
        return combo;
    }

    // The selected bitrate; fallback when nothing is selected.
    int SelectedBitrate(const QComboBox& combo, int fallback)
    {
        // An index below zero means no item is selected, so the caller's value is used instead of
        // reading data from no item.
        return combo.currentIndex() < 0 ? fallback : combo.currentData().toInt();
    }

} // namespace LameSetupDialogFile

using namespace LameSetupDialogFile;

LameSetupDialog::LameSetupDialog(TzmDXTransFileOut& node, QWidget* parent)
    : QDialog(parent)
    , node_(node)
    , version_(LameVersionLine(&why_))
{
    setObjectName("fzmDXLameDlg");
    setWindowTitle("Lame MP3 Encoder Setup");
    auto* layout = new QVBoxLayout(this);
    // Without a version line the label stays empty; Execute then shows the error instead of the
    // dialog.
    layout->addWidget(NamedLabel(this, "lVersion", QString::fromStdString(version_.value_or(""))));
    auto* grid = new QGridLayout;
    cbBitrate_ = MakeBitrateCombo(
        this, "cbBitrate", kLameMinBitrates, static_cast<int>(std::size(kLameMinBitrates)));
    cbQuality_ = new QComboBox(this);
    cbQuality_->setObjectName("cbQuality");
    for (const std::string& name : LameQualityNames())
        cbQuality_->addItem(QString::fromStdString(name));
    cxVBR_ = new QCheckBox("Enable Variable Bitrate (VBR)", this);
    cxVBR_->setObjectName("cxVBR");
    tbVBRQuality_ = new QSlider(Qt::Horizontal, this);
    tbVBRQuality_->setObjectName("tbVBRQuality");
    tbVBRQuality_->setRange(0, kMaxVbrQuality);
    tbVBRQuality_->setTickPosition(QSlider::TicksBelow);
    tbVBRQuality_->setTickInterval(1);
    cbMaxBitrate_ = MakeBitrateCombo(
        this, "cbMaxBitrate", kLameMaxBitrates, static_cast<int>(std::size(kLameMaxBitrates)));
    grid->addWidget(NamedLabel(this, "lBitrate", "Minimum Bitrate (kbit/s):"), 0, 0);
    grid->addWidget(cbBitrate_, 0, 1);
    grid->addWidget(NamedLabel(this, "lQuality", "Quality:"), 1, 0);
    grid->addWidget(cbQuality_, 1, 1);
    grid->addWidget(cxVBR_, 2, 0, 1, 2);
    grid->addWidget(NamedLabel(this, "lVBRQuality", "VBR Quality:"), 3, 0);
    grid->addWidget(tbVBRQuality_, 3, 1);
    grid->addWidget(NamedLabel(this, "lMaxBitrate", "Maximum Bitrate (kbit/s):"), 4, 0);
    grid->addWidget(cbMaxBitrate_, 4, 1);
    layout->addLayout(grid);

    QPushButton* bDefault = NamedButton(this, "bDefault", "Default");
    QPushButton* bOK = NamedButton(this, "bOK", "OK");
    QPushButton* bCancel = NamedButton(this, "bCancel", "Cancel");
    bOK->setDefault(true);
    AddButtonRow(*layout, { bDefault, bOK, bCancel });
    // The settings are loaded before the signals are connected, so setting the VBR box here
    // triggers no handler; ShowSettings updates the VBR controls itself.
    ShowSettings(LameSettingsOf(node_));

    connect(cxVBR_, &QCheckBox::toggled, this, [this] { UpdateVbrControls(); });
    connect(bDefault, &QPushButton::clicked, this, [this] { ShowSettings(LameDefaultSettings()); });
    connect(bOK, &QPushButton::clicked, this, [this] {
        // The node changes only here: Cancel and closing the dialog leave it as it was.
        StoreLameSettings(node_, Settings());
        accept();
    });
    connect(bCancel, &QPushButton::clicked, this, [this] { reject(); });
    TranslateWindow(*this, EngineLanguageIndex());
}

bool LameSetupDialog::Execute()
{
    if (!version_) {
        CurrentDialogs().ShowError(LangText("CLAME_LameDllNotFound"),
            LangText("CLAME_LameDllNotFoundCaption"), EngineLanguageIndex());
        return false;
    }
    return exec() == QDialog::Accepted;
}

void LameSetupDialog::ShowSettings(const LameSettings& settings)
{
    cbBitrate_->setCurrentIndex(LameBitrateIndex(kLameMinBitrates, settings.bitrate));
    // The combo's index is taken as the quality value, and Settings casts it back the same way, so
    // the order of LameQualityNames must follow MPEG_QUALITY.
    cbQuality_->setCurrentIndex(static_cast<int>(settings.quality));
    cxVBR_->setChecked(settings.vbr);
    tbVBRQuality_->setValue(settings.vbrQuality);
    cbMaxBitrate_->setCurrentIndex(LameBitrateIndex(kLameMaxBitrates, settings.maxBitrate));
    // Called explicitly because toggled fires only when the checked state changes, e.g. when
    // Default leaves VBR as it was.
    UpdateVbrControls();
}

LameSettings LameSetupDialog::Settings() const
{
    // A value the lists do not offer (set elsewhere) stays as the node has it.
    const LameSettings was = LameSettingsOf(node_);
    LameSettings settings;
    settings.bitrate = SelectedBitrate(*cbBitrate_, was.bitrate);
    settings.quality = cbQuality_->currentIndex() < 0
        ? was.quality
        : static_cast<MPEG_QUALITY>(cbQuality_->currentIndex());
    settings.vbr = cxVBR_->isChecked();
    settings.vbrQuality = tbVBRQuality_->value();
    settings.maxBitrate = SelectedBitrate(*cbMaxBitrate_, was.maxBitrate);
    return settings;
}

void LameSetupDialog::UpdateVbrControls()
{
    // The VBR quality and the maximum bitrate apply only with VBR on, so both follow the box.
    tbVBRQuality_->setEnabled(cxVBR_->isChecked());
    cbMaxBitrate_->setEnabled(cxVBR_->isChecked());
}

} // namespace nd
