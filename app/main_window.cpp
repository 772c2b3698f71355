#include "main_window.h"

#include "cyrillic_font.h"
#include "dpi_scale.h"
#include "edit_box.h"
#include "layout.h"
#include "main_commands.h"
#include "main_menu.h"
#include "resource_ids.h"
#include "settings.h"
#include "ui_text.h"
#include "wide_text.h"
#include "window_dpi.h"

HINSTANCE AppInstance;
char TextBuffer[cyr::TEXT_BUFFER_SIZE];
wchar_t WideTextBuffer[cyr::TEXT_BUFFER_SIZE];
LOGFONTA EditLogFont;
HFONT EditFont;
HWND HelpWindow;
bool MainInitDone;
UINT MainDpi;

namespace {

HICON MainIcon;
MainMenus Menus;
// The buttons' font where the dialog font will not do (it has no Cyrillic
// letters, or the window has moved to a screen of another DPI), else null.
HFONT ButtonFont;
// The DPI the dialog manager made the dialog font for.
UINT DialogFontDpi;

const int BUTTONS[3] = {IDC_PASTE, IDC_DECODE, IDC_CLOSE};

HFONT DialogFont(HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); }

// The dialog font, or its Cyrillic form, at MainDpi; the buttons keep the
// dialog font where it will do.
void PutButtonFont(HWND window) {
    const HFONT previous = ButtonFont;
    ButtonFont = CyrillicFontLike(DialogFont(window), DialogFontDpi, MainDpi);
    if (!ButtonFont && !previous) return;
    const HFONT font = ButtonFont ? ButtonFont : DialogFont(window);
    for (const int button : BUTTONS)
        SendDlgItemMessageW(window, button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (previous) DeleteObject(previous);
}

// The layout measures the Paste button, so it is given its size at MainDpi.
void SizePasteButton(HWND window, cyr::ButtonSize at96) {
    SetWindowPos(GetDlgItem(window, IDC_PASTE), nullptr, 0, 0, cyr::ScaleForDpi(at96.width, MainDpi),
                 cyr::ScaleForDpi(at96.height, MainDpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnInit(HWND window) {
    MainInitDone = false;
    HelpWindow = nullptr;
    MainDpi = WindowDpi(window);
    DialogFontDpi = MainDpi;
    MainIcon = LoadIconW(AppInstance, L"ICON_1");
    if (MainIcon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(MainIcon));
    SetText1251(window, cyr::ui::MAIN_CAPTION.c_str());
    SetText1251(GetDlgItem(window, IDC_PASTE), cyr::ui::PASTE.c_str());
    SetText1251(GetDlgItem(window, IDC_DECODE), cyr::ui::DECODE.c_str());
    SetText1251(GetDlgItem(window, IDC_CLOSE), cyr::ui::CLOSE.c_str());
    ButtonFont = nullptr;
    PutButtonFont(window);
    LoadSettings();
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    EditFont = nullptr;
    PutEditFont(window, WideLogFont(EditLogFont));
    SetUpEditBox(edit);
    Menus = BuildMainMenus();
    SetMenu(window, Menus.bar);
    ApplySettingsPlacement(window);
    MainInitDone = true;
    SetFocus(edit);
}

// The Paste button's window size at 96 DPI, from which layout and minimum
// are measured; false while the button does not exist yet.
bool MeasureButton(HWND window, cyr::ButtonSize& at96) {
    RECT rect;
    const HWND button = GetDlgItem(window, IDC_PASTE);
    if (!button || !GetWindowRect(button, &rect)) return false;
    at96 = {cyr::UnscaleForDpi(rect.right - rect.left, MainDpi), cyr::UnscaleForDpi(rect.bottom - rect.top, MainDpi)};
    return true;
}

void OnSize(HWND window, LPARAM size) {
    cyr::ButtonSize button;
    if (!MeasureButton(window, button)) return;
    const cyr::MainLayout layout = cyr::LayOutMainWindow(LOWORD(size), HIWORD(size), button, MainDpi);
    for (int i = 0; i < 3; ++i)
        MoveWindow(GetDlgItem(window, BUTTONS[i]), layout.buttonX[i], layout.buttonY, layout.button.width,
                   layout.button.height, TRUE);
    MoveWindow(GetDlgItem(window, IDC_TEXT), 0, 0, layout.editWidth, layout.editHeight, TRUE);
    InvalidateRect(window, nullptr, TRUE);
}

void OnGetMinMaxInfo(HWND window, MINMAXINFO* info) {
    cyr::ButtonSize button;
    if (!MeasureButton(window, button)) return;
    const cyr::TrackSize size =
        cyr::MainMinTrackSize(button, MainDpi, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    info->ptMinTrackSize.x = size.width;
    info->ptMinTrackSize.y = size.height;
}

// The window has moved to a screen of another DPI, or the screen's scale has
// changed: fonts and buttons are made for it, the window takes the place the
// system suggests, and the controls are laid out again.
void OnDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
    cyr::ButtonSize button;
    if (dpi == 0 || !MeasureButton(window, button)) return;
    MainDpi = dpi;
    PutButtonFont(window);
    PutEditFont(window, WideLogFont(EditLogFont));
    SizePasteButton(window, button);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(window, &client);
    OnSize(window, MAKELPARAM(client.right, client.bottom));
    InvalidateRect(GetDlgItem(window, IDC_TEXT), nullptr, TRUE);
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

bool PutEditFont(HWND mainWindow, const LOGFONTW& font) {
    const LOGFONTW scaled = FontAtDpi(font, cyr::BASE_DPI, MainDpi);
    const HFONT made = CreateFontIndirectW(&scaled);
    if (!made) return false;
    SendDlgItemMessageW(mainWindow, IDC_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    if (EditFont) DeleteObject(EditFont);
    EditFont = made;
    return true;
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(window); return FALSE;
    case WM_SIZE: OnSize(window, lParam); return FALSE;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam)); return FALSE;
    case WM_COMMAND: OnCommand(window, LOWORD(wParam)); return TRUE;
    case WM_DPICHANGED: OnDpiChanged(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return TRUE;
    case WM_CLOSE: DestroyWindow(window); return FALSE;
    case WM_DESTROY: OnDestroy(window); return FALSE;
    default: return FALSE;
    }
}
