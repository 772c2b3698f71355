/*
 * Asks the system for pixel densities, falling back from the window's to the screen's to
 * cyr::BASE_DPI, and scales a font's size between two densities.
 */
#include "window_dpi.h"

#include "dpi_scale.h"

UINT WindowDpi(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    // Through a pointer without a signature, which any function's converts to.
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // The call gives 0 for an invalid window handle, which then falls through to the screen's DPI
    // as well.
    if (dpiForWindow)
        if (const UINT dpi = dpiForWindow(window)) return dpi;
    return ScreenDpi();
}

UINT ScreenDpi() {
    const HDC dc = GetDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : cyr::BASE_DPI;
}

LOGFONTW FontAtDpi(LOGFONTW font, UINT fromDpi, UINT toDpi) {
    font.lfHeight = cyr::RescaleForDpi(font.lfHeight, fromDpi, toDpi);
    font.lfWidth = cyr::RescaleForDpi(font.lfWidth, fromDpi, toDpi);
    return font;
}
