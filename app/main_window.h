// The main window and the state it shares with the settings record and the
// help window.
#pragma once

#include <windows.h>

#include "decode.h"

extern HINSTANCE AppInstance;
// Windows-1251, for the Decode command and the About text.
extern char TextBuffer[cyr::TEXT_BUFFER_SIZE];
// The edit box's text as UTF-16: what Paste puts in and Decode reads out.
extern wchar_t WideTextBuffer[cyr::TEXT_BUFFER_SIZE];
extern LOGFONTA EditLogFont;
extern HFONT EditFont;
extern HWND HelpWindow;
extern bool MainInitDone;

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
