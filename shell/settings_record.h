// The settings record: one 92-byte registry value holding the main window's
// normal rectangle, the edit box font and whether the window was maximised.
// Little-endian, no header, no version.
//
// Sizes are kept in pixels of 96 DPI, as the program wrote them when it left
// the scaling to the system, so a record means the same on any screen: the
// rectangle in screen coordinates scaled by the window's DPI (600 x 400 is
// 900 x 600 on a screen of 150 %), the font's height as LOGFONT's at 96 DPI
// (-13, 10 points, is 20 pixels at 150 %).
#pragma once

#include <cstddef>
#include <cstdint>

#include "window_box.h"

namespace cyr {

inline constexpr std::size_t SETTINGS_RECORD_SIZE = 92;
inline constexpr std::size_t RECORD_FONT_OFFSET = 16;
inline constexpr std::size_t RECORD_FONT_SIZE = 60;  // the bytes of a LOGFONTA
inline constexpr std::size_t RECORD_MAXIMIZED_OFFSET = 76;
inline constexpr std::size_t RECORD_RESERVED_OFFSET = 77;
inline constexpr std::size_t RECORD_RESERVED_SIZE = 15;
inline constexpr std::size_t FACE_NAME_SIZE = 32;

inline constexpr std::uint32_t SETTINGS_VALUE_TYPE = 3;  // REG_BINARY
// The type preset before a query, so that a query which reports no type is
// not taken for a binary value.
inline constexpr std::uint32_t UNREAD_VALUE_TYPE = 255;

using SettingsBytes = unsigned char[SETTINGS_RECORD_SIZE];

// The fields of a LOGFONTA, in its order.
struct RecordFont {
    std::int32_t height, width, escapement, orientation, weight;
    std::uint8_t italic, underline, strikeOut, charSet;
    std::uint8_t outPrecision, clipPrecision, quality, pitchAndFamily;
    char faceName[FACE_NAME_SIZE];  // Windows-1251, NUL-terminated when written by us
};

struct SettingsRecord {
    ScreenRect normalRect;
    RecordFont editFont;
    std::uint8_t maximized;
    std::uint8_t reserved[RECORD_RESERVED_SIZE];
};

void PackFont(const RecordFont& font, unsigned char* bytes);  // RECORD_FONT_SIZE bytes
RecordFont UnpackFont(const unsigned char* bytes);
void PackSettingsRecord(const SettingsRecord& record, SettingsBytes& bytes);
SettingsRecord UnpackSettingsRecord(const SettingsBytes& bytes);

// A stored value is used when the query succeeded (status 0) and reported a
// binary value of exactly the record's size; its contents are not examined.
bool IsUsableSettingsValue(std::int32_t status, std::uint32_t type, std::uint32_t size);

// "Arial", 13 pixels, normal weight, Cyrillic character set.
RecordFont DefaultEditFont();

// The edit box font to use after a load: the record's font when the record is
// usable, else the default. A face name that fills all 32 bytes without a NUL
// loses its last byte to one, so that nothing reads past it.
RecordFont LoadedEditFont(bool usable, const SettingsBytes& record);

// Placement of the main window from a usable record: its normal rectangle,
// maximised only when the flag is exactly 1.
struct MainPlacement {
    WindowBox box;
    bool maximize;
};
MainPlacement PlacementFromRecord(const SettingsBytes& record);

// Without a usable record: the middle three quarters of the desktop in each
// direction, an eighth in from its size (its left and top do not enter).
WindowBox DefaultMainWindowBox(const ScreenRect& desktop);

// The main window's state at exit, when the system reported it.
struct SavedWindow {
    ScreenRect normalRect;
    bool maximized;
};

// Turns the value read back before a save into the record to store: zero
// when it was not usable, so only a usable value's reserved bytes (and, when
// `font` is null, its font) carry over; the flag is 0 unless `window` says
// maximised; the rectangle and font are replaced when given.
void PrepareRecordForSave(SettingsBytes& record, bool usable, const SavedWindow* window, const RecordFont* font);

}  // namespace cyr
