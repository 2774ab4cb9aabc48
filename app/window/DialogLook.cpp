/*
 * Look helpers shared by the small dialogs: a large coloured sign label, conversion of program
 * texts for widgets, and centring on the window's screen. CentredDialog re-centres itself each
 * time it is shown.
 */
#include "app/window/DialogLook.h"

#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace nd {
namespace DialogLookFile {

    constexpr int kSignPointSize = 36;

} // namespace DialogLookFile

using namespace DialogLookFile;

QLabel* MakeDialogSign(const QString& sign, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(sign, parent);
    QFont font = label->font();
    font.setPointSize(kSignPointSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    // Twice the hinted width leaves room on both sides of the sign.
    label->setMinimumWidth(label->sizeHint().width() * 2);
    return label;
}

QString DialogText(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    // "\r\n" is replaced before lone "\r"; the other order would turn "a\r\nb" into "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString AsQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void CentreOnScreen(QWidget& window)
{
    // A window without a screen keeps its place.
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

void CentredDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show, so the frame geometry used for centring is that of the shown
    // window.
    CentreOnScreen(*this);
}

} // namespace nd
