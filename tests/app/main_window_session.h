// The real main window created in the test's own process, as the program's
// entry point creates it, with the queued messages run in between.
#pragma once

#include <windows.h>

#include "main_window.h"
#include "resource_ids.h"

namespace main_window_session {

// Runs what is queued for this thread. The quit message that the main
// window's destruction posts is taken off the queue too.
inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

inline HWND Open() {
    AppInstance = GetModuleHandleW(nullptr);
    const HWND window = CreateDialogParamW(AppInstance, L"CONVERT_MAIN", nullptr, MainDialogProc, 0);
    Pump();
    return window;
}

inline void Close(HWND window) {
    SendMessageA(window, WM_CLOSE, 0, 0);
    Pump();
}

inline void Command(HWND window, WORD id) {
    SendMessageA(window, WM_COMMAND, id, 0);
    Pump();
}

inline RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

inline RECT Desktop() { return WindowRect(GetDesktopWindow()); }

// The font the edit box draws with, as the edit box reports it.
inline LOGFONTA EditBoxFont(HWND mainWindow) {
    LOGFONTA font{};
    const auto handle = reinterpret_cast<HFONT>(SendDlgItemMessageA(mainWindow, IDC_TEXT, WM_GETFONT, 0, 0));
    GetObjectA(handle, sizeof font, &font);
    return font;
}

}  // namespace main_window_session
