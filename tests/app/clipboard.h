// Puts data on the clipboard as another program would.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace clipboard {

// The clipboard needs an owner window; a hidden one serves every test.
inline HWND Owner() {
    static const HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    return owner;
}

inline bool Open() {
    if (!OpenClipboard(Owner())) return false;
    EmptyClipboard();
    return true;
}

// The bytes, zero-terminated, as CF_TEXT.
inline bool PutText(const std::string& bytes) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    char* target = static_cast<char*>(GlobalLock(memory));
    std::memcpy(target, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    if (!Open()) return false;
    const bool put = SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    return put;
}

// The text as CF_UNICODETEXT, as a program that speaks Unicode copies it;
// with a `locale`, also the CF_LOCALE that the keyboard layout of the moment
// gives (0x0409 for an English layout), from which the system makes CF_TEXT.
inline bool PutUnicode(const std::wstring& text, LCID locale = 0) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!Open()) return false;
    bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (locale) {
        const HGLOBAL id = GlobalAlloc(GMEM_MOVEABLE, sizeof locale);
        std::memcpy(GlobalLock(id), &locale, sizeof locale);
        GlobalUnlock(id);
        put = put && SetClipboardData(CF_LOCALE, id) != nullptr;
    }
    CloseClipboard();
    return put;
}

// A picture and nothing else.
inline bool PutPicture() {
    const HBITMAP picture = CreateBitmap(2, 2, 1, 1, nullptr);
    if (!Open()) return false;
    const bool put = SetClipboardData(CF_BITMAP, picture) != nullptr;
    CloseClipboard();
    return put;
}

inline bool PutNothing() {
    if (!Open()) return false;
    CloseClipboard();
    return true;
}

}  // namespace clipboard
