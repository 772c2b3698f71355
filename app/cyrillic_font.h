// Fonts that can show the Russian texts. The dialog font and the stock font
// of a Western Windows ("MS Sans Serif" in its Windows-1252 form) hold no
// Cyrillic letters; the controls showing Russian then take the same font asked
// for with the Russian character set. Where the font shows Cyrillic, as on a
// Russian Windows, nothing changes.
#pragma once

#include <windows.h>

// Null when `font` shows Cyrillic; else a new font like it that does, owned
// by the caller (or null if none can be made).
HFONT CyrillicFontLike(HFONT font);
