// The settings record: the main window's placement and its edit box font,
// kept from one run to the next.
#pragma once

#include <windows.h>

// Reads the record and fills EditLogFont from it, or with the default font;
// the record is kept for ApplySettingsPlacement.
void LoadSettings();

// Places the main window as the record read by LoadSettings says, or at the
// default place.
void ApplySettingsPlacement(HWND mainWindow);

// Writes the window's placement of this moment and EditLogFont.
void SaveSettings(HWND mainWindow);
