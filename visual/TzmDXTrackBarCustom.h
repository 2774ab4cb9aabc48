// TzmDXTrackBarCustom: the engine's own slider: a thumb on a gradient groove, an optional ribbed
// wheel strip that turns with momentum, and a band marking a selection; painted from state into a
// back buffer; driven by the mouse, the mouse wheel and the GUI tick.
// TzmDXTrackBarSimpleCustom adds the library banner.
// Thread: GUI.
#pragma once

#include "engine/Component.h"
#include "engine/TColor.h"
#include "visual/TrackBarGeometry.h"
#include "visual/TrackBarShading.h"
#include "visual/TrackBarWheel.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QPainter;

namespace nd {

using TzmDXNotifyEvent = std::function<void()>;

class TzmDXTrackBarCustom : public QWidget, public Component {
public:
    explicit TzmDXTrackBarCustom(Component* owner = nullptr, QWidget* parent = nullptr);

    // A change swaps width and height (not while loading).
    TzmDXTrackBarOrientation zmDXOrientation() const { return orientation_; }
    void SetzmDXOrientation(TzmDXTrackBarOrientation orientation);

    // Colours as 0x00BBGGRR.
    TColor zmDXColorStart() const { return colorStart_; }
    void SetzmDXColorStart(TColor c) { SetColour(colorStart_, c); }
    TColor zmDXColorEnd() const { return colorEnd_; }
    void SetzmDXColorEnd(TColor c) { SetColour(colorEnd_, c); }
    TColor zmDXColorTrack() const { return colorTrack_; }
    void SetzmDXColorTrack(TColor c) { SetColour(colorTrack_, c); }
    TColor zmDXColorLineStart() const { return colorLineStart_; }
    void SetzmDXColorLineStart(TColor c) { SetColour(colorLineStart_, c); }
    TColor zmDXColorLineCenter() const { return colorLineCenter_; }
    void SetzmDXColorLineCenter(TColor c) { SetColour(colorLineCenter_, c); }
    TColor zmDXColorLineEnd() const { return colorLineEnd_; }
    void SetzmDXColorLineEnd(TColor c) { SetColour(colorLineEnd_, c); }
    TColor zmDXColorSelection() const { return colorSelection_; }
    void SetzmDXColorSelection(TColor c) { SetColour(colorSelection_, c); }
    TColor zmDXColorWheel1() const { return colorWheel1_; }
    void SetzmDXColorWheel1(TColor c) { SetColour(colorWheel1_, c); }
    TColor zmDXColorWheel2() const { return colorWheel2_; }
    void SetzmDXColorWheel2(TColor c) { SetColour(colorWheel2_, c); }

    int zmDXLineWidth() const { return lineWidth_; } // 1 .. 100
    void SetzmDXLineWidth(int w);
    int zmDXThumblength() const { return thumbLength_; } // 2 .. 100
    void SetzmDXThumblength(int l);
    int zmDXThumbwidth() const { return thumbWidth_; } // 2 .. 100
    void SetzmDXThumbwidth(int w);
    bool zmDXBevelOn() const { return bevelOn_; }
    void SetzmDXBevelOn(bool on);

    // The range keeps min < max; the selection and the position are kept inside it.
    std::int32_t zmDXMin() const { return min_; }
    void SetzmDXMin(std::int32_t min);
    std::int32_t zmDXMax() const { return max_; }
    void SetzmDXMax(std::int32_t max);
    std::int32_t zmDXPosition() const { return position_; }
    // Stores (clamped), fires OnzmDXChange and repaints; while loading it only stores.
    void SetzmDXPosition(std::int32_t position);
    std::int32_t zmDXSelStart() const { return selStart_; }
    void SetzmDXSelStart(std::int32_t start) { SetSelection(start, selEnd_); }
    std::int32_t zmDXSelEnd() const { return selEnd_; }
    void SetzmDXSelEnd(std::int32_t end) { SetSelection(selStart_, end); }
    void SetSelection(std::int32_t start, std::int32_t end);
    // Collapses the band onto its end.
    virtual void ResetSelection();

