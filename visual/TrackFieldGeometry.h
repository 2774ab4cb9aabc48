// TrackFieldGeometry: where an X/Y field's thumb sits. Positions run 0 ... 1000 on both axes (Y
// grows upwards); pixels are the thumb centre inside the field's usable rectangle; the thumb's
// drawn size follows the bowl shape. Plain arithmetic, no Qt.
// Thread: any; no allocation.
#pragma once

namespace nd {

inline constexpr int kFieldMin = 0;
inline constexpr int kFieldMax = 1000;
inline constexpr int kFieldCentre = (kFieldMin + kFieldMax) / 2;

struct FieldPosition {
    int x = kFieldCentre;
    int y = kFieldCentre;
    friend bool operator==(const FieldPosition&, const FieldPosition&) = default;
};

struct FieldPixel {
    int x = 0;
    int y = 0;
    friend bool operator==(const FieldPixel&, const FieldPixel&) = default;
};

// The rectangle the thumb centre may occupy; never inverted, even for a field smaller than its
// bevel.
struct FieldRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FieldRect&, const FieldRect&) = default;
};

// (0, 0, width, height), or one pixel in from every side with the bevel.
FieldRect UsableRect(int width, int height, bool bevelOn);

// Clamps both coordinates to kFieldMin ... kFieldMax.
FieldPosition ClampPosition(FieldPosition p);

// The pixel of a position (integer arithmetic, truncating).
FieldPixel PixelOfPosition(const FieldRect& r, FieldPosition p);

// The position of a thumb centre, rounded to nearest and clamped; a rectangle without extent on an
// axis gives kFieldMin on it.
FieldPosition PositionOfPixel(const FieldRect& r, double px, double py);

// Drawn thumb size: the nominal width without a bowl; with one, smaller near the centre (the
// bottom of the bowl) and larger towards the rim, never below 4 pixels.
int ThumbSizeInBowl(int thumbWidth, double bowlDepth, int width, int height, double tx, double ty);

} // namespace nd
