/*
 * Derives the help window's box and least size from the desktop by shifts, rounding down.
 */
#include "help_layout.h"

namespace cyr {

WindowBox HelpWindowBox(const ScreenRect& desktop) {
    const std::int32_t w = Width(desktop);
    const std::int32_t h = Height(desktop);
    // A 1024-pixel desktop gives 256 + 128 = 384, and a margin of 24.
    const std::int32_t width = (w >> 2) + (w >> 3);
    const std::int32_t height = h - (h >> 3);
    const std::int32_t margin = width >> 4;
    return {desktop.right - width - margin, margin, width, height};
}

TrackSize HelpMinTrackSize(const ScreenRect& desktop) {
    return {Width(desktop) >> 3, Height(desktop) >> 2};
}

}  // namespace cyr
