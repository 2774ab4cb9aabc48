// ViewMatrix: the 3 x 3 arithmetic of the 3D views: points as row vectors (v = p x M), the view
// matrix built from zoom, base scale and rotations, and its inverse by cofactors.
// Thread: any; no allocation.
#pragma once

#include <array>
#include <optional>

namespace nd {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    double& operator[](int axis) noexcept { return axis == 0 ? x : axis == 1 ? y : z; }
    double operator[](int axis) const noexcept { return axis == 0 ? x : axis == 1 ? y : z; }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

inline constexpr int kAxisCount = 3;

Vec3 operator+(const Vec3& a, const Vec3& b) noexcept;
Vec3 operator-(const Vec3& a, const Vec3& b) noexcept;
// Component-wise product.
Vec3 Hadamard(const Vec3& a, const Vec3& b) noexcept;

struct Matrix3 {
    // Rows first to last.
    std::array<std::array<double, 3>, 3> m { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };
    friend bool operator==(const Matrix3&, const Matrix3&) = default;
};

Matrix3 operator*(const Matrix3& a, const Matrix3& b) noexcept;
// The row vector p times M.
Vec3 operator*(const Vec3& p, const Matrix3& m) noexcept;

Matrix3 DiagonalMatrix(const Vec3& d) noexcept;
// Turns about one axis by an angle in degrees.
Matrix3 RotationXDegrees(double degrees) noexcept;
Matrix3 RotationYDegrees(double degrees) noexcept;
// Rx(x) then Ry(y) then Rz(z), each only when its angle is not 0.
Matrix3 RotationDegrees(const Vec3& degrees) noexcept;

// The view matrix: diag(zoom * baseScale), then the rotation by baseRotate + rotate (degrees).
Matrix3 BuildViewMatrix(
    const Vec3& zoom, const Vec3& baseScale, const Vec3& baseRotate, const Vec3& rotate) noexcept;

// The inverse from cofactors and determinant; empty when the determinant is 0 or not finite.
std::optional<Matrix3> Inverse(const Matrix3& m) noexcept;

} // namespace nd
