// TzmDXTrackFieldCustom: the X/Y performance field: a thumb the performer drags to move two
// parameters at once. Thrown, it keeps moving, bounces off the edges and, in a bowl, swings about
// the centre. The widget keeps its geometry and motion in TrackFieldGeometry/TrackFieldMotion and
// paints a cached background with the thumb added onto it.
// Thread: GUI, except the thumb speed and bowl depth: their values may be stored from any thread
// (StoreThumbSpeed, StoreBowlDepth); the GUI tick repaints for them.
#pragma once

#include "engine/TColor.h"
#include "visual/TrackFieldGeometry.h"
#include "visual/TrackFieldMotion.h"
#include "visual/TzmDXGraphicControl.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace nd {

inline constexpr int kFieldDefaultThumbWidth = 18;
inline constexpr int kFieldMinThumbWidth = 2;
inline constexpr int kFieldMaxThumbWidth = 100;
inline constexpr int kFieldMaxLineWidth = 100;

class TzmDXTrackFieldCustom : public TzmDXGraphicControl {
public:
    explicit TzmDXTrackFieldCustom(Component* owner = nullptr, QWidget* parent = nullptr);
    ~TzmDXTrackFieldCustom() override;

    // Colours as stored (0x00BBGGRR). Color: the field's own colour under the grid (the designs'
    // control colour).
    TColor Color() const { return colour_; }
    void SetColor(TColor colour);
    TColor zmDXColorSelection() const { return colourSelection_; } // kept, not drawn
    void SetzmDXColorSelection(TColor colour) { colourSelection_ = colour; }
    TColor zmDXColorBackgroundLines() const { return colourLines_; }
    void SetzmDXColorBackgroundLines(TColor colour);
    int zmDXLineWidth() const { return lineWidth_; } // kept, not drawn
    void SetzmDXLineWidth(int width);
    int zmDXThumbwidth() const { return thumbWidth_; }
    void SetzmDXThumbwidth(int width);
    bool zmDXBevelOn() const { return bevelOn_; }
    void SetzmDXBevelOn(bool on);
    QImage zmBitMapThumbOn() const { return thumbOnPicture_; }
    void SetzmBitMapThumbOn(const QImage& picture);
    QImage zmBitMapThumbOff() const { return thumbOffPicture_; }
    void SetzmBitMapThumbOff(const QImage& picture);
    QImage zmBitMapField() const { return fieldPicture_; }
    void SetzmBitMapField(const QImage& picture);
    bool zmDXThumbOn() const { return thumbOn_; }
    void SetzmDXThumbOn(bool on);
    // Momentum 0 ... 1.1 (0.9 keeps a thrown thumb's speed) and bowl depth 0 ... 1; NaN refused.
    double zmDXThumbSpeed() const { return thumbSpeed_.load(std::memory_order_relaxed); }
    void SetzmDXThumbSpeed(double speed);
    double zmDXBowlDepth() const { return bowlDepth_.load(std::memory_order_relaxed); }
    void SetzmDXBowlDepth(double depth);
    // Display only: the mouse does not move the thumb, which shows the inactive picture and the
    // thumb text.
    bool zmDXValueTrackMode() const { return valueTrackMode_; }
    void SetzmDXValueTrackMode(bool on);
    QString zmDXValueThumbText() const { return valueThumbText_; }
    void SetzmDXValueThumbText(const QString& text);

    std::function<void()> OnzmDXChange; // every position change
    std::function<void()> OnzmDXChangeManual; // every position change the mouse made

    FieldPosition Position() const { return position_; }
    // Stores the position clamped to kFieldMin ... kFieldMax; set from outside the field, the
    // thumb goes there and comes to rest.
    virtual void SetPosition(int x, int y);

    // Where the thumb centre is, in pixels, and the rectangle it moves in.
    double ThumbX() const { return motion_.tx; }
    double ThumbY() const { return motion_.ty; }
    FieldRect UsableRectangle() const;
    bool IsDragging() const { return dragging_; }
    // How often the background was built: only size, colours, bowl and picture rebuild it.
    int BackgroundBuilds() const { return backgroundBuilds_; }

    QSize sizeHint() const override;

protected:
    virtual void Change();
    virtual void ChangeManual();
    virtual void BowlDepthChanged() { }
    virtual void ThumbSpeedChanged() { }

    // Any thread: store a value without announcing it; true when it changed.
    bool StoreThumbSpeed(double speed);
    bool StoreBowlDepth(double depth);

    // The GUI tick: repaints for a bowl stored from another thread, then the motion step.
    void TimerTick();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct BackgroundKey {
        QSize size;
        qreal dpr = 0;
        TColor colour = 0;
        TColor lines = 0;
        double bowlDepth = -1;
        std::uint64_t picture = 0;
        friend bool operator==(const BackgroundKey&, const BackgroundKey&) = default;
    };
    struct ThumbKey {
        int sizePx = 0;
        qreal dpr = 0;
        bool active = false;
        std::uint64_t picture = 0;
        friend bool operator==(const ThumbKey&, const ThumbKey&) = default;
    };

    void PlaceThumbAtPosition();
    // The thumb centre was put somewhere (mouse, motion): the position follows without moving it.
    void FollowThumb();
    void DragTo(QPoint mouse);
    bool ShowsActiveThumb() const;
    BackgroundKey CurrentBackgroundKey(qreal dpr) const;
    const QImage& Background(qreal dpr);
    const QImage& Thumb(int sizePx, qreal dpr);
    void RepaintOnGuiThread();

    TColor colour_ = clBlack;
    TColor colourSelection_ = clRed;
    TColor colourLines_ = clGreen;
    int lineWidth_ = 2;
    int thumbWidth_ = kFieldDefaultThumbWidth;
    bool bevelOn_ = false;
    QImage thumbOnPicture_;
    QImage thumbOffPicture_;
    QImage fieldPicture_;
    std::uint64_t fieldPictureGeneration_ = 0;
    std::uint64_t thumbPictureGeneration_ = 0;
    bool thumbOn_ = true;
    std::atomic<double> thumbSpeed_ { 0.0 };
    std::atomic<double> bowlDepth_ { 0.0 };
    bool valueTrackMode_ = false;
    QString valueThumbText_;

    FieldPosition position_;
    ThumbMotion motion_;
    bool dragging_ = false;
    bool followingThumb_ = false;
    int grabOffsetX_ = 0;
    int grabOffsetY_ = 0;

    BackgroundKey backgroundKey_;
    QImage background_;
    ThumbKey thumbKey_;
    QImage thumb_;
    QImage backBuffer_;
    int backgroundBuilds_ = 0;
};

} // namespace nd
