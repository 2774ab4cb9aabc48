/*
 * Small widget helpers shared by the device set-up dialogs. They make named buttons and labels,
 * and a rate combo whose items carry their rate as item data for SelectedRate to read back. They
 * also build a right-aligned foot row and connect its OK, Cancel, Apply, Start and Stop buttons to
 * the caller's actions.
 */
#include "app/window/DeviceDialogParts.h"

#include "devices/DXSetupChoices.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace nd {

namespace DeviceDialogPartsFile {
    // Returned for a combo with nothing selected, for instance one filled from an empty rate list.
    constexpr int kRateWithoutSelection = 44100;
}
using namespace DeviceDialogPartsFile;

void FillRateCombo(QComboBox& combo, const std::vector<int>& rates, int rate)
{
    // Clearing first lets the combo be refilled without duplicating items.
    combo.clear();
    for (int r : rates)
        combo.addItem(QString::fromStdString(DXRateText(r, "")), r);
    combo.setCurrentIndex(DXRateIndex(rates, rate));
}

int SelectedRate(const QComboBox& combo)
{
    // currentIndex is -1 on an empty combo, so its item data is never read.
    return combo.currentIndex() < 0 ? kRateWithoutSelection : combo.currentData().toInt();
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Without auto-default, a focused button does not capture Enter, so Enter stays with the
    // button made default.
    button->setAutoDefault(false);
    return button;
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLabel* BuddyLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    QLabel* label = NamedLabel(parent, name, caption);
    label->setBuddy(buddy);
    return label;
}

void AddButtonRow(QBoxLayout& layout, const std::vector<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    layout.addLayout(row);
}

SetupButtons AddSetupButtons(QDialog& dialog, QBoxLayout& layout, const SetupActions& actions)
{
    QPushButton* ok = NamedButton(&dialog, "bOK", "OK");
    QPushButton* cancel = NamedButton(&dialog, "bCancel", "Cancel");
    QPushButton* apply = NamedButton(&dialog, "bApply", "Apply");
    const SetupButtons buttons { NamedButton(&dialog, "bStart", "Start DSP"),
        NamedButton(&dialog, "bStop", "Stop DSP") };
    ok->setDefault(true);
    AddButtonRow(layout, { buttons.start, buttons.stop, apply, ok, cancel });
    // actions is copied into the lambda, so the caller's struct need not outlive this call. Apply
    // runs before accept, so OK stores the settings before the dialog closes.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, actions] {
        actions.apply();
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.reject(); });
    // Each of Apply, Start and Stop is followed by refresh so the buttons' enabling follows the
    // device's new state.
    const auto thenRefresh = [&dialog, actions](QPushButton* button, std::function<void()> act) {
        QObject::connect(button, &QPushButton::clicked, &dialog, [act, actions] {
            act();
            actions.refresh();
        });
    };
    thenRefresh(apply, actions.apply);
    thenRefresh(buttons.start, actions.start);
    thenRefresh(buttons.stop, actions.stop);
    return buttons;
}

} // namespace nd
