// The Decode command's engine call, with its refusals shown to the user.
#pragma once

#include <windows.h>

// Repairs the zero-terminated edit box text in `text` (room for
// TEXT_BUFFER_SIZE units) and returns 1; or shows why it cannot, in a warning
// box owned by `owner`, or that a text with no sign of garbling needs nothing,
// in an information box, leaves the text as it was and returns 0.
//
// A text whose characters all exist in Windows-1251 is decoded on its
// Windows-1251 bytes in TextBuffer, as the program always did; any other text
// (a Western view of a Russian letter, say) is repaired as UTF-8 through the
// other readings.
int DecodeText(HWND owner, wchar_t* text);
