// TrackFieldMotion: the momentum of an X/Y field's thumb, one step per GUI tick: a thrown thumb
// keeps moving, bounces off the edges, slows down or speeds up by the momentum factor and, in a
// bowl, is pulled towards the centre. Plain arithmetic, no Qt.
// Thread: GUI (called from the tick); no allocation.
#pragma once

#include "visual/TrackFieldGeometry.h"

namespace nd {

inline constexpr double kFieldMaxThumbSpeed = 1.1;
// Below this many pixels per tick on both axes the thumb is at rest.
inline constexpr double kFieldRestSpeed = 0.05;

// The factor a tick's movement is multiplied by: log10(speed + 0.1) + 1, so 0.9 keeps the speed,
// less slows the thumb down and more speeds it up; 0 for speed 0 (no motion at all).
double MomentumFactor(double thumbSpeed);

// The thumb's centre and velocity in pixels.
struct ThumbMotion {
    double tx = 0.0;
    double ty = 0.0;
    double previousX = 0.0;
    double previousY = 0.0;
    double vx = 0.0;
    double vy = 0.0;

    // Puts the thumb at rest on a point.
    void PlaceAt(double x, double y);
};

struct MotionSettings {
    double momentum = 0.0; // MomentumFactor of the thumb speed
    double bowlDepth = 0.0; // 0 ... 1
    int width = 0; // the whole field, for the bowl's pull
    int height = 0;
};

// One tick. free: the thumb is neither dragged nor shown only; only then does it move by its
// velocity. The velocity is always taken from this tick's movement (so a thumb released in motion
// keeps the speed the drag gave it), reversed at the edges and pulled by the bowl. Returns
// whether the thumb moved.
//
// An edge stops the thumb short of its full step; the step's full length is kept as the speed
// after the bounce, so a thumb with a factor of 1 goes on bouncing at the speed it was thrown
// with. The speed is bounded by the rectangle's extent, so a factor above 1 never runs away.
bool StepMotion(ThumbMotion& m, const FieldRect& r, const MotionSettings& s, bool free);

} // namespace nd
