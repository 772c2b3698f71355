#include "main_commands.h"

#include <commdlg.h>

#include <cstring>

#include "codepage.h"
#include "decode_text.h"
#include "help_window.h"
#include "layout.h"
#include "main_window.h"
#include "resource_ids.h"
#include "scrambled_text.h"

namespace {

constexpr auto CANNOT_CAPTION = cyr::Cp1251("Не удается выполнить операцию");
constexpr auto NO_TEXT_MESSAGE = cyr::Cp1251(
    "Буфер обмена (клипборд) пуст. Необходимо сначала скопировать туда текст из другого приложения.");
constexpr auto TOO_LONG_MESSAGE = cyr::Cp1251(
    "Текст в буфере обмена слишком длинный. Программа принимает не более 32767 символов.");
static_assert(cyr::TEXT_CAPACITY == 32767, "the too-long message names the capacity");

// The caret after the last character that the edit box can hold.
constexpr LPARAM CARET_AT_END = 0x7FFF;

constexpr DWORD FONT_DIALOG_FLAGS = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_ANSIONLY |
                                    CF_LIMITSIZE | CF_FORCEFONTEXIST | CF_SELECTSCRIPT;
static_assert(FONT_DIALOG_FLAGS == 0x00412541);

void ShowText(HWND window, LPARAM caret) {
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    SetWindowTextA(edit, TextBuffer);
    PostMessageA(edit, EM_SETSEL, caret, caret);
}

}  // namespace

void OnPaste(HWND window) {
    if (!OpenClipboard(window)) return;
    bool tooLong = false;
    if (const HANDLE data = GetClipboardData(CF_TEXT); !data) {
        MessageBoxA(window, NO_TEXT_MESSAGE.c_str(), CANNOT_CAPTION.c_str(), MB_OK | MB_ICONEXCLAMATION);
    } else if (const char* text = static_cast<const char*>(GlobalLock(data))) {
        const cyr::ClipboardText measured = cyr::MeasureClipboardText(text, GlobalSize(data), cyr::TEXT_CAPACITY);
        tooLong = measured.fit == cyr::ClipboardFit::TooLong;
        if (!tooLong) {
            std::memcpy(TextBuffer, text, measured.length);
            TextBuffer[measured.length] = '\0';
            if (measured.fit == cyr::ClipboardFit::Fits) ShowText(window, CARET_AT_END);
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    // Shown after the clipboard is released, so other programs are not kept waiting.
    if (tooLong) MessageBoxA(window, TOO_LONG_MESSAGE.c_str(), CANNOT_CAPTION.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void OnDecode(HWND window) {
    GetWindowTextA(GetDlgItem(window, IDC_TEXT), TextBuffer, static_cast<int>(cyr::TEXT_BUFFER_SIZE));
    if (DecodeText(window, TextBuffer)) ShowText(window, 0);
}

void OnClear(HWND window) {
    TextBuffer[0] = '\0';
    ShowText(window, 0);
}

void OnFont(HWND window) {
    LOGFONTA chosen = EditLogFont;
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpLogFont = &chosen;
    dialog.Flags = FONT_DIALOG_FLAGS;
    dialog.nSizeMin = 8;
    dialog.nSizeMax = 24;
    if (!ChooseFontA(&dialog)) return;
    const HFONT font = CreateFontIndirectA(&chosen);
    if (!font) return;
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (EditFont) DeleteObject(EditFont);
    EditFont = font;
    EditLogFont = chosen;
    InvalidateRect(edit, nullptr, TRUE);
}

void OnHowToUse() {
    if (HelpWindow) {
        ShowWindow(HelpWindow, IsIconic(HelpWindow) ? SW_RESTORE : SW_SHOW);
        return;
    }
    HelpWindow = CreateDialogParamA(AppInstance, "HOW_TO_USE", nullptr, HelpDialogProc, 0);
}

void OnAbout(HWND window) {
    char caption[64];
    cyr::UnscrambleText(caption, cyr::TEXT_ABOUT_CAPTION);
    cyr::UnscrambleText(TextBuffer, cyr::TEXT_ABOUT_BODY);
    MessageBoxA(window, TextBuffer, caption, MB_OK | MB_ICONINFORMATION);
}
