#include "main_commands.h"

#include <cstring>

#include "decode_text.h"
#include "font_dialog.h"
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

constexpr UINT WARNING = MB_OK | MB_ICONEXCLAMATION;

void ShowText(HWND window, LPARAM caret) {
    const HWND edit = GetDlgItem(window, IDC_TEXT);
    SetWindowTextW(edit, WideTextBuffer);
    PostMessageW(edit, EM_SETSEL, caret, caret);
}

}  // namespace

// The clipboard's Unicode text, which the system makes from any text put
// there, whatever the code page or keyboard layout it was copied under. The
// warnings are shown after the clipboard is released, so other programs are
// not kept waiting.
void OnPaste(HWND window) {
    if (!OpenClipboard(window)) return;
    const char* warning = cyr::ui::CLIPBOARD_EMPTY.c_str();
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // Data that cannot be locked changes nothing and is not spoken of.
        warning = nullptr;
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const cyr::ClipboardText measured =
                cyr::MeasureClipboardText(text, GlobalSize(data) / sizeof *text, cyr::TEXT_CAPACITY);
            if (measured.fit == cyr::ClipboardFit::Empty) {
                warning = cyr::ui::CLIPBOARD_EMPTY.c_str();
            } else if (measured.fit == cyr::ClipboardFit::TooLong) {
                warning = cyr::ui::CLIPBOARD_TOO_LONG.c_str();
            } else {
                std::memcpy(WideTextBuffer, text, measured.length * sizeof *text);
                WideTextBuffer[measured.length] = L'\0';
                ShowText(window, CARET_AT_END);
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (warning) MessageBox1251(window, warning, cyr::ui::CANNOT_CAPTION.c_str(), WARNING);
}

void TellClipboardTooLong(HWND window) {
    MessageBox1251(window, cyr::ui::CLIPBOARD_TOO_LONG.c_str(), cyr::ui::CANNOT_CAPTION.c_str(), WARNING);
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

void OnFont(HWND window) {
    LOGFONTW chosen = WideLogFont(EditLogFont);
    if (ChooseCyrillicFont(window, chosen)) UseChosenFont(window, chosen);
}

// The settings record keeps the font as LOGFONTA; a face name without a
// Windows-1251 form could not be kept there.
void UseChosenFont(HWND window, const LOGFONTW& chosen) {
    LOGFONTA narrow;
    if (!NarrowLogFont(chosen, narrow)) {
        MessageBox1251(window, cyr::ui::FONT_NAME_NOT_KEPT.c_str(), cyr::ui::CANNOT_CAPTION.c_str(), WARNING);
        return;
    }
    if (!PutEditFont(window, chosen)) return;
    EditLogFont = narrow;
    InvalidateRect(GetDlgItem(window, IDC_TEXT), nullptr, TRUE);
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
