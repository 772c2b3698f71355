// The font dialog of the Font command. The edit box shows Russian text, so
// the dialog lists only the fonts that have Cyrillic letters and hands back
// their Cyrillic form, whatever the display language of the system.
#pragma once

#include <windows.h>

// Starts from `font` and, unless the user cancels, puts the choice there;
// its size in pixels of 96 DPI both ways, whatever the screen's.
bool ChooseCyrillicFont(HWND owner, LOGFONTW& font);
