/*
 * Checks whether a font's character set covers Cyrillic and, where that or the DPI falls short,
 * builds a new font from its LOGFONTW.
 */
#include "cyrillic_font.h"

#include "window_dpi.h"

namespace {

bool ShowsCyrillic(HFONT font) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    FONTSIGNATURE signature{};
    // Describes the face GDI really selected, which may be a substitute for the one named.
    GetTextCharsetInfo(dc, &signature, 0);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return (signature.fsCsb[0] & FS_CYRILLIC) != 0;
}

}  // namespace

HFONT CyrillicFontLike(HFONT font, UINT madeForDpi, UINT wantedDpi) {
    if (!font) return nullptr;
    const bool cyrillic = ShowsCyrillic(font);
    if (cyrillic && madeForDpi == wantedDpi) return nullptr;
    LOGFONTW like{};
    if (!GetObjectW(font, sizeof like, &like)) return nullptr;
    if (!cyrillic) like.lfCharSet = RUSSIAN_CHARSET;
    like = FontAtDpi(like, madeForDpi, wantedDpi);
    return CreateFontIndirectW(&like);
}
