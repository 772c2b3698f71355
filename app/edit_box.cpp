#include "edit_box.h"

#include "decode.h"
#include "edit_keys.h"
#include "layout.h"
#include "main_commands.h"

namespace {

// One edit box per process.
WNDPROC SystemEditProc;

bool Held(int key) { return GetKeyState(key) < 0; }

LRESULT CallSystem(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(SystemEditProc, edit, message, wParam, lParam);
}

std::size_t TextLength(HWND edit) { return static_cast<std::size_t>(GetWindowTextLengthW(edit)); }

// Ctrl+V, Shift+Insert (see below) and the context menu's item all come as a
// paste message. A clipboard that cannot be opened or holds no text leaves the
// paste to the edit box, which then pastes nothing.
bool ClipboardTextFits(HWND edit) {
    if (!OpenClipboard(edit)) return true;
    bool fits = true;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const cyr::ClipboardText pasted =
                cyr::MeasureClipboardText(text, GlobalSize(data) / sizeof *text, cyr::TEXT_CAPACITY);
            DWORD start = 0, end = 0;
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            fits = cyr::PasteFits(pasted, TextLength(edit), end - start, cyr::TEXT_CAPACITY);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return fits;
}

bool IsEscape(const MSG* message) {
    return message && (message->message == WM_KEYDOWN || message->message == WM_CHAR) &&
           message->wParam == VK_ESCAPE;
}

LRESULT CALLBACK EditBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PASTE:
        if (ClipboardTextFits(edit)) break;
        TellClipboardTooLong(GetParent(edit));
        return 0;
    // The system's edit box closes its dialog when asked about Esc; asked
    // without the key, it only says what it wants, and Esc comes here.
    case WM_GETDLGCODE:
        if (!IsEscape(reinterpret_cast<const MSG*>(lParam))) break;
        return CallSystem(edit, message, wParam, 0) | DLGC_WANTMESSAGE;
    case WM_KEYDOWN:
        switch (cyr::EditKeyDown(static_cast<std::uint32_t>(wParam), Held(VK_CONTROL), Held(VK_MENU), Held(VK_SHIFT))) {
        case cyr::EditKey::Decode: OnDecode(GetParent(edit)); return 0;
        case cyr::EditKey::Paste: SendMessageW(edit, WM_PASTE, 0, 0); return 0;
        case cyr::EditKey::SelectAll: SendMessageW(edit, EM_SETSEL, 0, -1); return 0;
        case cyr::EditKey::Ignored: return 0;
        case cyr::EditKey::Typed: break;
        }
        break;
    case WM_CHAR:
        if (cyr::EditKeyCharacter(static_cast<std::uint32_t>(wParam), Held(VK_CONTROL), Held(VK_MENU)) ==
            cyr::EditKey::Ignored)
            return 0;
        break;
    default: break;
    }
    return CallSystem(edit, message, wParam, lParam);
}

}  // namespace

void SetUpEditBox(HWND edit) {
    SendMessageW(edit, EM_SETLIMITTEXT, cyr::TEXT_CAPACITY, 0);
    SystemEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditBoxProc)));
}
