// Where a saved window place is put when it would stand off the screen.
#pragma once

#include "window_box.h"

namespace cyr {

// A box wholly inside the work area is kept. Any other is moved the least
// distance that brings it wholly inside, and first cut to the work area's
// size where it is larger; a negative size counts as none.
WindowBox OntoWorkArea(const WindowBox& box, const ScreenRect& workArea);

// A window's normal place as the system gives it (in the coordinates of the
// work area of its monitor, whose corner a taskbar at the top or left moves)
// in screen coordinates, as the window is placed again.
ScreenRect ScreenOfWorkspace(const ScreenRect& place, const ScreenRect& workArea, const ScreenRect& monitor);

}  // namespace cyr
