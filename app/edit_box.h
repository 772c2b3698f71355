// The main window's edit box beyond what the system's edit control does: a
// paste by any way (Ctrl+V, Shift+Insert, the context menu) that would not fit
// is refused whole, with the message of the Paste command, instead of being
// cut short; Ctrl+Enter decodes; Ctrl+A selects everything; Esc, which would
// close the window and lose the text, does nothing.
#pragma once

#include <windows.h>

// Limits the box to the text buffer's capacity and takes over the pastes and
// keys above.
void SetUpEditBox(HWND edit);
