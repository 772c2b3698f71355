// The settings record as the real main window reads and writes it, through
// the registry of the Wine prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "main_window.h"
#include "main_window_session.h"
#include "settings_record.h"
#include "settings_registry.h"

namespace {

namespace session = main_window_session;
namespace registry = settings_registry;

// The default place on the 1024 x 768 desktop of the test session.
constexpr RECT DEFAULT_MAIN = {128, 96, 128 + 768, 96 + 576};

void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// Differs from the default font in face, height and weight, so a test can tell a font taken from
// the record from the one the program falls back on. Fields not set here keep their defaults.
cyr::RecordFont CourierFont() {
    cyr::RecordFont font = cyr::DefaultEditFont();
    font.height = -19;
    font.weight = 700;
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::strcpy(font.faceName, "Courier New");
    return font;
}

// Packs a record whose reserved bytes count up from 1, so that after a save the carried bytes can
// be told from zeros and from bytes that have moved.
std::vector<unsigned char> RecordBytes(const RECT& rect, std::uint8_t maximized, const cyr::RecordFont& font) {
    cyr::SettingsRecord record{};
    record.normalRect = {rect.left, rect.top, rect.right, rect.bottom};
    record.editFont = font;
    record.maximized = maximized;
    for (std::size_t i = 0; i < cyr::RECORD_RESERVED_SIZE; ++i) record.reserved[i] = static_cast<std::uint8_t>(i + 1);
    cyr::SettingsBytes bytes;
    cyr::PackSettingsRecord(record, bytes);
    return {bytes, bytes + sizeof bytes};
}

// The stored value, which must be a whole record.
cyr::SettingsRecord StoredRecord() {
    const registry::StoredValue value = registry::Read();
    cyr::SettingsBytes bytes{};
    EXPECT_TRUE(value.exists);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(value.bytes.size(), cyr::SETTINGS_RECORD_SIZE);
    // With any other size, bytes stays zero and a zero record is returned; the size check above
    // has failed the test by then, and the copy never reads past the value.
    if (value.bytes.size() == cyr::SETTINGS_RECORD_SIZE) std::memcpy(bytes, value.bytes.data(), sizeof bytes);
    return cyr::UnpackSettingsRecord(bytes);
}

void ExpectStoredRect(const cyr::SettingsRecord& record, const RECT& expected) {
    ExpectRect({record.normalRect.left, record.normalRect.top, record.normalRect.right, record.normalRect.bottom},
               expected);
}

void ExpectDefaultFont(HWND mainWindow) {
    const LOGFONTA font = session::EditBoxFont(mainWindow);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET);
}

// When carried, expects the pattern RecordBytes wrote: byte 0 holds 1, byte 1 holds 2 and so on.
// Otherwise every byte must be zero, as in a record made anew.
void ExpectReservedBytes(const cyr::SettingsRecord& record, bool carried) {
    for (std::size_t i = 0; i < cyr::RECORD_RESERVED_SIZE; ++i)
        EXPECT_EQ(record.reserved[i], carried ? i + 1 : 0) << "reserved byte " << i;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // DEFAULT_MAIN holds only on this desktop: a 768 x 576 window in its middle leaves 128 at
        // each side and 96 above and below. On another size the asserts end SetUp and GoogleTest
        // skips the test body, but still runs TearDown.
        const RECT desktop = session::Desktop();
        ASSERT_EQ(desktop.right - desktop.left, 1024);
        ASSERT_EQ(desktop.bottom - desktop.top, 768);
        registry::DeleteKey();
    }
    void TearDown() override { registry::DeleteKey(); }
};

TEST_F(Settings, FirstRunUsesTheDefaultsAndStoresANewRecordAtExit) {
    const HWND window = session::Open();
    ASSERT_TRUE(window);
    ExpectDefaultFont(window);
    ExpectRect(session::WindowRect(window), DEFAULT_MAIN);
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_FALSE(registry::Read().exists) << "the load must not create anything";

    // The record is written as the window closes, so it can only be read after this.
    session::Close(window);
    const cyr::SettingsRecord stored = StoredRecord();
    ExpectStoredRect(stored, DEFAULT_MAIN);
    EXPECT_EQ(stored.maximized, 0);
    EXPECT_STREQ(stored.editFont.faceName, "Arial");
    EXPECT_EQ(stored.editFont.height, -13);
    EXPECT_EQ(stored.editFont.charSet, 204);
    ExpectReservedBytes(stored, false);
}

