#include "main_commands.h"

#include <commdlg.h>

#include <cstring>

#include "decode_text.h"
#include "help_window.h"
#include "layout.h"
#include "main_window.h"
#include "resource_ids.h"
#include "scrambled_text.h"
#include "ui_text.h"
#include "wide_text.h"

namespace {

static_assert(cyr::TEXT_CAPACITY == 32767, "the too-long message names the capacity");

// The caret after the last character that the edit box can hold.
constexpr LPARAM CARET_AT_END = 0x7FFF;

constexpr DWORD FONT_DIALOG_FLAGS = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_ANSIONLY |
                                    CF_LIMITSIZE | CF_FORCEFONTEXIST | CF_SELECTSCRIPT;
static_assert(FONT_DIALOG_FLAGS == 0x00412541);

constexpr UINT WARNING = MB_OK | MB_ICONEXCLAMATION;

void ShowText(HWND window, LPARAM caret) {
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    SetWindowTextW(edit, WideTextBuffer);
    PostMessageW(edit, EM_SETSEL, caret, caret);
}

}  // namespace

// The clipboard's Unicode text, which the system makes from any text put
// there, whatever the code page or keyboard layout it was copied under.
void OnPaste(HWND window) {
    if (!OpenClipboard(window)) return;
    bool tooLong = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); !data) {
        MessageBox1251(window, cyr::ui::CLIPBOARD_EMPTY.c_str(), cyr::ui::CANNOT_CAPTION.c_str(), WARNING);
    } else if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
        const cyr::ClipboardText measured =
            cyr::MeasureClipboardText(text, GlobalSize(data) / sizeof *text, cyr::TEXT_CAPACITY);
        tooLong = measured.fit == cyr::ClipboardFit::TooLong;
        if (!tooLong) {
            std::memcpy(WideTextBuffer, text, measured.length * sizeof *text);
            WideTextBuffer[measured.length] = L'\0';
            if (measured.fit == cyr::ClipboardFit::Fits) ShowText(window, CARET_AT_END);
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    // Shown after the clipboard is released, so other programs are not kept waiting.
    if (tooLong) MessageBox1251(window, cyr::ui::CLIPBOARD_TOO_LONG.c_str(), cyr::ui::CANNOT_CAPTION.c_str(), WARNING);
}

void OnDecode(HWND window) {
    GetWindowTextW(GetDlgItem(window, IDC_TEXT), WideTextBuffer, static_cast<int>(cyr::TEXT_BUFFER_SIZE));
    if (DecodeText(window, WideTextBuffer)) ShowText(window, 0);
}

void OnClear(HWND window) {
    TextBuffer[0] = '\0';
    WideTextBuffer[0] = L'\0';
    ShowText(window, 0);
}

// The settings record keeps the font as LOGFONTA; a face name without a
// Windows-1251 form could not be kept there, and is taken as a font that
// cannot be made.
void OnFont(HWND window) {
    LOGFONTW chosen = WideLogFont(EditLogFont);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpLogFont = &chosen;
    dialog.Flags = FONT_DIALOG_FLAGS;
    dialog.nSizeMin = 8;
    dialog.nSizeMax = 24;
    if (!ChooseFontW(&dialog)) return;
    LOGFONTA narrow;
    if (!NarrowLogFont(chosen, narrow)) return;
    const HFONT font = CreateFontIndirectW(&chosen);
    if (!font) return;
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (EditFont) DeleteObject(EditFont);
    EditFont = font;
    EditLogFont = narrow;
    InvalidateRect(edit, nullptr, TRUE);
}

void OnHowToUse() {
    if (HelpWindow) {
        ShowWindow(HelpWindow, IsIconic(HelpWindow) ? SW_RESTORE : SW_SHOW);
        return;
    }
    HelpWindow = CreateDialogParamW(AppInstance, L"HOW_TO_USE", nullptr, HelpDialogProc, 0);
}

void OnAbout(HWND window) {
    char caption[64];
    cyr::UnscrambleText(caption, cyr::TEXT_ABOUT_CAPTION);
    cyr::UnscrambleText(TextBuffer, cyr::TEXT_ABOUT_BODY);
    MessageBox1251(window, TextBuffer, caption, MB_OK | MB_ICONINFORMATION);
}
