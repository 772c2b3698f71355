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
