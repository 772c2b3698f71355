// Until the registry record is read and written, the default font and the
// default placement.
#include "settings.h"

#include <cstring>

#include "main_window.h"

void LoadSettings() {
    std::memset(&EditLogFont, 0, sizeof EditLogFont);
    EditLogFont.lfHeight = -13;
    EditLogFont.lfWeight = FW_NORMAL;
    EditLogFont.lfCharSet = RUSSIAN_CHARSET;
    EditLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
    EditLogFont.lfClipPrecision = CLIP_STROKE_PRECIS;
    EditLogFont.lfQuality = DRAFT_QUALITY;
    EditLogFont.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
    std::strcpy(EditLogFont.lfFaceName, "Arial");
}

void ApplySettingsPlacement(HWND mainWindow) {
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int width = desktop.right - desktop.left;
    const int height = desktop.bottom - desktop.top;
    MoveWindow(mainWindow, width >> 3, height >> 3, (width >> 2) + (width >> 1), (height >> 2) + (height >> 1), FALSE);
}

void SaveSettings(HWND) {}
