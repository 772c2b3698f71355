// The help window: a read-only edit box with the instructions, placed at the
// right of the desktop, its caret hidden and its background the window colour.
#include "help_window.h"

#include "cyrillic_font.h"
#include "dpi_scale.h"
#include "help_layout.h"
#include "help_text.h"
#include "main_window.h"
#include "resource_ids.h"
#include "ui_text.h"
#include "wide_text.h"

namespace {

HICON HelpIcon;
// The text's font where the stock font has no Cyrillic letters, else null.
HFONT HelpFont;

constexpr WPARAM HELP_TEXT_LIMIT = 0x4000;

cyr::ScreenRect DesktopRect() {
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

// Posted, so that it lands after the dialog manager's own selection.
void PostNoSelection(HWND edit) { PostMessageW(edit, EM_SETSEL, 0, 0); }

void OnInit(HWND window) {
    HelpIcon = LoadIconW(AppInstance, L"ICON_2");
    if (HelpIcon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(HelpIcon));
    SetText1251(window, cyr::ui::HELP_CAPTION.c_str());
    const HWND edit = GetDlgItem(window, IDC_HELP_TEXT);
    const auto stockFont = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    // The stock font is made for the screen; it keeps its size.
    HelpFont = CyrillicFontLike(stockFont, cyr::BASE_DPI, cyr::BASE_DPI);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(HelpFont ? HelpFont : stockFont), FALSE);
    SendMessageW(edit, EM_LIMITTEXT, HELP_TEXT_LIMIT, 0);
    // Shown through Windows-1251 as a whole, so that the practice sample, CP866
    // bytes, looks garbled just as a mail program would show it.
    SetText1251(edit, cyr::HelpText);
    PostNoSelection(edit);
    HideCaret(edit);
    const cyr::WindowBox box = cyr::HelpWindowBox(DesktopRect());
    MoveWindow(window, box.x, box.y, box.width, box.height, FALSE);
}

// A size message that came before the controls exist would find nothing to
// lay out, and posting to a null window would post to the thread.
void OnSize(HWND window, WPARAM kind, LPARAM size) {
    const HWND edit = GetDlgItem(window, IDC_HELP_TEXT);
    if (!edit) return;
    MoveWindow(edit, 0, 0, LOWORD(size), HIWORD(size), TRUE);
    InvalidateRect(window, nullptr, TRUE);
    if (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED) PostNoSelection(edit);
}

void OnGetMinMaxInfo(MINMAXINFO* info) {
    const cyr::TrackSize minimum = cyr::HelpMinTrackSize(DesktopRect());
    info->ptMinTrackSize.x = minimum.width;
    info->ptMinTrackSize.y = minimum.height;
}

// The edit box makes a new caret each time it gains the focus.
void OnCommand(HWND window, WPARAM command) {
    if (HIWORD(command) == EN_SETFOCUS && LOWORD(command) == IDC_HELP_TEXT) HideCaret(GetDlgItem(window, IDC_HELP_TEXT));
}

// A read-only edit box asks with WM_CTLCOLORSTATIC; without this the text
// would stand on the dialog colour. The system's brush is never freed.
INT_PTR OnControlColour(HWND window, HDC dc, HWND control) {
    if (control != GetDlgItem(window, IDC_HELP_TEXT)) return 0;
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
}

void OnDestroy(HWND window) {
    ShowCaret(GetDlgItem(window, IDC_HELP_TEXT));
    DestroyIcon(HelpIcon);
    HelpIcon = nullptr;
    if (HelpFont) DeleteObject(HelpFont);
    HelpFont = nullptr;
    if (window == HelpWindow) HelpWindow = nullptr;
}

}  // namespace

INT_PTR CALLBACK HelpDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(window); return TRUE;
    case WM_SIZE: OnSize(window, wParam, lParam); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_COMMAND: OnCommand(window, wParam); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return OnControlColour(window, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: OnDestroy(window); return 0;
    default: return 0;
    }
}
