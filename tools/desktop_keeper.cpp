// Holds the Wine desktop of a test session open. Wine closes a desktop a
// second after the last program on it ends, and each program after that pays
// about a second to open it again; a program that waits here keeps it open.
// It owns one message-only window, which no window enumeration sees, and
// ends when the Wine server is stopped.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr)) return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
