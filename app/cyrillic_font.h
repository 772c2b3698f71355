// Fonts that can show the Russian texts. The dialog font and the stock font
// of a Western Windows ("MS Sans Serif" in its Windows-1252 form) hold no
// Cyrillic letters; the controls showing Russian then take the same font asked
// for with the Russian character set. Where the font shows Cyrillic, as on a
// Russian Windows, it is kept.
#pragma once

#include <windows.h>

// A new font like `font`, made for `madeForDpi`, as it is at `wantedDpi` and
// with Cyrillic letters, owned by the caller; null when `font` itself is that
// (it shows Cyrillic and the DPIs are the same) or none can be made.
HFONT CyrillicFontLike(HFONT font, UINT madeForDpi, UINT wantedDpi);
