#include "wide_text.h"

#include <cstddef>
#include <cstring>

#include "decode.h"

namespace {

// Long enough for any text the program shows: the About text may fill the
// text buffer.
wchar_t ShownText[cyr::TEXT_BUFFER_SIZE];
wchar_t ShownCaption[256];

// Every field before the face name has the same type and place in both forms.
constexpr std::size_t LOG_FONT_HEAD = offsetof(LOGFONTA, lfFaceName);
static_assert(offsetof(LOGFONTW, lfFaceName) == LOG_FONT_HEAD);

}  // namespace

int WideFrom(UINT codePage, const char* text, wchar_t* out, int room) {
    const int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (needed <= 0 || needed > room) return -1;
    return MultiByteToWideChar(codePage, 0, text, -1, out, room) - 1;
}

bool Cp1251From(const wchar_t* text, char* out, int room) {
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(WINDOWS_1251, WC_NO_BEST_FIT_CHARS, text, -1, out, room, nullptr, &usedDefault);
    return written > 0 && !usedDefault;
}

int Utf8From(const wchar_t* text, char* out, int room) {
    const int written = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, room, nullptr, nullptr);
    return written > 0 ? written - 1 : -1;
}

void SetText1251(HWND window, const char* text) {
    if (WideFrom(WINDOWS_1251, text, ShownText, static_cast<int>(cyr::TEXT_BUFFER_SIZE)) >= 0)
        SetWindowTextW(window, ShownText);
}

int MessageBox1251(HWND owner, const char* text, const char* caption, UINT style) {
    WideFrom(WINDOWS_1251, text, ShownText, static_cast<int>(cyr::TEXT_BUFFER_SIZE));
    WideFrom(WINDOWS_1251, caption, ShownCaption, static_cast<int>(sizeof ShownCaption / sizeof *ShownCaption));
    return MessageBoxW(owner, ShownText, ShownCaption, style);
}

LOGFONTW WideLogFont(const LOGFONTA& font) {
    LOGFONTW wide{};
    std::memcpy(&wide, &font, LOG_FONT_HEAD);
    // A stored name may fill all its bytes; the system cuts it to 31 as well.
    char name[LF_FACESIZE] = {};
    std::memcpy(name, font.lfFaceName, LF_FACESIZE - 1);
    WideFrom(WINDOWS_1251, name, wide.lfFaceName, LF_FACESIZE);
    return wide;
}

bool NarrowLogFont(const LOGFONTW& font, LOGFONTA& narrow) {
    LOGFONTA result{};
    std::memcpy(&result, &font, LOG_FONT_HEAD);
    if (!Cp1251From(font.lfFaceName, result.lfFaceName, LF_FACESIZE)) return false;
    narrow = result;
    return true;
}
