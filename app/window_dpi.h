// The density of the screen the program draws on. The manifest declares the
// program aware of each monitor's DPI, so the system gives it pixels as they
// are and the program scales its own sizes and fonts.
#pragma once

#include <windows.h>

// The DPI of the monitor the window is on, from GetDpiForWindow (Windows 10
// 1607 and later, looked up at run time); where the system has no such call,
// the screen's, the system's DPI of Windows 7 and 8.
UINT WindowDpi(HWND window);

// The screen's DPI, by which the font dialog turns points into pixels.
UINT ScreenDpi();

// A font description of `fromDpi` as it is made at `toDpi`: its height and
// width scaled, the rest kept.
LOGFONTW FontAtDpi(LOGFONTW font, UINT fromDpi, UINT toDpi);
