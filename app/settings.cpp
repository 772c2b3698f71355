// The settings record in the registry: read while the main window is set up,
// written when it is destroyed. Failures are silent: an unreadable record gives
// the defaults, an unwritable one is lost.
//
// The record lives under HKEY_CURRENT_USER, where an ordinary user may write,
// and each step opens the key with only the access it needs.
#include "settings.h"

#include <cstring>

#include "dpi_scale.h"
#include "main_window.h"
#include "scrambled_text.h"
#include "settings_record.h"
#include "work_area.h"

namespace {

// Unscrambling walks the texts before the requested one without storing them,
// so each buffer only needs room for its own text.
char SettingsKeyPath[64];
char SettingsValueName[16];

// The record read at load, kept until the placement of the same initialisation.
cyr::SettingsBytes LoadedRecord;
bool LoadedRecordUsable;

static_assert(sizeof(LOGFONTA) == cyr::RECORD_FONT_SIZE);
static_assert(sizeof(WINDOWPLACEMENT) == 44);

LOGFONTA ToLogFont(const cyr::RecordFont& font) {
    LOGFONTA logFont;
    logFont.lfHeight = font.height;
    logFont.lfWidth = font.width;
    logFont.lfEscapement = font.escapement;
    logFont.lfOrientation = font.orientation;
    logFont.lfWeight = font.weight;
    logFont.lfItalic = font.italic;
    logFont.lfUnderline = font.underline;
    logFont.lfStrikeOut = font.strikeOut;
    logFont.lfCharSet = font.charSet;
    logFont.lfOutPrecision = font.outPrecision;
    logFont.lfClipPrecision = font.clipPrecision;
    logFont.lfQuality = font.quality;
    logFont.lfPitchAndFamily = font.pitchAndFamily;
    std::memcpy(logFont.lfFaceName, font.faceName, sizeof logFont.lfFaceName);
    return logFont;
}

cyr::RecordFont FromLogFont(const LOGFONTA& logFont) {
    cyr::RecordFont font;
    font.height = logFont.lfHeight;
    font.width = logFont.lfWidth;
    font.escapement = logFont.lfEscapement;
    font.orientation = logFont.lfOrientation;
    font.weight = logFont.lfWeight;
    font.italic = logFont.lfItalic;
    font.underline = logFont.lfUnderline;
    font.strikeOut = logFont.lfStrikeOut;
    font.charSet = logFont.lfCharSet;
    font.outPrecision = logFont.lfOutPrecision;
    font.clipPrecision = logFont.lfClipPrecision;
    font.quality = logFont.lfQuality;
    font.pitchAndFamily = logFont.lfPitchAndFamily;
    std::memcpy(font.faceName, logFont.lfFaceName, sizeof font.faceName);
    return font;
}

// Reads the value into `record`; true when it is usable.
bool QueryRecord(HKEY key, cyr::SettingsBytes& record) {
    DWORD type = cyr::UNREAD_VALUE_TYPE;
    DWORD size = cyr::SETTINGS_RECORD_SIZE;
    const LONG status = RegQueryValueExA(key, SettingsValueName, nullptr, &type, record, &size);
    return cyr::IsUsableSettingsValue(status, type, size);
}

cyr::ScreenRect DesktopRect() {
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

// A place saved on a monitor that is gone, or on a larger screen, is brought
// onto the work area of the monitor nearest to it.
cyr::WindowBox OnNearestWorkArea(const cyr::WindowBox& box) {
    const cyr::ScreenRect saved = cyr::RectOf(box);
    const RECT rect = {saved.left, saved.top, saved.right, saved.bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return box;
    const RECT& work = monitor.rcWork;
    return cyr::OntoWorkArea(box, {work.left, work.top, work.right, work.bottom});
}

}  // namespace

void LoadSettings() {
    cyr::UnscrambleText(SettingsKeyPath, cyr::TEXT_SETTINGS_KEY);
    cyr::UnscrambleText(SettingsValueName, cyr::TEXT_SETTINGS_VALUE);
    LoadedRecordUsable = false;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        LoadedRecordUsable = QueryRecord(key, LoadedRecord);
        RegCloseKey(key);
    }
    EditLogFont = ToLogFont(cyr::LoadedEditFont(LoadedRecordUsable, LoadedRecord));
}

void ApplySettingsPlacement(HWND mainWindow) {
    if (LoadedRecordUsable) {
        const cyr::MainPlacement placement = cyr::PlacementFromRecord(LoadedRecord);
        const cyr::ScreenRect place = cyr::RescaleRect(cyr::RectOf(placement.box), cyr::BASE_DPI, MainDpi);
        const cyr::WindowBox box = OnNearestWorkArea(cyr::BoxOf(place));
        MoveWindow(mainWindow, box.x, box.y, box.width, box.height, FALSE);
        if (placement.maximize) ShowWindow(mainWindow, SW_SHOWMAXIMIZED);
    } else {
        const cyr::WindowBox box = cyr::DefaultMainWindowBox(DesktopRect());
        MoveWindow(mainWindow, box.x, box.y, box.width, box.height, FALSE);
    }
    std::memset(LoadedRecord, 0, sizeof LoadedRecord);
    LoadedRecordUsable = false;
}

void SaveSettings(HWND mainWindow) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    cyr::SettingsBytes record;
    const bool usable = QueryRecord(key, record);

    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    cyr::SavedWindow window;
    const bool placed = GetWindowPlacement(mainWindow, &placement);
    if (placed) {
        const RECT& r = placement.rcNormalPosition;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        cyr::ScreenRect place{r.left, r.top, r.right, r.bottom};
        if (GetMonitorInfoW(MonitorFromWindow(mainWindow, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT &work = monitor.rcWork, &whole = monitor.rcMonitor;
            place = cyr::ScreenOfWorkspace(place, {work.left, work.top, work.right, work.bottom},
                                           {whole.left, whole.top, whole.right, whole.bottom});
        }
        window = {cyr::RescaleRect(place, MainDpi, cyr::BASE_DPI), placement.showCmd == SW_SHOWMAXIMIZED};
    }
    const cyr::RecordFont font = FromLogFont(EditLogFont);
    cyr::PrepareRecordForSave(record, usable, placed ? &window : nullptr, EditFont ? &font : nullptr);

    RegSetValueExA(key, SettingsValueName, 0, REG_BINARY, record, sizeof record);
    RegCloseKey(key);
}