struct UnusableValue {
    const char* what;
    DWORD type;
    std::size_t size;
};

// Each value starts as a good record with its own place, maximised flag and font, so a program
// that took any of it would fail the checks for the defaults. No key is deleted between rounds:
// Write replaces the type and data that the last close stored.
TEST_F(Settings, UnusableValueGivesDefaultsAndIsReplacedByAWholeRecord) {
    const UnusableValue values[] = {
        {"empty", REG_BINARY, 0},   {"91 bytes", REG_BINARY, 91},   {"93 bytes", REG_BINARY, 93},
        {"4096 bytes", REG_BINARY, 4096}, {"a string", REG_SZ, 92}, {"a number", REG_DWORD, 4},
    };
    for (const UnusableValue& value : values) {
        SCOPED_TRACE(value.what);
        std::vector<unsigned char> bytes = RecordBytes({10, 20, 510, 420}, 1, CourierFont());
        // Cuts the record short or pads it with A: 91 loses its end, 0 leaves nothing, and 4096 is
        // mostly padding.
        bytes.resize(value.size, 'A');
        // Ends the string with a NUL, as REG_SZ data should; back() needs a non-empty vector,
        // which the 92 bytes of the string row give.
        if (value.type == REG_SZ) bytes.back() = '\0';
        ASSERT_TRUE(registry::Write(value.type, bytes.data(), static_cast<DWORD>(bytes.size())));

        const HWND window = session::Open();
        ASSERT_TRUE(window);
        ExpectDefaultFont(window);
        ExpectRect(session::WindowRect(window), DEFAULT_MAIN);
        EXPECT_FALSE(IsZoomed(window));
        session::Close(window);

        const cyr::SettingsRecord stored = StoredRecord();
        ExpectStoredRect(stored, DEFAULT_MAIN);
        ExpectReservedBytes(stored, false);
        EXPECT_STREQ(stored.editFont.faceName, "Arial");
    }
}

struct UsableRecord {
    const char* what;
    RECT rect;
    std::uint8_t maximized;
    bool maximizedAtStart;
    RECT placed;  // where the window opens, and so is stored again
};

TEST_F(Settings, UsableRecordPlacesTheWindowAndKeepsReservedBytes) {
    // The last row is 600 x 400 and lies wholly to the left of and above the desktop; it keeps its
    // size and moves by 3000 and 2000 to the corner at 0, 0.
    const UsableRecord records[] = {
        {"normal", {60, 50, 660, 450}, 0, false, {60, 50, 660, 450}},
        {"maximised", {70, 40, 570, 440}, 1, true, {70, 40, 570, 440}},
        {"flag 2 is not maximised", {80, 30, 680, 430}, 2, false, {80, 30, 680, 430}},
        // Brought onto the screen at its nearest corner.
        {"off the screen", {-3000, -2000, -2400, -1600}, 0, false, {0, 0, 600, 400}},
    };
    for (const UsableRecord& record : records) {
        SCOPED_TRACE(record.what);
        const std::vector<unsigned char> bytes = RecordBytes(record.rect, record.maximized, CourierFont());
        ASSERT_TRUE(registry::Write(REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())));

        const HWND window = session::Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(IsZoomed(window) != FALSE, record.maximizedAtStart);
        // A maximised window's rectangle is not the stored one, so for that row the place is
        // checked only through the record saved at close.
        if (!record.maximizedAtStart) ExpectRect(session::WindowRect(window), record.placed);
        const LOGFONTA font = session::EditBoxFont(window);
        EXPECT_STREQ(font.lfFaceName, "Courier New");
        EXPECT_EQ(font.lfHeight, -19);
        EXPECT_EQ(font.lfWeight, 700);
        session::Close(window);

        const cyr::SettingsRecord stored = StoredRecord();
        ExpectStoredRect(stored, record.placed);
        EXPECT_EQ(stored.maximized, record.maximizedAtStart ? 1 : 0);
        EXPECT_STREQ(stored.editFont.faceName, "Courier New");
        ExpectReservedBytes(stored, true);
    }
}

