/*
 * Pins the byte layout of the 92-byte settings value and the rules for reading and saving it. On
 * loading, a value is first judged usable by status, type and size, then gives the edit font and
 * window placement. On saving, new parts are laid over the stored bytes, or over zeros if those
 * were unusable. Most tests pack a record, run one of these steps and look at the resulting bytes,
 * so packing and unpacking carry nearly all of them.
 */
#include "settings_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Every byte different, so that a field read from the wrong offset shows.
void FillDistinct(cyr::SettingsBytes& bytes) {
    // The values run from 0x80 to 0xDB, so none repeats and none is zero.
    for (std::size_t i = 0; i < cyr::SETTINGS_RECORD_SIZE; ++i) bytes[i] = static_cast<unsigned char>(0x80 + i);
}

// The bytes promote to int, where a top byte of 0x80 or more shifted by 24 would not fit; hence
// the cast on the last one alone.
std::uint32_t LittleEndianAt(const cyr::SettingsBytes& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The one-byte fields all differ, even the flags italic, underline and strikeOut as 1, 2 and 3, so
// two swapped neighbours show up.
cyr::RecordFont SampleFont() {
    cyr::RecordFont font{};
    font.height = -21;
    font.width = 7;
    font.escapement = 900;
    font.orientation = -900;
    font.weight = 700;
    font.italic = 1;
    font.underline = 2;
    font.strikeOut = 3;
    font.charSet = 204;
    font.outPrecision = 4;
    font.clipPrecision = 5;
    font.quality = 6;
    font.pitchAndFamily = 0x31;
    std::memcpy(font.faceName, "Courier New", sizeof "Courier New");
    return font;
}

// The rectangle takes bytes 0 to 15, the font 16 to 75, the flag 76 and the reserved bytes 77 to
// 91. A change to any of these offsets would misread values already stored.
TEST(SettingsRecord, FieldsSitAtTheirOffsetsLittleEndian) {
    cyr::SettingsRecord record{};
    record.normalRect = {-5, 0x01020304, 1000, 700};
    record.editFont = SampleFont();
    record.maximized = 1;
    for (std::size_t i = 0; i < cyr::RECORD_RESERVED_SIZE; ++i) record.reserved[i] = static_cast<std::uint8_t>(0xE0 + i);
    cyr::SettingsBytes bytes;
    // Starting from non-zero bytes shows a byte that packing fails to write.
    FillDistinct(bytes);
    cyr::PackSettingsRecord(record, bytes);

    // -5 in two's complement.
    EXPECT_EQ(LittleEndianAt(bytes, 0), 0xFFFFFFFBu);
    // The low byte of 0x01020304 comes first, the high byte last.
    EXPECT_EQ(bytes[4], 0x04);
    EXPECT_EQ(bytes[7], 0x01);
    EXPECT_EQ(LittleEndianAt(bytes, 8), 1000u);
    EXPECT_EQ(LittleEndianAt(bytes, 12), 700u);
    EXPECT_EQ(LittleEndianAt(bytes, 16), static_cast<std::uint32_t>(-21));  // lfHeight
    EXPECT_EQ(LittleEndianAt(bytes, 20), 7u);                               // lfWidth
    EXPECT_EQ(LittleEndianAt(bytes, 24), 900u);                             // lfEscapement
    EXPECT_EQ(LittleEndianAt(bytes, 28), static_cast<std::uint32_t>(-900)); // lfOrientation
    EXPECT_EQ(LittleEndianAt(bytes, 32), 700u);                             // lfWeight
    const unsigned char smallFields[] = {1, 2, 3, 204, 4, 5, 6, 0x31};       // lfItalic .. lfPitchAndFamily
    for (std::size_t i = 0; i < sizeof smallFields; ++i) EXPECT_EQ(bytes[36 + i], smallFields[i]) << i;
    EXPECT_EQ(std::memcmp(bytes + 44, "Courier New", sizeof "Courier New"), 0);
    // The name with its NUL fills 12 bytes, 44 to 55; the rest of the 32-byte field must be zero
    // too.
    for (std::size_t i = 44 + sizeof "Courier New"; i < 76; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[76], 1);
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(bytes[77 + i], 0xE0 + i) << i;
}

// Unpacking must not tidy what it reads: here the face name has no NUL and the flag is 0xCC, and
// both must come back as they were.
TEST(SettingsRecord, AnyBytesSurviveUnpackAndPack) {
    cyr::SettingsBytes original;
    FillDistinct(original);
    cyr::SettingsBytes repacked{};
    cyr::PackSettingsRecord(cyr::UnpackSettingsRecord(original), repacked);
    EXPECT_EQ(std::memcmp(original, repacked, cyr::SETTINGS_RECORD_SIZE), 0);
}

struct UsabilityCase {
    std::int32_t status;
    std::uint32_t type, size;
    bool usable;
};

// Type 3 is REG_BINARY. A status of 0 alone is not enough, because a query can succeed on a value
// of another type or size.
TEST(SettingsRecord, UsableOnlyAsASuccessfulBinaryOfExactly92Bytes) {
    const UsabilityCase cases[] = {
        {0, 3, 92, true},
        {0, 3, 91, false},
        {0, 3, 93, false},
        {0, 3, 0, false},
        {234, 3, 4096, false},  // ERROR_MORE_DATA: a longer value
        {0, 1, 92, false},      // REG_SZ
        {0, 4, 92, false},      // REG_DWORD
        {0, cyr::UNREAD_VALUE_TYPE, 92, false},
        {2, 3, 92, false},  // ERROR_FILE_NOT_FOUND
    };
    for (const UsabilityCase& c : cases)
        EXPECT_EQ(cyr::IsUsableSettingsValue(c.status, c.type, c.size), c.usable) << c.status << " " << c.type << " " << c.size;
}

// The 60 expected bytes are the whole font, from offset 16 to 75; those not listed are zero. -13
// is stored as F3 FF FF FF and 400 as 90 01 00 00.
TEST(SettingsRecord, DefaultFontIsArialThirteenPixelsCyrillic) {
    cyr::SettingsBytes bytes{};
    cyr::SettingsRecord record{};
    record.editFont = cyr::DefaultEditFont();
    cyr::PackSettingsRecord(record, bytes);
    // lfHeight -13, lfWeight 400, charset 204, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
    // DRAFT_QUALITY, FF_SWISS | VARIABLE_PITCH; everything else zero.
    const unsigned char expected[60] = {0xF3, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90, 0x01, 0, 0,
                                        0, 0, 0, 204, 3, 2, 1, 0x22, 'A', 'r', 'i', 'a', 'l'};
    EXPECT_EQ(std::memcmp(bytes + 16, expected, sizeof expected), 0);
}

// Both calls get the same bytes, so the second shows that a good font in them is ignored once the
// value is marked unusable.
TEST(SettingsRecord, LoadTakesTheStoredFontOnlyFromAUsableRecord) {
    cyr::SettingsBytes bytes{};
    cyr::PackFont(SampleFont(), bytes + cyr::RECORD_FONT_OFFSET);

    const cyr::RecordFont stored = cyr::LoadedEditFont(true, bytes);
    EXPECT_EQ(stored.height, -21);
    EXPECT_EQ(stored.pitchAndFamily, 0x31);
    EXPECT_STREQ(stored.faceName, "Courier New");

    const cyr::RecordFont fallback = cyr::LoadedEditFont(false, bytes);
    EXPECT_EQ(fallback.height, -13);
    EXPECT_STREQ(fallback.faceName, "Arial");
}

// All 32 bytes are 'x'. Loading gives up the last one for the NUL, so faceName can be read as a C
// string; plain unpacking keeps all 32.
TEST(SettingsRecord, FaceNameWithoutNulIsCutToThirtyOneBytes) {
    cyr::SettingsBytes bytes;
    FillDistinct(bytes);
    std::memset(bytes + 44, 'x', cyr::FACE_NAME_SIZE);
    const cyr::RecordFont font = cyr::LoadedEditFont(true, bytes);
    EXPECT_EQ(std::strlen(font.faceName), cyr::FACE_NAME_SIZE - 1);
    EXPECT_EQ(font.faceName[30], 'x');
}

// Width and height are right - left and bottom - top, with no check against the screen or for
// sign. MAX - MIN is 2^32 - 1, which wraps to -1 in 32 bits. Only a flag of exactly 1 maximizes; 2
// and 255 do not.
TEST(SettingsRecord, PlacementTakesTheRectangleAsStored) {
    struct Case {
        cyr::ScreenRect rect;
        std::uint8_t maximized;
        cyr::WindowBox box;
        bool maximize;
    };
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {{100, 50, 700, 450}, 0, {100, 50, 600, 400}, false},
        {{100, 50, 700, 450}, 1, {100, 50, 600, 400}, true},
        {{100, 50, 700, 450}, 2, {100, 50, 600, 400}, false},
        {{100, 50, 700, 450}, 255, {100, 50, 600, 400}, false},
        {{-5000, 9000, -4000, 9500}, 0, {-5000, 9000, 1000, 500}, false},  // off the screen
        {{30, 40, 30, 40}, 0, {30, 40, 0, 0}, false},                      // zero size
        {{300, 300, 100, 200}, 0, {300, 300, -200, -100}, false},          // inverted
        {{MIN, MIN, MAX, MAX}, 1, {MIN, MIN, -1, -1}, true},               // the width wraps
    };
    for (const Case& c : cases) {
        cyr::SettingsRecord record{};
        record.normalRect = c.rect;
        record.maximized = c.maximized;
        cyr::SettingsBytes bytes;
        cyr::PackSettingsRecord(record, bytes);
        const cyr::MainPlacement placement = cyr::PlacementFromRecord(bytes);
        EXPECT_EQ(placement.box.x, c.box.x);
        EXPECT_EQ(placement.box.y, c.box.y);
        EXPECT_EQ(placement.box.width, c.box.width);
        EXPECT_EQ(placement.box.height, c.box.height);
        EXPECT_EQ(placement.maximize, c.maximize) << int{c.maximized};
    }
}

