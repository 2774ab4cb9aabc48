/*
 * Supplies the 2D geometry of a view: the inner size, the origin derived from the home position
 * and the scroll offset, and the plot of one sample series. A change to any of the three points
 * runs SettingsChanged through that point's OnChange hook. PaintSeries asks PlotSeries for points
 * within a PlotArea built from the current size, origin and scale, then strokes them segment by
 * segment in zmDXColor2. PaintOriginCross draws the axes in zmDXColor1.
 */
#include "visual/TzmDXVisual2D.h"

#include "visual/QtColor.h"
#include "visual/ViewOrigin.h"

#include <QLine>
#include <QPainter>
#include <QPen>

#include <vector>

namespace nd {

TzmDXVisual2D::TzmDXVisual2D(Component* owner, QWidget* parent)
    : TzmDXVisualBuffered(owner, parent)
{
    resize(kVisual2DDefaultSize, kVisual2DDefaultSize);
    // The border of 10 set here replaces the base view's default of 2.
    SetzmDXBoarder(kVisual2DDefaultBorder);
    // Each point gets its own hook, and the hook calls the virtual SettingsChanged, so a
    // subclass's override also runs on these changes.
    for (TDXPoint2DDouble* point : { &null_, &nullReset_, &scale_ })
        point->OnChange = [this] { SettingsChanged(); };
}

std::int32_t TzmDXVisual2D::InnerWidth() const { return InnerExtent(width(), zmDXBoarder()); }

std::int32_t TzmDXVisual2D::InnerHeight() const { return InnerExtent(height(), zmDXBoarder()); }

std::int32_t TzmDXVisual2D::OriginX() const
{
    // The scroll offset and the home position are both percentages; OriginPixel turns them into a
    // pixel using the widget size and the border.
    return OriginPixel(null_.zmDXx(), nullReset_.zmDXx(), width(), zmDXBoarder());
}

std::int32_t TzmDXVisual2D::OriginY() const
{
    return OriginPixel(null_.zmDXy(), nullReset_.zmDXy(), height(), zmDXBoarder());
}

std::int32_t TzmDXVisual2D::HomeOriginX() const
{
    // The home origin passes a scroll offset of 0, which gives where the origin sits before any
    // scrolling.
    return OriginPixel(0, nullReset_.zmDXx(), width(), zmDXBoarder());
}

std::int32_t TzmDXVisual2D::HomeOriginY() const
{
    return OriginPixel(0, nullReset_.zmDXy(), height(), zmDXBoarder());
}

bool TzmDXVisual2D::UpdateAllowed() const { return updateOnTimer_ && IsOnVisibleForm(); }

// Only the scroll offset is stored; the home position and the scale are not part of the saved
// view.
void TzmDXVisual2D::SaveView(Stream& s) { null_.SaveToStream(s); }

void TzmDXVisual2D::LoadView(Stream& s) { null_.LoadFromStream(s); }

void TzmDXVisual2D::AddViewSize(int& size) { size += TDXPoint2DDouble::kStreamSize; }

PlotArea TzmDXVisual2D::MakePlotArea(double fullScale) const
{
    PlotArea area;
    area.width = InnerWidth();
    area.height = InnerHeight();
    area.originX = OriginX();
    area.originY = OriginY();
    area.scaleX = scale_.zmDXx();
    area.scaleY = scale_.zmDXy();
    area.fullScale = fullScale;
    return area;
}

void TzmDXVisual2D::PaintOriginCross(QPainter& painter) const
{
    painter.setPen(ToQColor(zmDXColor1()));
    const int x0 = OriginX();
    const int y0 = OriginY();
    painter.drawLine(x0, 0, x0, InnerHeight());
    painter.drawLine(0, y0, InnerWidth(), y0);
}

void TzmDXVisual2D::PaintSeries(QPainter& painter, std::span<const std::int32_t> ring,
    std::int64_t count, std::int64_t start, double fullScale) const
{
    const std::vector<PlotPoint> points = PlotSeries(MakePlotArea(fullScale), ring, count, start);
    if (points.empty())
        return;
    // A cosmetic pen, segment by segment: Qt's polyline joins reach a pixel past steep ends,
    // and each column's stroke must end exactly at its minimum and maximum.
    painter.setPen(QPen(ToQColor(zmDXColor2()), 0));
    // A single point gives no segment, so it is drawn as a dot.
    if (points.size() == 1) {
        painter.drawPoint(points.front().x, points.front().y);
        return;
    }
    std::vector<QLine> segments;
    segments.reserve(points.size() - 1);
    // Consecutive points are joined, so n points make n - 1 segments; for example, 3 points give
    // lines from 0 to 1 and from 1 to 2.
    for (std::size_t i = 1; i < points.size(); ++i)
        segments.emplace_back(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    // Qt's drawLines takes an int count, hence the cast.
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
}

} // namespace nd
