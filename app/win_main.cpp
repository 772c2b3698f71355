// Start-up: one copy per desktop, the main window, and the message loop.
// Windows and messages are the Unicode kind throughout (see wide_text.h).
#include <windows.h>

#include "instance_marker.h"
#include "main_window.h"

BOOL CALLBACK FindInstanceProc(HWND window, LPARAM found) {
    if (GetWindowLongPtrW(window, GWLP_USERDATA) != static_cast<LONG_PTR>(INSTANCE_MARKER)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND running = nullptr;
    EnumWindows(FindInstanceProc, reinterpret_cast<LPARAM>(&running));
    if (running) {
        ShowWindowAsync(running, SW_MINIMIZE);
        ShowWindowAsync(running, SW_RESTORE);
        return 0;
    }
    AppInstance = instance;
    const HWND mainWindow = CreateDialogParamW(instance, L"CONVERT_MAIN", nullptr, MainDialogProc, 0);
    // Without a window no quit message would ever come.
    if (!mainWindow) return 1;
    SetWindowLongPtrW(mainWindow, GWLP_USERDATA, static_cast<LONG_PTR>(INSTANCE_MARKER));
    // The program has no accelerator table; the lookup finds nothing.
    const HACCEL accelerators = LoadAcceleratorsW(instance, L"CONVERT_ACCEL");
    MSG message;
    // The Unicode forms, so that typed letters reach the edit box whatever the
    // system's ANSI code page.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(mainWindow, &message)) continue;
        if (TranslateAcceleratorW(mainWindow, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