// An eighth of the desktop is the offset, a quarter plus a half the size. For 1023 that is 255 +
// 511 = 766, where three quarters taken at once would give 767. A desktop from -800 to 0 is 800
// wide, and x is still 100, not -700.
TEST(SettingsRecord, DefaultPlacementIsTheMiddleThreeQuarters) {
    struct Case {
        cyr::ScreenRect desktop;
        cyr::WindowBox box;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, {128, 96, 768, 576}},
        {{0, 0, 800, 600}, {100, 75, 600, 450}},
        {{-800, -600, 0, 0}, {100, 75, 600, 450}},    // the desktop's left and top do not enter
        {{0, 0, 1023, 767}, {127, 95, 255 + 511, 191 + 383}},  // each term rounded down on its own
    };
    for (const Case& c : cases) {
        const cyr::WindowBox box = cyr::DefaultMainWindowBox(c.desktop);
        EXPECT_EQ(box.x, c.box.x) << c.desktop.right;
        EXPECT_EQ(box.y, c.box.y) << c.desktop.right;
        EXPECT_EQ(box.width, c.box.width) << c.desktop.right;
        EXPECT_EQ(box.height, c.box.height) << c.desktop.right;
    }
}

// Builds a stored value with traits that saving could lose: a face name of 32 bytes without a NUL,
// and non-zero reserved bytes. It fills the caller's array and returns the same one.
cyr::SettingsBytes& StoredValue(cyr::SettingsBytes& bytes, std::uint8_t maximized) {
    cyr::SettingsRecord record{};
    record.normalRect = {1, 2, 3, 4};
    record.editFont = SampleFont();
    std::memset(record.editFont.faceName, 'y', cyr::FACE_NAME_SIZE);
    record.maximized = maximized;
    for (std::size_t i = 0; i < cyr::RECORD_RESERVED_SIZE; ++i) record.reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
    cyr::PackSettingsRecord(record, bytes);
    return bytes;
}

