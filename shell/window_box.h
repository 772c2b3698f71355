// Rectangles and window boxes in pixels, as the Windows program moves windows.
#pragma once

#include <cstdint>

namespace cyr {

// Right and bottom lie just outside, as in a Win32 RECT.
struct ScreenRect {
    std::int32_t left, top, right, bottom;
};

// What MoveWindow takes.
struct WindowBox {
    std::int32_t x, y, width, height;
};

// Differences of 32-bit coordinates wrap instead of overflowing, so a stored
// rectangle of any values is applied without undefined arithmetic.
constexpr std::int32_t WrappingDifference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t Width(const ScreenRect& r) { return WrappingDifference(r.right, r.left); }
constexpr std::int32_t Height(const ScreenRect& r) { return WrappingDifference(r.bottom, r.top); }

constexpr WindowBox BoxOf(const ScreenRect& r) { return {r.left, r.top, Width(r), Height(r)}; }

constexpr std::int32_t WrappingSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr ScreenRect RectOf(const WindowBox& b) { return {b.x, b.y, WrappingSum(b.x, b.width), WrappingSum(b.y, b.height)}; }

}  // namespace cyr
