// Where the help window opens and how small it may be made, from the desktop.
#pragma once

#include "layout.h"
#include "window_box.h"

namespace cyr {

// Three eighths of the desktop's width, seven eighths of its height, at the
// right edge with the same margin (a sixteenth of the width) from the right
// and from the top.
WindowBox HelpWindowBox(const ScreenRect& desktop);

// An eighth of the desktop's width and a quarter of its height.
TrackSize HelpMinTrackSize(const ScreenRect& desktop);

}  // namespace cyr
