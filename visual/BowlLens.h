// BowlLens: the radial remapping that makes an X/Y field look like a bowl seen from above. A point
// at distance r from the centre moves to the distance Forward(r) along the same direction: the
// middle is drawn together, the rim at the smaller half side stays put. Depth 0 is the identity.
// Plain arithmetic, no Qt.
// Thread: any; no allocation.
#pragma once

namespace nd {

class BowlLens {
public:
    // depth 0 ... 1 (clamped; NaN counts as 0); halfSide: half the field's smaller side, in the
    // same unit as the distances given later.
    BowlLens(double depth, double halfSide);

    bool IsIdentity() const { return identity_; }

    // Where a point at distance r (>= 0) from the centre is drawn. Beyond the end of the lens
    // arc every point lands on its outermost distance.
    double Forward(double r) const;

    // The distance drawn at r' comes from: the inverse of Forward, for remapping a picture pixel
    // by pixel. Beyond Forward's reach, where no point is drawn, it goes on one for one from the
    // end of the arc, so the picture's outer parts stay visible.
    double Inverse(double drawn) const;

    // The largest distance Forward reaches, and the distance it reaches it from.
    double Reach() const;
    double ArcEnd() const;

private:
    // The lens is a circular arc through (0, 0) and (a, a) in the (r, r') plane. Written with
    // t = tan(depth x pi / 4) in place of its cotangent, the arc stays exact as the depth goes to
    // 0 (where it becomes the identity) instead of cancelling two huge numbers.
    bool identity_;
    double theta_ = 0.0;
    double t_ = 0.0; // tan of the lens angle, 0 ... 1
    double e_ = 0.0; // a quarter of the smaller side
    double radiusTimesT2_ = 0.0; // (R x t) squared, R the arc's radius
};

} // namespace nd
