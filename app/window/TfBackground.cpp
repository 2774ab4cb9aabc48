/*
 * Paints the full-screen backdrop behind the main window: first a colour fill, then the picture
 * placed by PlacePicture, then optional title and version lines in the lower right. The built-in
 * picture is a repeating tile of soft grains from a fixed-seed sequence. ApplyBackground takes its
 * setup from DecideBackground and passes the placement, colour and picture to the window. It falls
 * back to the tile when no file loads, then shows or hides the window. Each setter stores its
 * value and calls update, so the next paint uses it.
 */
#include "app/window/TfBackground.h"

#include "app/TzmNimbuloProps.h"
#include "visual/QtColor.h"

#include <QFont>
#include <QPainter>
#include <QRadialGradient>

#include <cstdint>

namespace nd {
namespace TfBackgroundFile {

    constexpr int kTileSize = 256;
    constexpr int kGrains = 90;
    constexpr int kTitleMargin = 24;

    // A small fixed sequence, so the picture is the same on every start.
    class GrainSequence {
    public:
        double Next()
        {
            // A 64-bit linear congruential step that wraps modulo 2^64. The top 53 bits divided by
            // 2^53 give a double in [0, 1).
            state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
        }

    private:
        std::uint64_t state_ = 0x4e696d62756c6fULL;
    };

    // A soft round grain; drawn three times across the tile's edges so the tile repeats without
    // seams.
    void DrawGrain(QPainter& p, double x, double y, double radius, const QColor& colour)
    {
        // The nine copies are shifted by -256, 0 and +256 on each axis, so a grain crossing one
        // edge shows again across the opposite edge. For example, a grain at x = 250 with radius
        // 10 is also drawn at x = -6.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QPointF centre(x + dx * kTileSize, y + dy * kTileSize);
                QRadialGradient glow(centre, radius);
                glow.setColorAt(0.0, colour);
                QColor edge = colour;
                edge.setAlpha(0);
                glow.setColorAt(1.0, edge);
                p.setBrush(glow);
                p.drawEllipse(centre, radius, radius);
            }
        }
    }

} // namespace TfBackgroundFile

using namespace TfBackgroundFile;

QImage BuiltinBackgroundPicture()
{
    QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
    tile.fill(ToQColor(clBlack));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    GrainSequence random;
    // The meters' and fields' colours, dimmed so that the main window stands out in front.
    const QColor colours[] = { ToQColor(clTeal), ToQColor(clAqua), ToQColor(clGreen) };
    for (int i = 0; i < kGrains; ++i) {
        const double x = random.Next() * kTileSize;
        const double y = random.Next() * kTileSize;
        // Multiplying two uniform values favours small products, so most grains are small. The
        // radius runs from 2 up to just under 16 pixels.
        const double radius = 2.0 + random.Next() * random.Next() * 14.0;
        QColor colour = colours[i % 3];
        colour.setAlpha(40 + static_cast<int>(random.Next() * 120.0));
        DrawGrain(p, x, y, radius, colour);
    }
    return tile;
}

TfBackground::TfBackground(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowStaysOnBottomHint)
    , picture_(BuiltinBackgroundPicture())
{
    setObjectName("fBackground");
    setWindowTitle("Nimbulo-Dovo!");
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Behind the main window only: closing the main window ends the program all the same.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TfBackground::SetPlacement(BackgroundPlacement placement)
{
    placement_ = placement;
    update();
}

void TfBackground::SetColour(TColor colour)
{
    colour_ = colour;
    update();
}

bool TfBackground::LoadPicture(const std::string& file)
{
    QImage picture;
    if (!picture.load(QString::fromStdString(file)))
        return false;
    picture_ = std::move(picture);
    builtin_ = false;
    update();
    return true;
}

void TfBackground::UseBuiltinPicture()
{
    // The tile is redrawn only when a loaded file replaced it; repeated calls keep the existing
    // image.
    if (!builtin_)
        picture_ = BuiltinBackgroundPicture();
    builtin_ = true;
    update();
}

void TfBackground::SetTitle(const std::string& title, const std::string& version)
{
    title_ = QString::fromStdString(title);
    version_ = QString::fromStdString(version);
    update();
}

void TfBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The fill covers whatever the placed picture leaves bare. WA_OpaquePaintEvent relies on every
    // pixel being painted here.
    p.fillRect(rect(), ToQColor(colour_));
    for (const PictureRect& r :
        PlacePicture(placement_, picture_.width(), picture_.height(), width(), height()))
        p.drawImage(QRect(r.left, r.top, r.width, r.height), picture_);
    if (title_.isEmpty())
        return;
    QFont font = p.font();
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ToQColor(clWhite));
    const QRect area = rect().adjusted(kTitleMargin, kTitleMargin, -kTitleMargin, -kTitleMargin);
    const int lineHeight = p.fontMetrics().height();
    // lineHeight was measured with the 28-pixel title font. The title's bottom is therefore raised
    // one title line above the margin, and the smaller version line fits below it.
    p.drawText(area.adjusted(0, 0, 0, -lineHeight), Qt::AlignRight | Qt::AlignBottom, title_);
    font.setPixelSize(14);
    font.setBold(false);
    p.setFont(font);
    p.setPen(ToQColor(clGray));
    p.drawText(area, Qt::AlignRight | Qt::AlignBottom, version_);
}

void ApplyBackground(TzmNimbuloProps& options, TfBackground& background, QWidget* mainWindow,
    const std::function<void()>& applyFieldPicture)
{
    if (applyFieldPicture)
        applyFieldPicture();
    const BackgroundSetup setup = DecideBackground(options, PictureFileExists);
    background.SetPlacement(setup.placement);
    background.SetColour(setup.colour);
    // A file that exists but cannot be read as a picture is no picture either.
    if (setup.pictureFile.empty() || !background.LoadPicture(setup.pictureFile)) {
        options.SetzmBackgroundFilename({});
        background.UseBuiltinPicture();
    }
    // Nothing happens when the visibility already matches. The main window is raised only when the
    // background goes from hidden to shown.
    if (background.isVisible() == setup.show)
        return;
    if (setup.show) {
        background.showFullScreen();
        if (mainWindow) {
            // The backdrop stays on bottom and never takes focus. Raising and activating the main
            // window hands input back to it after the full-screen show.
            mainWindow->raise();
            mainWindow->activateWindow();
        }
    } else {
        background.hide();
    }
}

} // namespace nd
