// The main window's commands, each given the main window.
#pragma once

#include <windows.h>

void OnPaste(HWND window);
void OnDecode(HWND window);
void OnClear(HWND window);
void OnFont(HWND window);
void OnHowToUse();
void OnAbout(HWND window);
