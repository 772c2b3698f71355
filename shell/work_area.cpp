#include "work_area.h"

#include <algorithm>
#include <cstdint>

namespace cyr {

namespace {

// One axis in 64 bits, so that a stored place of any 32-bit values cannot
// overflow; the result always lies within the work area's 32-bit range.
void OntoSpan(std::int32_t& start, std::int32_t& size, std::int32_t low, std::int32_t high) {
    const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{high} - low);
    const std::int64_t length = std::clamp<std::int64_t>(size, 0, room);
    const std::int64_t at = std::clamp<std::int64_t>(start, low, std::int64_t{low} + room - length);
    start = static_cast<std::int32_t>(at);
    size = static_cast<std::int32_t>(length);
}

}  // namespace

WindowBox OntoWorkArea(const WindowBox& box, const ScreenRect& workArea) {
    WindowBox placed = box;
    OntoSpan(placed.x, placed.width, workArea.left, workArea.right);
    OntoSpan(placed.y, placed.height, workArea.top, workArea.bottom);
    return placed;
}

ScreenRect ScreenOfWorkspace(const ScreenRect& place, const ScreenRect& workArea, const ScreenRect& monitor) {
    const std::int64_t dx = std::int64_t{workArea.left} - monitor.left, dy = std::int64_t{workArea.top} - monitor.top;
    auto moved = [](std::int32_t v, std::int64_t by) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v + by, INT32_MIN, INT32_MAX));
    };
    return {moved(place.left, dx), moved(place.top, dy), moved(place.right, dx), moved(place.bottom, dy)};
}

}  // namespace cyr
