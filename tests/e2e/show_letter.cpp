// Sets the program up for a picture: starts the CyrDecoder.exe beside this
// driver, pastes the bytes of FILE through the clipboard, decodes them, and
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

bool PutOnClipboard(const std::string& bytes) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    if (!memory) return false;
    std::memcpy(GlobalLock(memory), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    const HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    const bool put = SetClipboardData(CF_TEXT, memory) != nullptr;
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