    bool zmDXWheel() const { return wheel_; }
    void SetzmDXWheel(bool on);
    int zmDXWheelWidth() const { return wheelWidth_; } // at least 1
    void SetzmDXWheelWidth(int w);
    int zmDXWheelRipple() const { return wheelRipple_; } // at least 4
    void SetzmDXWheelRipple(int r);
    double zmDXWheelFakt() const { return wheelModel_.Fakt(); }
    void SetzmDXWheelFakt(double fakt);
    double zmDXWheelDamp() const { return wheelModel_.Damp(); }
    void SetzmDXWheelDamp(double damp) { wheelModel_.SetDamp(damp); }
    // Turns the wheel by x pixels (the main window turns it one per mouse-wheel notch).
    void WheelStep(double x);
    double WheelOffset() const { return wheelModel_.Offset(); }

    TzmDXNotifyEvent OnzmDXChange; // every position change
    TzmDXNotifyEvent OnzmDXChangeManual; // every change made with the mouse or the wheel

    // Form scaling: sizes along and across are multiplied by m and divided by d.
    virtual void ScaleBy(int m, int d);

    void Loaded() override;

    // Where the parts lie now (for tests and for the widgets built on this one).
    TrackBarGeometry Geometry() const;

protected:
    virtual void Change();
    virtual void ChangeManual();
    virtual void StorePosition(std::int32_t position);
    virtual void SetRelative(double relative);
    virtual double GetRelative() const;
    virtual void WheelTick();
    // Whether the selection band is drawn now.
    virtual bool SelectionBandShown() const;

    void ResyncWheel();
    // Sets the selection clamped into the range, leaving the position alone.
    void StoreSelection(std::int32_t start, std::int32_t end);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Drag { None, Thumb, Wheel };

    void SetColour(TColor& field, TColor c);
    void ClampRange();
    void SetWheelOffset(double x);
    // The position of a coordinate along the groove, clamped to the range.
    std::int32_t ClampedPositionOf(const TrackBarGeometry& g, int along) const;
    void PaintGroove(QPainter& p, const TrackBarGeometry& g) const;
    void PaintWheel(QPainter& p, const TrackBarGeometry& g) const;
    void PaintThumb(QPainter& p, const TrackBarGeometry& g) const;

    TzmDXTrackBarOrientation orientation_ = TzmDXTrackBarOrientation::zmtVertical;
    TColor colorStart_ = clWhite;
    TColor colorEnd_ = kTrackBarDarkGray;
    TColor colorTrack_ = kTrackBarSilver;
    TColor colorLineStart_ = kTrackBarSilver;
    TColor colorLineCenter_ = kTrackBarGray;
    TColor colorLineEnd_ = clBlack;
    TColor colorSelection_ = kTrackBarBlue;
    TColor colorWheel1_ = kTrackBarGray;
    TColor colorWheel2_ = clWhite;
    int lineWidth_ = 2;
    int thumbLength_ = 10;
    int thumbWidth_ = 18;
    bool bevelOn_ = false;
    std::int32_t min_ = 0;
    std::int32_t max_ = 1000;
    std::int32_t position_ = 0;
    std::int32_t selStart_ = 0;
    std::int32_t selEnd_ = 0;
    bool wheel_ = false;
    int wheelWidth_ = 6;
    int wheelRipple_ = 10;
    TrackBarWheel wheelModel_;

    Drag drag_ = Drag::None;
    int grabOffset_ = 0;
    int wheelDragStart_ = 0;
    double wheelDragStartOffset_ = 0.0;
    bool setByWheel_ = false; // a wheel move must not resync the wheel it came from
    int wheelAngleRest_ = 0; // mouse-wheel eighths of a degree not yet turned into steps
};

class TzmDXTrackBarSimpleCustom : public TzmDXTrackBarCustom {
public:
    using TzmDXTrackBarCustom::TzmDXTrackBarCustom;
    std::string zmDXAbout() const;
};

} // namespace nd
