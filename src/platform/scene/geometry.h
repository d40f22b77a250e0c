/*
 * Supplies the small value types that layout, hit testing and drawing calculate with. Points pass
 * from a node's space through a product of Affine transforms, and InvertPlanar takes a point back
 * to the flat plane it came from. Colours stay as floats while they are multiplied and become
 * bytes only in ToRgba. Nothing here keeps shared state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/draw_list.h"

namespace Engine {

struct Vec2 {
  float x = 0, y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Multiplies component by component, not as a dot product: {2, 3} * {4, 5} gives {8, 15}.
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  Vec2& operator+=(Vec2 b) { return *this = *this + b; }
  Vec2& operator-=(Vec2 b) { return *this = *this - b; }
  friend bool operator==(Vec2, Vec2) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
  // Left implicit so that a Vec2 can be passed where a Vec3 is expected, with z as 0.
  constexpr Vec3(Vec2 v, float az = 0) : x(v.x), y(v.y), z(az) {}  // NOLINT

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  friend bool operator==(Vec3, Vec3) = default;
  Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}

// A colour with channels 0 to 1, as the interface's settings give them.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend bool operator==(Color, Color) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 8-bit channels, clamped, rounded half to even.
  Rgba ToRgba() const {
    auto channel = [](float v) {
      // Clamping first keeps the cast within a byte. 0.5 becomes 127.5 and rounds to 128, the even
      // neighbour.
      return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(r), channel(g), channel(b), channel(a)};
  }
};

// An axis-aligned rectangle: `x`, `y` its lower left corner (y up) or upper left (window pixels).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  Vec2 Size() const { return {width, height}; }
  bool Contains(Vec2 p) const {
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  friend bool operator==(Rect, Rect) = default;
};

// A 3D affine transform: a linear part `m` (row-major 3 x 3) and a translation `t`.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t;

  Vec3 Apply(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
  }
  Vec2 Apply(Vec2 p) const { return Apply(Vec3(p)).XY(); }

  // The right factor acts first. Translation({10, 0}) * Scale({2, 2, 1}) takes (1, 0) to (12, 0);
  // the opposite order takes it to (22, 0).
  friend Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
      }
    }
    r.t = a.Apply(b.t);
    return r;
  }

  static Affine Translation(Vec3 t) {
    Affine a;
    a.t = t;
    return a;
  }
  static Affine Scale(Vec3 s) {
    Affine a;
    a.m[0][0] = s.x;
    a.m[1][1] = s.y;
    a.m[2][2] = s.z;
    return a;
  }
  // Euler angles in degrees, applied about z, then x, then y.
  static Affine Rotation(Vec3 degrees) {
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    // Turns axis i towards axis j for a positive angle, so the argument order sets the direction:
    // axis(0, 1) at 90 degrees takes x to y.
    auto axis = [](int i, int j, float angle) {
      Affine a;
      float c = std::cos(angle), s = std::sin(angle);
      a.m[i][i] = c;
      a.m[i][j] = -s;
      a.m[j][i] = s;
      a.m[j][j] = c;
      return a;
    };
    Affine r;
    // Multiplied in the order y, x, z because the rightmost factor reaches the point first. A zero
    // angle is skipped, which also avoids needless arithmetic.
    if (degrees.y != 0) r = axis(2, 0, degrees.y * kRadians);
    if (degrees.x != 0) r = r * axis(1, 2, degrees.x * kRadians);
    if (degrees.z != 0) r = r * axis(0, 1, degrees.z * kRadians);
    return r;
  }

  // The inverse of the x-y part, for mapping window points back onto a flat layout rectangle;
  // none when the rectangle is seen edge-on.
  bool InvertPlanar(Vec2 p, Vec2& out) const {
    float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // The determinant grows with the square of the scale, so the limit does too. A uniform scale
    // of 0.001 has determinant 1e-6 against a limit of about 4e-12 and still inverts. An all-zero
    // matrix fails the test, and `out` is then left untouched.
    float norm = std::abs(m[0][0]) + std::abs(m[0][1]) + std::abs(m[1][0]) + std::abs(m[1][1]);
    if (std::abs(det) <= 1e-6f * norm * norm) return false;
    float px = p.x - t.x, py = p.y - t.y;
    // Solves the two equations for a source point with z 0. With scale 2 and translation (10, 0),
    // the point (14, 6) maps back to (2, 3).
    out = {(m[1][1] * px - m[0][1] * py) / det, (-m[1][0] * px + m[0][0] * py) / det};
    return true;
  }
};

}  // namespace Engine
