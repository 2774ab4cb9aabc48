// Pieces the device set-up dialogs share: the rate combo, named buttons and labels, and the row of
// buttons at the foot of a dialog.
// Thread: GUI.
#pragma once

#include <QString>

#include <vector>

class QBoxLayout;
class QComboBox;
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

} // namespace nd
