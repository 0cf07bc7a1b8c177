// An RGBA colour with float channels in 0 .. 1 (values outside are kept: tints may overshoot).
// Shared by the interface widgets, materials, lights and render settings.
#pragma once

#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// Holds four floats and works on them channel by channel, alpha included, without clamping, so
// sums and products can leave 0 .. 1. A default colour is opaque white, which leaves any finite
// colour unchanged when multiplied with it. The named constants are declared inside the struct and
// defined below it.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // Declared only const here because the type is still incomplete inside its own body; the
    // definitions after the struct make them constexpr, so they can initialise other statics
    // without order problems.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color grey;
    static const Color gray;
    static const Color clear;  // transparent black

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view text);

    // Linear blend, t clamped to 0 .. 1.
    static Color Lerp(const Color& from, const Color& to, float t);

    // Exact float comparison: colours that differ by rounding alone count as different.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Alpha is scaled too: opaque white times 0.5 gives {0.5, 0.5, 0.5, 0.5}. Follow with
    // WithAlpha to dim a colour but keep its opacity.
    friend constexpr Color operator*(const Color& x, float s) {
        return {x.r * s, x.g * s, x.b * s, x.a * s};
    }
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Not the pure {1, 1, 0}, so it differs from red + green.
inline constexpr Color Color::yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