// With no record the window opens at DEFAULT_MAIN, and that must be stored rather than the larger
// rectangle it has while maximised.
TEST_F(Settings, MaximisedAtExitStoresTheFlagAndTheRestoredRectangle) {
    const HWND window = session::Open();
    ASSERT_TRUE(window);
    ShowWindow(window, SW_MAXIMIZE);
    session::Pump();
    ASSERT_TRUE(IsZoomed(window));
    session::Close(window);

    const cyr::SettingsRecord stored = StoredRecord();
    EXPECT_EQ(stored.maximized, 1);
    ExpectStoredRect(stored, DEFAULT_MAIN);
}

// Windows remembers that a window was maximised before it was minimised and would restore it so;
// the stored flag must be 0 all the same. The rectangle must be the one from the record, not where
// the minimised window lies.
TEST_F(Settings, MinimisedAtExitIsNotMaximisedEvenWhenItWasBefore) {
    const RECT rect = {90, 80, 690, 480};
    const std::vector<unsigned char> bytes = RecordBytes(rect, 1, CourierFont());
    ASSERT_TRUE(registry::Write(REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())));
    const HWND window = session::Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(IsZoomed(window));
    ShowWindow(window, SW_MINIMIZE);
    session::Pump();
    ASSERT_TRUE(IsIconic(window));
    session::Close(window);

    const cyr::SettingsRecord stored = StoredRecord();
    EXPECT_EQ(stored.maximized, 0);
    ExpectStoredRect(stored, rect);
}

// Wine makes a font of any description, so these take the handle away as a
// failed creation at start leaves it: the save then keeps the font bytes.
HWND OpenWithoutEditFont(HFONT& taken) {
    // The caller owns the font from here, as EditFont no longer names it, and deletes it after
    // closing the window whose edit box may still use it.
    const HWND window = session::Open();
    taken = EditFont;
    EditFont = nullptr;
    return window;
}

TEST_F(Settings, WithoutAnEditFontTheStoredFontBytesAreKeptAsRead) {
    cyr::RecordFont odd = CourierFont();
    std::memset(odd.faceName, 'x', sizeof odd.faceName);  // no NUL within its 32 bytes
    odd.italic = 1;
    const std::vector<unsigned char> bytes = RecordBytes({60, 50, 660, 450}, 0, odd);
    ASSERT_TRUE(registry::Write(REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())));

    HFONT taken;
    HWND window = OpenWithoutEditFont(taken);
    ASSERT_TRUE(window);
    // The copy in use is cut short, so nothing reads past the face name.
    EXPECT_EQ(std::string(EditLogFont.lfFaceName), std::string(31, 'x'));
    session::Close(window);
    DeleteObject(taken);

    const registry::StoredValue stored = registry::Read();
    ASSERT_EQ(stored.bytes.size(), cyr::SETTINGS_RECORD_SIZE);
    // Raw bytes are compared because the copy in use has lost the 32nd x to its NUL; a save made
    // from that copy would differ here. The size is asserted first, so memcmp stays within the
    // value.
    EXPECT_EQ(std::memcmp(stored.bytes.data() + cyr::RECORD_FONT_OFFSET, bytes.data() + cyr::RECORD_FONT_OFFSET,
                          cyr::RECORD_FONT_SIZE),
              0);

    window = session::Open();
    ASSERT_TRUE(window);
    const LOGFONTA font = session::EditBoxFont(window);
    EXPECT_EQ(std::string(font.lfFaceName), std::string(31, 'x'));
    EXPECT_EQ(font.lfItalic, 1);
    session::Close(window);
}

// With no record read and no font at exit, zeros are stored, not the Arial defaults. The next
// start finds a whole record and so takes its zero font without falling back.
TEST_F(Settings, WithoutAnEditFontANewRecordHoldsAZeroFontUsedAsItIs) {
    HFONT taken;
    HWND window = OpenWithoutEditFont(taken);
    ASSERT_TRUE(window);
    session::Close(window);
    DeleteObject(taken);

    const registry::StoredValue stored = registry::Read();
    ASSERT_EQ(stored.bytes.size(), cyr::SETTINGS_RECORD_SIZE);
    const unsigned char zero[cyr::RECORD_FONT_SIZE] = {};
    EXPECT_EQ(std::memcmp(stored.bytes.data() + cyr::RECORD_FONT_OFFSET, zero, sizeof zero), 0);

    window = session::Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(std::memcmp(&EditLogFont, zero, sizeof zero), 0);
    session::Close(window);
}

}  // namespace
