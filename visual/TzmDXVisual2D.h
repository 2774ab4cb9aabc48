// TzmDXVisual2D: a buffered view with a zero point (origin) that can be scrolled, and the plot of
// a sample series with one min/max stroke per pixel column. The origin is a home position plus a
// scroll offset, both in percent of the inner size; the view's placement (the scroll offset) can
// be stored with a sheet.
// Thread: GUI.
#pragma once

#include "engine/Stream.h"
#include "visual/SeriesPlot.h"
#include "visual/TDXPoints.h"
#include "visual/TzmDXVisualBuffered.h"

#include <cstdint>
#include <span>

namespace nd {

inline constexpr int kVisual2DDefaultSize = 100;
inline constexpr std::int32_t kVisual2DDefaultBorder = 10;
inline constexpr double kScrollPercentLimit = 10000.0;
inline constexpr double kPlotScaleMin = 0.0001;
inline constexpr double kPlotScaleMax = 1000.0;

class TzmDXVisual2D : public TzmDXVisualBuffered {
public:
    explicit TzmDXVisual2D(Component* owner = nullptr, QWidget* parent = nullptr);

    // Scroll offset of the origin, percent of the inner size, -10000 .. 10000.
    TDXPoint2DDouble& zmDXNull() { return null_; }
    const TDXPoint2DDouble& zmDXNull() const { return null_; }
    // Home position of the origin, percent of the inner size, 0 .. 100.
    TDXPoint2DDouble& zmDXNullReset() { return nullReset_; }
    const TDXPoint2DDouble& zmDXNullReset() const { return nullReset_; }
    // Plot scale: x samples-per-column factor, y amplitude factor, 0.0001 .. 1000.
    TDXPoint2DDouble& zmDXScale() { return scale_; }
    const TDXPoint2DDouble& zmDXScale() const { return scale_; }
    bool zmDXUpDateOnTimer() const { return updateOnTimer_; }
    void SetzmDXUpDateOnTimer(bool on) { updateOnTimer_ = on; }

    // Inner size (at least 1) and the origin and home origin inside it, in pixels.
    std::int32_t InnerWidth() const;
    std::int32_t InnerHeight() const;
    std::int32_t OriginX() const;
    std::int32_t OriginY() const;
    std::int32_t HomeOriginX() const;
    std::int32_t HomeOriginY() const;

    // Redraws on every tick.
    void TimerStep() override { Redraw(); }
    // Only when following the timer and shown.
    bool UpdateAllowed() const override;

    // Called after any point of the view changed. Here: RefreshView.
    virtual void SettingsChanged() { RefreshView(); }
    // The stored placement: zmDXNull x and y (16 bytes). LoadView reads everything before it
    // changes anything, so a short or damaged stream (StreamError) leaves the view as it was.
    virtual void SaveView(Stream& s);
    virtual void LoadView(Stream& s);
    virtual void AddViewSize(int& size);

protected:
    // The plot frame for a source whose 0 dB sample value is fullScale.
    PlotArea MakePlotArea(double fullScale) const;
    // The origin cross in zmDXColor1.
    void PaintOriginCross(QPainter& painter) const;
    // count samples of ring from start on, in zmDXColor2 (see PlotSeries).
    void PaintSeries(QPainter& painter, std::span<const std::int32_t> ring, std::int64_t count,
        std::int64_t start, double fullScale) const;

private:
    TDXPoint2DDouble null_ { 0, 0, -kScrollPercentLimit, kScrollPercentLimit };
    TDXPoint2DDouble nullReset_ { 50, 50, 0, 100 };
    TDXPoint2DDouble scale_ { 1, 1, kPlotScaleMin, kPlotScaleMax };
    bool updateOnTimer_ = false;
};

} // namespace nd
