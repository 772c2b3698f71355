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

namespace {

// The copy that makes this mutex is the one that runs: two starts at once
// cannot both make it. That copy holds it until its main window carries the
// instance marker, so that a second start, however close behind, finds the
// window it is to bring back.
constexpr wchar_t INSTANCE_MUTEX[] = L"Local\\CyrDecoder.Instance";
constexpr DWORD SET_UP_PATIENCE_MS = 10000;

// Brings the marked window of a running copy back onto the screen without
// waiting for that copy's thread; false when there is none.
bool ShowRunningCopy() {
    HWND running = nullptr;
    EnumWindows(FindInstanceProc, reinterpret_cast<LPARAM>(&running));
    if (!running) return false;
    ShowWindowAsync(running, SW_MINIMIZE);
    ShowWindowAsync(running, SW_RESTORE);
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, INSTANCE_MUTEX);
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        // Held, the mutex says that the copy which made it has marked its
        // window, or has ended.
        const DWORD waited = WaitForSingleObject(mutex, SET_UP_PATIENCE_MS);
        const bool held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        if (ShowRunningCopy() || !held) {
            if (held) ReleaseMutex(mutex);
            return 0;
        }
        // That copy has closed its window, or ended without one: this copy
        // runs instead, holding the mutex until its own window is marked.
    } else if (!mutex && ShowRunningCopy()) {
        // Without the mutex the marker alone decides.
        return 0;
    }
    AppInstance = instance;
    const HWND mainWindow = CreateDialogParamW(instance, L"CONVERT_MAIN", nullptr, MainDialogProc, 0);
    // Without a window no quit message would ever come.
    if (!mainWindow) return 1;
    SetWindowLongPtrW(mainWindow, GWLP_USERDATA, static_cast<LONG_PTR>(INSTANCE_MARKER));
    if (mutex) ReleaseMutex(mutex);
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
