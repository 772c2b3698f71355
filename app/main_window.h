// The main window and the state it shares with the settings record and the
// help window.
#pragma once

#include <windows.h>

#include "decode.h"

extern HINSTANCE AppInstance;
extern char TextBuffer[cyr::TEXT_BUFFER_SIZE];
extern LOGFONTA EditLogFont;
extern HFONT EditFont;
extern HWND HelpWindow;
extern bool MainInitDone;

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
