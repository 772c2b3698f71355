// The help window until its text is filled in: it only closes.
#include "help_window.h"

#include "main_window.h"

INT_PTR CALLBACK HelpDialogProc(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return FALSE;
    case WM_DESTROY:
        if (window == HelpWindow) HelpWindow = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
