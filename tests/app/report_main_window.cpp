// Opens the real main window in this process, as the program does, and writes
// what it measures to FILE, one "name numbers..." line each: the DPI, the
// window and its client area, each button with its caption's extent in the
// button's font, and the fonts' heights. A test starts it under a screen DPI
// of its choosing, which a process takes when it starts.
//   report_main_window FILE
#include <windows.h>

#include <cstdio>
#include <string>

#include "main_window_session.h"
#include "window_dpi.h"

namespace {

LONG FontHeight(HFONT font) {
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    return description.lfHeight;
}

void Report(FILE* out, HWND window) {
    std::fprintf(out, "dpi %u\n", WindowDpi(window));
    const RECT place = main_window_session::WindowRect(window);
    std::fprintf(out, "window %ld %ld %ld %ld\n", place.left, place.top, place.right, place.bottom);
    RECT client;
    GetClientRect(window, &client);
    std::fprintf(out, "client %ld %ld\n", client.right, client.bottom);
    for (const int id : {IDC_PASTE, IDC_DECODE, IDC_CLOSE}) {
        const HWND button = GetDlgItem(window, id);
        RECT rect = main_window_session::WindowRect(button);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        RECT inside;
        GetClientRect(button, &inside);
        wchar_t caption[64] = {};
        const int length = GetWindowTextW(button, caption, 64);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
        const HDC dc = GetDC(button);
        const HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, caption, length, &extent);
        SelectObject(dc, previous);
        ReleaseDC(button, dc);
        std::fprintf(out, "button %d %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", id, rect.left, rect.top, rect.right,
                     rect.bottom, inside.right, inside.bottom, extent.cx, extent.cy, FontHeight(font));
    }
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    const RECT editRect = main_window_session::WindowRect(edit);
    std::fprintf(out, "edit %ld %ld %ld\n", editRect.bottom - editRect.top,
                 FontHeight(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0))), EditLogFont.lfHeight);
    std::fprintf(out, "dialogfont %ld\n", FontHeight(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_main_window FILE\n");
        return 2;
    }
    const HWND window = main_window_session::Open();
    if (!window) return 1;
    FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    Report(out, window);
    std::fclose(out);
    main_window_session::Close(window);
    return 0;
}
