#include "main_window.h"

#include "cyrillic_font.h"
#include "edit_box.h"
#include "layout.h"
#include "main_commands.h"
#include "main_menu.h"
#include "resource_ids.h"
#include "settings.h"
#include "ui_text.h"
#include "wide_text.h"

HINSTANCE AppInstance;
char TextBuffer[cyr::TEXT_BUFFER_SIZE];
wchar_t WideTextBuffer[cyr::TEXT_BUFFER_SIZE];
LOGFONTA EditLogFont;
HFONT EditFont;
HWND HelpWindow;
bool MainInitDone;

namespace {

HICON MainIcon;
MainMenus Menus;
// The buttons' font where the dialog font has no Cyrillic letters, else null.
HFONT ButtonFont;

void OnInit(HWND window) {
    MainInitDone = false;
    HelpWindow = nullptr;
    MainIcon = LoadIconW(AppInstance, L"ICON_1");
    if (MainIcon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(MainIcon));
    SetText1251(window, cyr::ui::MAIN_CAPTION.c_str());
    SetText1251(GetDlgItem(window, IDC_PASTE), cyr::ui::PASTE.c_str());
    SetText1251(GetDlgItem(window, IDC_DECODE), cyr::ui::DECODE.c_str());
    SetText1251(GetDlgItem(window, IDC_CLOSE), cyr::ui::CLOSE.c_str());
    ButtonFont = CyrillicFontLike(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    if (ButtonFont)
        for (const int button : {IDC_PASTE, IDC_DECODE, IDC_CLOSE})
            SendDlgItemMessageW(window, button, WM_SETFONT, reinterpret_cast<WPARAM>(ButtonFont), FALSE);
    LoadSettings();
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    EditFont = nullptr;
    const LOGFONTW font = WideLogFont(EditLogFont);
    EditFont = CreateFontIndirectW(&font);
    if (EditFont) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(EditFont), FALSE);
    SetUpEditBox(edit);
    Menus = BuildMainMenus();
    SetMenu(window, Menus.bar);
    ApplySettingsPlacement(window);
    MainInitDone = true;
    SetFocus(edit);
}

// The Paste button's window size, from which layout and minimum are measured;
// false while the button does not exist yet.
bool MeasureButton(HWND window, int& width, int& height) {
    RECT rect;
    const HWND button = GetDlgItem(window, IDC_PASTE);
    if (!button || !GetWindowRect(button, &rect)) return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}

void OnSize(HWND window, LPARAM size) {
    int width, height;
    if (!MeasureButton(window, width, height)) return;
    const cyr::MainLayout layout = cyr::LayOutMainWindow(LOWORD(size), HIWORD(size), width, height);
    const int buttons[3] = {IDC_PASTE, IDC_DECODE, IDC_CLOSE};
    for (int i = 0; i < 3; ++i)
        MoveWindow(GetDlgItem(window, buttons[i]), layout.buttonX[i], layout.buttonY, width, height, TRUE);
    MoveWindow(GetDlgItem(window, IDC_TEXT), 0, 0, layout.editWidth, layout.editHeight, TRUE);
    InvalidateRect(window, nullptr, TRUE);
}

void OnGetMinMaxInfo(HWND window, MINMAXINFO* info) {
    int width, height;
    if (!MeasureButton(window, width, height)) return;
    const cyr::TrackSize size =
        cyr::MainMinTrackSize(width, height, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    info->ptMinTrackSize.x = size.width;
    info->ptMinTrackSize.y = size.height;
}

void OnCommand(HWND window, WORD command) {
    switch (command) {
    case IDC_PASTE:
    case IDM_PASTE: OnPaste(window); break;
    case IDC_DECODE:
    case IDM_DECODE: OnDecode(window); break;
    case IDM_CLEAR: OnClear(window); break;
    case IDC_CLOSE:
    case IDM_CLOSE: DestroyWindow(window); break;
    case IDM_FONT: OnFont(window); break;
    case IDM_HOWTO: OnHowToUse(); break;
    case IDM_ABOUT: OnAbout(window); break;
    default: break;
    }
}

void OnDestroy(HWND window) {
    // A closing window is no longer the running copy: a start from now on
    // runs a copy of its own rather than bring this one back.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (IsWindow(HelpWindow)) {
        DestroyWindow(HelpWindow);
        HelpWindow = nullptr;
    }
    if (MainInitDone) SaveSettings(window);
    DestroyMainMenus(Menus);
    if (EditFont) DeleteObject(EditFont);
    EditFont = nullptr;
    if (ButtonFont) DeleteObject(ButtonFont);
    ButtonFont = nullptr;
    DestroyIcon(MainIcon);
    MainIcon = nullptr;
    PostQuitMessage(0);
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(window); return FALSE;
    case WM_SIZE: OnSize(window, lParam); return FALSE;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam)); return FALSE;
    case WM_COMMAND: OnCommand(window, LOWORD(wParam)); return TRUE;
    case WM_CLOSE: DestroyWindow(window); return FALSE;
    case WM_DESTROY: OnDestroy(window); return FALSE;
    default: return FALSE;
    }
}
