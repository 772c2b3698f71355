#include "font_dialog.h"

#include <commdlg.h>
#include <dlgs.h>

#include "dpi_scale.h"
#include "window_dpi.h"

namespace {

// Screen fonts from 8 to 24 points, with effects, starting from the given
// font, which must exist; the script stays the one given, Cyrillic.
constexpr DWORD FONT_DIALOG_FLAGS = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_LIMITSIZE |
                                    CF_FORCEFONTEXIST | CF_SELECTSCRIPT | CF_ENABLEHOOK;

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasCyrillic(HDC dc, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = RUSSIAN_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// As if the user had picked the item, so the dialog fills its other boxes.
void Pick(HWND dialog, int comboId, LRESULT item) {
    const HWND combo = GetDlgItem(dialog, comboId);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void RemoveFontsWithoutCyrillic(HWND dialog) {
    const HWND faces = GetDlgItem(dialog, cmb1);
    const HDC dc = GetDC(dialog);
    for (LRESULT i = SendMessageW(faces, CB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
        wchar_t face[LF_FACESIZE] = {};
        if (SendMessageW(faces, CB_GETLBTEXTLEN, i, 0) >= LF_FACESIZE) continue;
        SendMessageW(faces, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(face));
        if (!HasCyrillic(dc, face)) SendMessageW(faces, CB_DELETESTRING, i, 0);
    }
    ReleaseDC(dialog, dc);
    if (SendMessageW(faces, CB_GETCURSEL, 0, 0) == CB_ERR && SendMessageW(faces, CB_GETCOUNT, 0, 0) > 0)
        Pick(dialog, cmb1, 0);
}

void SelectCyrillicScript(HWND dialog) {
    const HWND scripts = GetDlgItem(dialog, cmb5);
    for (LRESULT i = 0; i < SendMessageW(scripts, CB_GETCOUNT, 0, 0); ++i)
        if (SendMessageW(scripts, CB_GETITEMDATA, i, 0) == RUSSIAN_CHARSET) {
            if (SendMessageW(scripts, CB_GETCURSEL, 0, 0) != i) Pick(dialog, cmb5, i);
            return;
        }
}

UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        RemoveFontsWithoutCyrillic(dialog);
        SelectCyrillicScript(dialog);
    }
    return 0;
}

// The face that the system draws a font with: a face that is not installed
// ("Arial" on a system without it) is drawn with another, which is where the
// dialog should start.
void TakeDrawnFace(LOGFONTW& font) {
    const HFONT made = CreateFontIndirectW(&font);
    if (!made) return;
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, made);
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(dc, LF_FACESIZE, face) > 0) lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(made);
}

}  // namespace

bool ChooseCyrillicFont(HWND owner, LOGFONTW& font) {
    // The dialog turns the screen's pixels into points.
    LOGFONTW chosen = FontAtDpi(font, cyr::BASE_DPI, ScreenDpi());
    chosen.lfCharSet = RUSSIAN_CHARSET;
    TakeDrawnFace(chosen);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &chosen;
    dialog.Flags = FONT_DIALOG_FLAGS;
    dialog.nSizeMin = 8;
    dialog.nSizeMax = 24;
    dialog.lpfnHook = FontDialogHook;
    if (!ChooseFontW(&dialog)) return false;
    // Every font listed has a Cyrillic form; it is the one wanted even where
    // the dialog's own script box says otherwise.
    chosen.lfCharSet = RUSSIAN_CHARSET;
    // The point size chosen (in tenths), as a screen of 96 DPI shows it: the
    // height in pixels scaled back could be another size.
    chosen = FontAtDpi(chosen, ScreenDpi(), cyr::BASE_DPI);
    if (dialog.iPointSize > 0) chosen.lfHeight = -cyr::MulDivRounded(dialog.iPointSize, cyr::BASE_DPI, 720);
    font = chosen;
    return true;
}
