// Sizes for a screen of any density. The program's sizes are those of a
// screen of 96 dots per inch (100 %); on another each is scaled as the system
// scales, to the nearest whole pixel with halves away from zero.
#pragma once

#include <cstdint>

#include "window_box.h"

namespace cyr {

inline constexpr unsigned BASE_DPI = 96;

// value * numerator / denominator to the nearest whole number, halves away
// from zero, in 64 bits and cut to the 32-bit range, so that a stored value
// of any size scales safely. A zero denominator leaves the value as it is.
constexpr std::int32_t MulDivRounded(std::int32_t value, std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) return value;
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    const std::int64_t result = (product >= 0 ? product + half : product - half) / denominator;
    if (result > INT32_MAX) return INT32_MAX;
    if (result < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(result);
}

// `value` measured at `from` DPI as it measures at `to`; a DPI of 0 (none
// could be asked) leaves it as it is.
constexpr std::int32_t RescaleForDpi(std::int32_t value, unsigned from, unsigned to) {
    return to == 0 ? value : MulDivRounded(value, to, from);
}

// From 96 DPI to `dpi`, and back.
constexpr std::int32_t ScaleForDpi(std::int32_t value, unsigned dpi) { return RescaleForDpi(value, BASE_DPI, dpi); }
constexpr std::int32_t UnscaleForDpi(std::int32_t value, unsigned dpi) { return RescaleForDpi(value, dpi, BASE_DPI); }

// Each corner scaled on its own, so a rectangle scaled up and back down is
// the one it was.
constexpr ScreenRect RescaleRect(const ScreenRect& r, unsigned from, unsigned to) {
    return {RescaleForDpi(r.left, from, to), RescaleForDpi(r.top, from, to), RescaleForDpi(r.right, from, to),
            RescaleForDpi(r.bottom, from, to)};
}

}  // namespace cyr
