/*
 * Points are row vectors, so p * (a * b) applies a first and then b. BuildViewMatrix relies on
 * this: its diagonal scale acts on a point before the rotation. The rotations are built in degrees
 * from three per-axis matrices. Inverse works from the same cofactors as the determinant and
 * reports a singular or non-finite matrix as empty rather than dividing by it.
 */
#include "visual/ViewMatrix.h"

#include <cmath>
#include <numbers>

namespace nd {

namespace ViewMatrix {

    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

} // namespace ViewMatrix

Vec3 operator+(const Vec3& a, const Vec3& b) noexcept
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}

Vec3 operator-(const Vec3& a, const Vec3& b) noexcept
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}

Vec3 Hadamard(const Vec3& a, const Vec3& b) noexcept { return { a.x * b.x, a.y * b.y, a.z * b.z }; }

// Entry (i, j) is row i of a dotted with column j of b.
Matrix3 operator*(const Matrix3& a, const Matrix3& b) noexcept
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

// Component j is p dotted with column j of m, the same as a one-row matrix times m.
Vec3 operator*(const Vec3& p, const Matrix3& m) noexcept
{
    return { p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0],
        p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1],
        p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] };
}

Matrix3 DiagonalMatrix(const Vec3& d) noexcept
{
    Matrix3 r;
    r.m = { { { d.x, 0, 0 }, { 0, d.y, 0 }, { 0, 0, d.z } } };
    return r;
}

Matrix3 RotationXDegrees(double degrees) noexcept
{
    const double a = degrees * ViewMatrix::kRadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    Matrix3 r;
    // At 90 degrees, c = 0 and s = 1, so (0, 1, 0) maps to row 1, (0, 0, 1): y turns onto z.
    r.m = { { { 1, 0, 0 }, { 0, c, s }, { 0, -s, c } } };
    return r;
}

Matrix3 RotationYDegrees(double degrees) noexcept
{
    const double a = degrees * ViewMatrix::kRadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    Matrix3 r;
    // At 90 degrees, (1, 0, 0) maps to row 0, (0, 0, 1): x turns onto z.
    r.m = { { { c, 0, s }, { 0, 1, 0 }, { -s, 0, c } } };
    return r;
}

namespace ViewMatrix {

    Matrix3 RotationZDegrees(double degrees) noexcept
    {
        const double a = degrees * kRadiansPerDegree;
        const double c = std::cos(a), s = std::sin(a);
        Matrix3 r;
        // At 90 degrees, (1, 0, 0) maps to row 0, (0, 1, 0): x turns onto y.
        r.m = { { { c, s, 0 }, { -s, c, 0 }, { 0, 0, 1 } } };
        return r;
    }

} // namespace ViewMatrix

Matrix3 RotationDegrees(const Vec3& degrees) noexcept
{
    // Starts from Matrix3's default identity, so all-zero angles return the identity. A skipped
    // angle changes nothing, because cos 0 and sin 0 are exact.
    Matrix3 r;
    if (degrees.x != 0)
        r = r * RotationXDegrees(degrees.x);
    if (degrees.y != 0)
        r = r * RotationYDegrees(degrees.y);
    if (degrees.z != 0)
        r = r * ViewMatrix::RotationZDegrees(degrees.z);
    return r;
}

Matrix3 BuildViewMatrix(
    const Vec3& zoom, const Vec3& baseScale, const Vec3& baseRotate, const Vec3& rotate) noexcept
{
    // The angles are added per axis before any matrix is built, so base and user rotation make one
    // Rx, Ry, Rz chain. Zoom (2, 1, 1) with base scale (1, 1, 1) sends (1, 0, 0) to (2, 0, 0)
    // before the turn.
    return DiagonalMatrix(Hadamard(zoom, baseScale)) * RotationDegrees(baseRotate + rotate);
}

std::optional<Matrix3> Inverse(const Matrix3& a) noexcept
{
    const auto& m = a.m;
    // Cofactor (i, j) from the 2 x 2 minor left when row i and column j are struck out; the cyclic
    // index order gives the sign.
    auto cofactor = [&m](int i, int j) {
        // Example: cofactor(0, 1) takes rows 1, 2 and columns 2, 0, giving m12*m20 - m10*m22. That
        // is minus the (0, 1) minor, so no separate sign is needed.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        return m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
    };
    // Expansion along row 0.
    const double det
        = m[0][0] * cofactor(0, 0) + m[0][1] * cofactor(0, 1) + m[0][2] * cofactor(0, 2);
    // Only an exact zero counts as singular; a nearly singular matrix is inverted, with large
    // entries.
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = cofactor(j, i) / det; // the adjugate is the transposed cofactor matrix
    return r;
}

} // namespace nd
