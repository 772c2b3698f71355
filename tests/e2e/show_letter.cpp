// Sets the program up for a picture: starts the CyrDecoder.exe beside this
// driver, pastes the bytes of FILE through the clipboard as a mail program
// shows them when it takes them for Windows-1251, decodes them, and
// prints the main window's rectangle as WIDTHxHEIGHT+X+Y. With --close it
// closes the running program instead.
//   show_letter FILE | show_letter --close
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "instance_marker.h"
#include "program_process.h"
#include "resource_ids.h"

namespace {

BOOL CALLBACK FindMarked(HWND window, LPARAM found) {
    if (GetWindowLongPtrA(window, GWLP_USERDATA) != static_cast<LONG_PTR>(INSTANCE_MARKER)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND AwaitMainWindow() {
    for (int i = 0; i < 1000; ++i) {
        HWND found = nullptr;
        EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&found));
        if (found) return found;
        Sleep(20);
    }
    return nullptr;
}

// As CF_UNICODETEXT, so that the picture is the same under any display language.
bool PutOnClipboard(const std::string& bytes) {
    const int units = MultiByteToWideChar(1251, 0, bytes.c_str(), -1, nullptr, 0);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, units * sizeof(wchar_t));
    if (!memory) return false;
    MultiByteToWideChar(1251, 0, bytes.c_str(), -1, static_cast<wchar_t*>(GlobalLock(memory)), units);
    GlobalUnlock(memory);
    const HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return put;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: show_letter FILE | show_letter --close\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--close") == 0) {
        const HWND window = AwaitMainWindow();
        if (!window) return 1;
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string letter((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        std::fprintf(stderr, "show_letter: cannot read %s\n", argv[1]);
        return 2;
    }
    PROCESS_INFORMATION process{};
    if (!program_process::Launch(process)) return 1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const HWND window = AwaitMainWindow();
    if (!window || !PutOnClipboard(letter)) return 1;
    SetForegroundWindow(window);
    program_process::Command(window, IDC_PASTE);
    program_process::Command(window, IDC_DECODE);
    RECT rect;
    GetWindowRect(window, &rect);
    std::printf("%ldx%ld+%ld+%ld\n", rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top);
    return 0;
}
