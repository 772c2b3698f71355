// Where a saved window place is put when it would stand off the screen.
#pragma once

#include "window_box.h"

namespace cyr {

// A box wholly inside the work area is kept. Any other is moved the least
// distance that brings it wholly inside, and first cut to the work area's
// size where it is larger; a negative size counts as none.
WindowBox OntoWorkArea(const WindowBox& box, const ScreenRect& workArea);

}  // namespace cyr
