// What the program's small dialogs share: the big sign beside their text, texts from the language
// files shown as they stand, and a place in the middle of the screen.
// Thread: GUI.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace nd {

// A label showing sign ("?", "!") large, in color.
QLabel* MakeDialogSign(const QString& sign, const QColor& color, QWidget* parent);

// A text of the program's (UTF-8, line breaks as "\r\n" from the language files) for a widget.
QString DialogText(const std::string& text);

// A UTF-8 text of the program's (its name, version, subtitle) as Qt holds it.
QString AsQString(std::string_view text);

// Moves the window to the middle of its screen.
void CentreOnScreen(QWidget& window);

// A dialog that shows itself in the middle of the screen.
class CentredDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace nd
