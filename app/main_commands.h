// The main window's commands, each given the main window.
#pragma once

#include <windows.h>

void OnPaste(HWND window);
void OnDecode(HWND window);
void OnClear(HWND window);
void OnFont(HWND window);
// Puts a font chosen in the font dialog, given at 96 DPI, into the edit box
// and keeps it for the settings; one whose face name the settings cannot keep
// is refused with a warning.
void UseChosenFont(HWND window, const LOGFONTW& chosen);
void OnHowToUse();
void OnAbout(HWND window);

// The warning of a paste that does not fit the edit box, owned by `window`.
void TellClipboardTooLong(HWND window);
