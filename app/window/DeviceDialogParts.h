// Pieces the device set-up dialogs share: the rate combo, named buttons and labels, and the row of
// buttons at the foot of a dialog.
// Thread: GUI.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace nd {

// Lists the rates as "44100 Hz" and selects the first not above rate (else the first).
void FillRateCombo(QComboBox& combo, const std::vector<int>& rates, int rate);
// The selected rate; 44100 without a selection.
int SelectedRate(const QComboBox& combo);

// A widget of the dialog, named so that language and layout lines can address it.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption);
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption);
// A label whose "&" shortcut moves the focus to buddy.
QLabel* BuddyLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy);

// A row of buttons, right-aligned, added to layout.
void AddButtonRow(QBoxLayout& layout, const std::vector<QPushButton*>& buttons);

// The foot of a device set-up dialog: "Start DSP", "Stop DSP", "Apply", "OK" and "Cancel". OK
// applies and closes with OK, Cancel closes; Apply, Start and Stop call theirs, then refresh.
struct SetupButtons {
    QPushButton* start;
    QPushButton* stop;
};
struct SetupActions {
    std::function<void()> apply, start, stop, refresh;
};
SetupButtons AddSetupButtons(QDialog& dialog, QBoxLayout& layout, const SetupActions& actions);

} // namespace nd
