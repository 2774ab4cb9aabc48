/*
 * Builds the splash window over VaporPicture's image: the constructor fixes the window to the
 * picture's size, ShowNow displays and paints it before any event loop runs, and paintEvent draws
 * the picture with the title, VersionLine and subtitle over it.
 */
#include "app/window/TfSplash.h"

#include "app/ProgramIdentity.h"
#include "app/window/DialogLook.h"
#include "app/window/VaporPicture.h"

#include <QApplication>
#include <QPainter>

namespace nd {
namespace TfSplashFile {

    constexpr QSize kSplashSize(480, 270);
    const QColor kTitleColor(230, 230, 255);
    const QColor kLineColor(0, 200, 200);

} // namespace TfSplashFile

using namespace TfSplashFile;

TfSplash::TfSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , picture_(VaporPicture(kSplashSize))
{
    setObjectName(QStringLiteral("fSplash"));
    setWindowTitle(AsQString(kProgramTitle));
    setFixedSize(kSplashSize);
    // paintEvent covers every pixel with the picture, which has the window's exact size, so Qt
    // need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString TfSplash::VersionLine()
{
    return QStringLiteral(" v e r s i o n ") + AsQString(kProgramVersion) + QStringLiteral(" (")
        + QStringLiteral(ND_PROGRAM_FILE_VERSION) + QStringLiteral(")");
}

void TfSplash::ShowNow()
{
    show();
    CentreOnScreen(*this);
    // repaint() paints at once and processEvents() delivers what show() queued, so the splash is
    // visible while the caller goes on building the main window without an event loop.
    repaint();
    QApplication::processEvents();
}

void TfSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect area = rect().adjusted(16, 16, -16, -16);

    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(kTitleColor);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, AsQString(kProgramTitle));

    QFont small = font();
    small.setPointSize(9);
    painter.setFont(small);
    painter.setPen(kLineColor);
    // Moved 52 pixels down so the version line sits under the 26-point title.
    painter.drawText(area.adjusted(0, 52, 0, 0), Qt::AlignHCenter | Qt::AlignTop, VersionLine());
    painter.setPen(kTitleColor);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, AsQString(kProgramSubtitle));
}

} // namespace nd
