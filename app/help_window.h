// The help window: instructions in Russian beside the main window.
#pragma once

#include <windows.h>

INT_PTR CALLBACK HelpDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
