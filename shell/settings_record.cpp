/*
 * Turns the settings record into its 92 stored bytes and back, and supplies the window box and
 * font used when no usable record was read. The pack and unpack functions mirror each other field
 * by field, so a change to one side needs the same change on the other. Whole numbers pass through
 * PutInt32 and GetInt32, which fix the byte order whatever the machine. A save unpacks the bytes
 * read back, alters the fields and packs them into the same buffer.
 */
#include "settings_record.h"

#include <cstring>

namespace cyr {
namespace {

// The shifts work on the unsigned form, so a negative number keeps its two's complement bits: -13
// is 0xFFFFFFF3 and is stored as F3 FF FF FF.
void PutInt32(unsigned char* p, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t GetInt32(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

constexpr std::size_t FONT_BYTES_OFFSET = 20;  // the eight one-byte fields, then the face name

}  // namespace

void PackFont(const RecordFont& font, unsigned char* bytes) {
    const std::int32_t ints[] = {font.height, font.width, font.escapement, font.orientation, font.weight};
    // The five numbers fill bytes 0 to 19, the small fields 20 to 27 and the face name 28 to 59,
    // which makes the 60 bytes of RECORD_FONT_SIZE.
    for (std::size_t i = 0; i < 5; ++i) PutInt32(bytes + 4 * i, ints[i]);
    const std::uint8_t small[] = {font.italic,       font.underline,     font.strikeOut, font.charSet,
                                  font.outPrecision, font.clipPrecision, font.quality,   font.pitchAndFamily};
    std::memcpy(bytes + FONT_BYTES_OFFSET, small, sizeof small);
    std::memcpy(bytes + FONT_BYTES_OFFSET + sizeof small, font.faceName, FACE_NAME_SIZE);
}

RecordFont UnpackFont(const unsigned char* bytes) {
    RecordFont font;
    font.height = GetInt32(bytes);
    font.width = GetInt32(bytes + 4);
    font.escapement = GetInt32(bytes + 8);
    font.orientation = GetInt32(bytes + 12);
    font.weight = GetInt32(bytes + 16);
    const unsigned char* small = bytes + FONT_BYTES_OFFSET;
    font.italic = small[0];
    font.underline = small[1];
    font.strikeOut = small[2];
    font.charSet = small[3];
    font.outPrecision = small[4];
    font.clipPrecision = small[5];
    font.quality = small[6];
    font.pitchAndFamily = small[7];
    // Copied whole with no search for a NUL, so a save can carry a full 32-byte name over
    // unchanged; LoadedEditFont adds the terminator.
    std::memcpy(font.faceName, small + 8, FACE_NAME_SIZE);
    return font;
}

void PackSettingsRecord(const SettingsRecord& record, SettingsBytes& bytes) {
    const ScreenRect& r = record.normalRect;
    const std::int32_t rect[] = {r.left, r.top, r.right, r.bottom};
    for (std::size_t i = 0; i < 4; ++i) PutInt32(bytes + 4 * i, rect[i]);
    PackFont(record.editFont, bytes + RECORD_FONT_OFFSET);
    bytes[RECORD_MAXIMIZED_OFFSET] = record.maximized;
    std::memcpy(bytes + RECORD_RESERVED_OFFSET, record.reserved, RECORD_RESERVED_SIZE);
}

SettingsRecord UnpackSettingsRecord(const SettingsBytes& bytes) {
    SettingsRecord record;
    record.normalRect = {GetInt32(bytes), GetInt32(bytes + 4), GetInt32(bytes + 8), GetInt32(bytes + 12)};
    record.editFont = UnpackFont(bytes + RECORD_FONT_OFFSET);
    record.maximized = bytes[RECORD_MAXIMIZED_OFFSET];
    std::memcpy(record.reserved, bytes + RECORD_RESERVED_OFFSET, RECORD_RESERVED_SIZE);
    return record;
}

bool IsUsableSettingsValue(std::int32_t status, std::uint32_t type, std::uint32_t size) {
    return status == 0 && type == SETTINGS_VALUE_TYPE && size == SETTINGS_RECORD_SIZE;
}

RecordFont DefaultEditFont() {
    // The braces zero the fields not set below and the bytes after the name, so packing this font
    // copies no leftover memory.
    RecordFont font{};
    font.height = -13;
    font.weight = 400;           // FW_NORMAL
    font.charSet = 204;          // RUSSIAN_CHARSET
    font.outPrecision = 3;       // OUT_STROKE_PRECIS
    font.clipPrecision = 2;      // CLIP_STROKE_PRECIS
    font.quality = 1;            // DRAFT_QUALITY
    font.pitchAndFamily = 0x22;  // FF_SWISS | VARIABLE_PITCH
    std::memcpy(font.faceName, "Arial", sizeof "Arial");
    return font;
}

RecordFont LoadedEditFont(bool usable, const SettingsBytes& record) {
    if (!usable) return DefaultEditFont();
    RecordFont font = UnpackFont(record + RECORD_FONT_OFFSET);
    font.faceName[FACE_NAME_SIZE - 1] = '\0';
    return font;
}

MainPlacement PlacementFromRecord(const SettingsBytes& record) {
    const SettingsRecord r = UnpackSettingsRecord(record);
    return {BoxOf(r.normalRect), r.maximized == 1};
}

WindowBox DefaultMainWindowBox(const ScreenRect& desktop) {
    const std::int32_t w = Width(desktop);
    const std::int32_t h = Height(desktop);
    // Each shift rounds down by itself, so a width of 1023 gives 255 + 511 = 766, where three
    // quarters in one step would give 767.
    return {w >> 3, h >> 3, (w >> 2) + (w >> 1), (h >> 2) + (h >> 1)};
}

void PrepareRecordForSave(SettingsBytes& record, bool usable, const SavedWindow* window, const RecordFont* font) {
    // Must come before the unpacking, or bytes of a rejected value would return through the
    // reserved field.
    if (!usable) std::memset(record, 0, SETTINGS_RECORD_SIZE);
    SettingsRecord r = UnpackSettingsRecord(record);
    r.maximized = 0;
    if (window) {
        r.normalRect = window->normalRect;
        r.maximized = window->maximized ? 1 : 0;
    }
    if (font) r.editFont = *font;
    PackSettingsRecord(r, record);
}

}  // namespace cyr
