// Opens the real main window in this process, as the program does, and writes
// what it measures to FILE, one "name numbers..." line each: the DPI, the
// window and its client area, each button with its caption's extent in the
// button's font, and the fonts' heights; then it chooses a font of POINTS in
// the font dialog and writes the size the dialog showed first and the edit
// box font's heights after. A test starts it under a screen DPI of its
// choosing, which a process takes when it starts.
//   report_main_window FILE POINTS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "main_window_session.h"
#include "modal_boxes.h"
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

constexpr int FONT_SIZE_BOX = 0x472;  // the font dialog's point size combo box

// The font dialog's size box as it first shows, then set to `points` as if
// the user had picked it, and OK.
void ChooseFontSize(FILE* out, HWND window, const std::string& points) {
    long shown = 0;
    modal_boxes::Catcher boxes({IDOK}, [&](HWND dialog) {
        const HWND sizes = GetDlgItem(dialog, FONT_SIZE_BOX);
        wchar_t text[16] = {};
        GetWindowTextW(sizes, text, 16);
        shown = std::wcstol(text, nullptr, 10);
        SendMessageA(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(points.c_str()));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FONT_SIZE_BOX, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
    });
    main_window_session::Command(window, IDM_FONT);
    std::fprintf(out, "font %ld %ld %ld\n", shown, EditLogFont.lfHeight,
                 FontHeight(reinterpret_cast<HFONT>(SendDlgItemMessageW(window, IDC_TEXT, WM_GETFONT, 0, 0))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: report_main_window FILE POINTS\n");
        return 2;
    }
    const HWND window = main_window_session::Open();
    if (!window) return 1;
    FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    Report(out, window);
    ChooseFontSize(out, window, argv[2]);
    std::fclose(out);
    main_window_session::Close(window);
    return 0;
}
