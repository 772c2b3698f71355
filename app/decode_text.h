// The Decode command's engine call, with its refusals shown to the user.
#pragma once

#include <windows.h>

// Decodes the zero-terminated text in place and returns 1; or shows why it
// cannot, in a warning box owned by `owner`, leaves the text as it was and
// returns 0.
int DecodeText(HWND owner, char* text);
