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
// At 96 DPI, as the settings record keeps it; EditFont is made from it at
// MainDpi.
extern LOGFONTA EditLogFont;
extern HFONT EditFont;
// The DPI the main window is laid out and its fonts made for: the window's
// when it was made, then each one the system reports it moved to.
extern UINT MainDpi;
extern HWND HelpWindow;
extern bool MainInitDone;

// Makes `font`, given at 96 DPI, at MainDpi and puts it into the edit box in
// place of EditFont (redrawn later); false, and nothing changed, when it
// cannot be made.
bool PutEditFont(HWND mainWindow, const LOGFONTW& font);

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
