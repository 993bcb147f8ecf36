// Small value types shared by every engine module.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison of floats, with no tolerance: values that differ by rounding are unequal.
    bool operator==(const Vec2&) const = default;
    // For example, (3, 4) gives sqrt(9 + 16) = 5.
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    // Drops z, for the 2D calculations.
    Vec2 xy() const { return {x, y}; }
};

/// Colour with components in 0..1.
struct Color {
    // The defaults make an unset colour opaque white.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Color&) const = default;
};

// Multiply degrees by this before calling std::sin or std::cos, which take radians: 90 becomes
// about 1.5708.
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

} // namespace engine
