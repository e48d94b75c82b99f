// 4x4 matrices as GL keeps them (column-major doubles), and the matrix calls of fixed-function
// GL done on them, for code that follows a frame's transforms without GL.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace orvel::matrix4 {

using Matrix = std::array<double, 16>;

inline constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

inline Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

inline Matrix Translation(double x, double y, double z) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

inline Matrix Scaling(double x, double y, double z) {
  return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

// glRotate's matrix: `degrees` about the axis (x, y, z); an axis too short to have a
// direction leaves the matrix as it is, as GL does.
inline Matrix Rotation(double degrees, double x, double y, double z) {
  const double mag = std::sqrt(x * x + y * y + z * z);
  if (!(mag > 1.0e-4)) return kIdentity;
  const double ux = x / mag, uy = y / mag, uz = z / mag;
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
  // clang-format off
  return {t * ux * ux + c,      t * ux * uy + s * uz, t * ux * uz - s * uy, 0,
          t * ux * uy - s * uz, t * uy * uy + c,      t * uy * uz + s * ux, 0,
          t * ux * uz + s * uy, t * uy * uz - s * ux, t * uz * uz + c,      0,
          0,                    0,                    0,                    1};
  // clang-format on
}

// The point (x, y, z, 1) through `m`, its w left out (the matrices here are affine).
inline std::array<double, 3> Apply(const Matrix& m, double x, double y, double z) {
  return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
          m[2] * x + m[6] * y + m[10] * z + m[14]};
}

}  // namespace orvel::matrix4
