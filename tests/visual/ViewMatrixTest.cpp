/*
 * Checks the matrix helpers behind the 3D view. Rotations turn row vectors in x, y, z order.
 * BuildViewMatrix multiplies zoom by base scale per axis and then applies the turns. Inverse gives
 * back a matrix whose product with the original is the identity, and gives none when the
 * determinant is zero, NaN or infinite. Each case is worked by hand and compared against points or
 * products.
 */
#include "visual/ViewMatrix.h"

#include <gtest/gtest.h>

#include <limits>

namespace nd::ViewMatrixTest {

// Compares each axis within an absolute tolerance, so that sines and cosines of exact quarter
// turns, which are not exactly 0 or 1 in doubles, still match.
void ExpectNear(const Vec3& actual, const Vec3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One rotation case: Euler angles in degrees, the row vector to turn, and where it must land.
struct TurnCase {
    Vec3 degrees;
    Vec3 point;
    Vec3 expected;
};

// Points are row vectors; each turn matrix is the one the views are defined with, and x turns
// before y before z.
TEST(ViewMatrix, rotationsTurnRowVectorsInTheOrderXThenYThenZ)
{
    // The last case checks that a full turn returns the point unchanged, within the tolerance.
    const TurnCase cases[] = {
        { { 0, 0, 90 }, { 1, 0, 0 }, { 0, 1, 0 } },
        { { 90, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
        { { 0, 90, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
        { { 0, 0, -90 }, { 1, 0, 0 }, { 0, -1, 0 } },
        { { 90, 90, 0 }, { 0, 1, 0 }, { -1, 0, 0 } }, // y first would leave (0, 0, 1)
        { { 0, 90, 90 }, { 1, 0, 0 }, { 0, 0, 1 } }, // z first would give (0, 1, 0)
        { { 360, 0, 0 }, { 1, 2, 3 }, { 1, 2, 3 } },
    };
    // The point is on the left of the product, so each matrix acts on a row vector.
    for (const auto& c : cases)
        ExpectNear(c.point * RotationDegrees(c.degrees), c.expected);
}

TEST(ViewMatrix, theViewMatrixScalesByZoomTimesBaseScaleBeforeItTurns)
{
    // Worked: zoom (2, 1, 1) times base (15, 10, 5) scales the axes by 30, 10 and 5; the two 45
    // degree turns about z make a quarter turn, so x (30, 0, 0) becomes (0, 30, 0) and y (0, 10,
    // 0) becomes (-10, 0, 0).
    const Matrix3 m = BuildViewMatrix({ 2, 1, 1 }, { 15, 10, 5 }, { 0, 0, 45 }, { 0, 0, 45 });
    ExpectNear(Vec3 { 1, 0, 0 } * m, { 0, 30, 0 });
    ExpectNear(Vec3 { 0, 1, 0 } * m, { -10, 0, 0 });
    ExpectNear(Vec3 { 0, 0, 1 } * m, { 0, 0, 5 });
    // Unit zoom and scale with no turns must equal a default Matrix3 exactly, so the default is
    // the identity.
    EXPECT_EQ(BuildViewMatrix({ 1, 1, 1 }, { 1, 1, 1 }, {}, {}), Matrix3 {});
}

TEST(ViewMatrix, theInverseUndoesTheMatrixAndASingularOneHasNone)
{
    // The second matrix has diagonal entries of 1e-4 and a determinant near 1e-12, yet must still
    // invert. The third has determinant -111.
    const Matrix3 matrices[] = {
        BuildViewMatrix({ 1, 2, 3 }, { 15, 15, 15 }, { 10, 20, 30 }, { -40, 5, 0 }),
        BuildViewMatrix({ 0.0001, 0.0001, 0.0001 }, { 1, 1, 1 }, { 0, 0, 0 }, { 33, 0, 0 }),
        [] {
            Matrix3 m;
            m.m = { { { 2, 7, 1 }, { 0, 3, -4 }, { 5, 1, 6 } } };
            return m;
        }(),
    };
    for (const auto& m : matrices) {
        const auto inverse = Inverse(m);
        ASSERT_TRUE(inverse.has_value());
        // m times its inverse must be the identity to within 1e-9 per entry.
        const Matrix3 product = m * *inverse;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(product.m[i][j], i == j ? 1.0 : 0.0, 1e-9);
    }

    Matrix3 singular;
    // The second row is twice the first, so the determinant is exactly zero.
    singular.m = { { { 1, 2, 3 }, { 2, 4, 6 }, { 0, 1, 1 } } };
    EXPECT_FALSE(Inverse(singular).has_value());
    EXPECT_FALSE(Inverse(DiagonalMatrix({ 1, 0, 1 })).has_value());
    // A NaN entry makes the determinant NaN; the optional converts to false when it is empty.
    EXPECT_FALSE(Inverse(DiagonalMatrix({ 1, std::numeric_limits<double>::quiet_NaN(), 1 })));
    // 1e300 cubed overflows a double to infinity.
    EXPECT_FALSE(Inverse(DiagonalMatrix({ 1e300, 1e300, 1e300 }))) << "an infinite determinant";
}

} // namespace nd::ViewMatrixTest