// The distinct bytes stand for leftovers in the buffer; none of them may reach the saved value,
// the reserved bytes included.
TEST(SettingsRecord, SaveOverAnUnusableValueStartsFromZero) {
    cyr::SettingsBytes bytes;
    FillDistinct(bytes);
    const cyr::SavedWindow window{{10, 20, 410, 320}, false};
    const cyr::RecordFont font = cyr::DefaultEditFont();
    cyr::PrepareRecordForSave(bytes, false, &window, &font);
    const cyr::SettingsRecord saved = cyr::UnpackSettingsRecord(bytes);
    EXPECT_EQ(saved.normalRect.left, 10);
    EXPECT_EQ(saved.normalRect.bottom, 320);
    EXPECT_STREQ(saved.editFont.faceName, "Arial");
    EXPECT_EQ(saved.maximized, 0);
    for (std::uint8_t b : saved.reserved) EXPECT_EQ(b, 0);

    // Nothing known of the window or the font: all zero.
    FillDistinct(bytes);
    // A null window or font means that part is unknown. With no usable value to keep it from, it
    // stays zero.
    cyr::PrepareRecordForSave(bytes, false, nullptr, nullptr);
    for (unsigned char b : bytes) EXPECT_EQ(b, 0);
}

TEST(SettingsRecord, SaveOverAUsableValueKeepsReservedBytesAndUnknownParts) {
    cyr::SettingsBytes stored;
    StoredValue(stored, 1);

    cyr::SettingsBytes bytes;
    std::memcpy(bytes, stored, sizeof bytes);
    cyr::PrepareRecordForSave(bytes, true, nullptr, nullptr);
    // Without a placement the flag drops to 0; the rest is written back as read,
    // the face name without its NUL included.
    EXPECT_EQ(bytes[cyr::RECORD_MAXIMIZED_OFFSET], 0);
    // With the one byte that may change put back, a single comparison covers the other 91.
    bytes[cyr::RECORD_MAXIMIZED_OFFSET] = stored[cyr::RECORD_MAXIMIZED_OFFSET];
    EXPECT_EQ(std::memcmp(bytes, stored, sizeof bytes), 0);

    // Starts again from the stored bytes, since the first save changed the flag.
    std::memcpy(bytes, stored, sizeof bytes);
    const cyr::SavedWindow window{{-10, -20, 500, 400}, true};
    const cyr::RecordFont font = cyr::DefaultEditFont();
    cyr::PrepareRecordForSave(bytes, true, &window, &font);
    const cyr::SettingsRecord saved = cyr::UnpackSettingsRecord(bytes);
    EXPECT_EQ(saved.normalRect.left, -10);
    EXPECT_EQ(saved.normalRect.right, 500);
    EXPECT_EQ(saved.maximized, 1);
    EXPECT_STREQ(saved.editFont.faceName, "Arial");
    // Even with both window and font replaced, the reserved bytes must pass through untouched.
    EXPECT_EQ(std::memcmp(bytes + cyr::RECORD_RESERVED_OFFSET, stored + cyr::RECORD_RESERVED_OFFSET, cyr::RECORD_RESERVED_SIZE), 0);
}

// The flag comes from the window being saved, not from the stored byte, so a 2 does not survive a
// save. The null font leaves the stored one in place.
TEST(SettingsRecord, StoredFlagOfTwoIsWrittenBackAsZeroOrOne) {
    for (const bool maximized : {false, true}) {
        cyr::SettingsBytes bytes;
        StoredValue(bytes, 2);
        const cyr::SavedWindow window{{0, 0, 100, 100}, maximized};
        cyr::PrepareRecordForSave(bytes, true, &window, nullptr);
        EXPECT_EQ(bytes[cyr::RECORD_MAXIMIZED_OFFSET], maximized ? 1 : 0);
    }
}

}  // namespace
