#include "cyrillic_font.h"

namespace {

bool ShowsCyrillic(HFONT font) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    FONTSIGNATURE signature{};
    GetTextCharsetInfo(dc, &signature, 0);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return (signature.fsCsb[0] & FS_CYRILLIC) != 0;
}

}  // namespace

HFONT CyrillicFontLike(HFONT font) {
    if (!font || ShowsCyrillic(font)) return nullptr;
    LOGFONTW like{};
    if (!GetObjectW(font, sizeof like, &like)) return nullptr;
    like.lfCharSet = RUSSIAN_CHARSET;
    return CreateFontIndirectW(&like);
}
