// The two dialog templates as the resource compiler laid them down, read back
// field by field from the linked resources.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The order of the fields is the order of the braces in the tests below. The help id that precedes
// each control in the resource is left out.
struct Control {
    std::uint32_t exStyle, style;
    short x, y, cx, cy;
    std::uint32_t id;
    std::string windowClass;  // upper case
    std::string title;
};

// ExpectSame checks the menu, class, title and font fields against fixed values, so an expected
// template leaves them empty.
struct Template {
    std::uint32_t helpId, exStyle, style;
    short x, y, cx, cy;
    std::string menu, windowClass, title;
    unsigned pointSize, weight, italic, charset;
    std::string typeface;
    std::vector<Control> controls;
};

// Walks the resource bytes in one direction and keeps no record of where they end, so the calls
// must follow the template's layout exactly: one field skipped or read at the wrong width shifts
// everything after it.
class Reader {
public:
    explicit Reader(const unsigned char* data) : start_(data), at_(data) {}
    template <class T>
    T Read() {
        T value;
        // Copied rather than cast, so at_ need not be aligned for T.
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // A zero-terminated UTF-16 string of ASCII, or an ordinal after 0xFFFF.
    std::string ReadNameOrOrdinal() {
        // The first unit decides: 0xFFFF announces an ordinal in the next unit, 0 is an empty
        // string, anything else is the first character.
        const auto first = Read<std::uint16_t>();
        if (first == 0xFFFF) {
            char ordinal[8];
            std::snprintf(ordinal, sizeof ordinal, "#%u", unsigned{Read<std::uint16_t>()});
            return ordinal;
        }
        std::string text;
        for (std::uint16_t unit = first; unit != 0; unit = Read<std::uint16_t>()) text += static_cast<char>(unit);
        return text;
    }
    // A control's class, given by name or by its ordinal, in upper case.
    std::string ReadClass() {
        static const char* const ORDINALS[] = {"BUTTON", "EDIT", "STATIC"};
        std::uint16_t unit = Read<std::uint16_t>();
        if (unit == 0xFFFF) {
            const unsigned ordinal = Read<std::uint16_t>();
            // The system's built-in classes have ordinals from 0x80: 0x82 gives index 2, "STATIC".
            // An ordinal outside the list becomes "?", which equals no expected class.
            return ordinal >= 0x80 && ordinal < 0x83 ? ORDINALS[ordinal - 0x80] : "?";
        }
        std::string name;
        for (; unit != 0; unit = Read<std::uint16_t>()) name += static_cast<char>(std::toupper(unit));
        return name;
    }
    // Measured from the start of the template, not by address: offset 50 moves to 52, and 52
    // stays.
    void AlignTo4() {
        while ((at_ - start_) % 4) ++at_;
    }

private:
    const unsigned char* start_;
    const unsigned char* at_;
};

Template Load(const char* name) {
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(5));  // RT_DIALOG
    // EXPECT, as ASSERT cannot be used in a function that returns a value; a missing resource
    // gives an empty template, which then fails in ExpectSame as well.
    EXPECT_NE(found, nullptr) << name;
    if (!found) return {};
    Reader in(static_cast<const unsigned char*>(LockResource(LoadResource(module, found))));
    EXPECT_EQ(in.Read<std::uint16_t>(), 1);       // version
    EXPECT_EQ(in.Read<std::uint16_t>(), 0xFFFF);  // an extended template
    Template t{};
    t.helpId = in.Read<std::uint32_t>();
    t.exStyle = in.Read<std::uint32_t>();
    t.style = in.Read<std::uint32_t>();
    const auto count = in.Read<std::uint16_t>();
    // The comma operator keeps the reads in order from left to right.
    t.x = in.Read<short>(), t.y = in.Read<short>(), t.cx = in.Read<short>(), t.cy = in.Read<short>();
    t.menu = in.ReadNameOrOrdinal();
    t.windowClass = in.ReadNameOrOrdinal();
    t.title = in.ReadNameOrOrdinal();
    // These font fields are in a template only when its style has DS_SETFONT; without it the reads
    // would run into the first control.
    t.pointSize = in.Read<std::uint16_t>();
    t.weight = in.Read<std::uint16_t>();
    t.italic = in.Read<std::uint8_t>();
    t.charset = in.Read<std::uint8_t>();
    t.typeface = in.ReadNameOrOrdinal();
    for (int i = 0; i < count; ++i) {
        in.AlignTo4();
        Control c{};
        in.Read<std::uint32_t>();  // help id
        c.exStyle = in.Read<std::uint32_t>();
        c.style = in.Read<std::uint32_t>();
        c.x = in.Read<short>(), c.y = in.Read<short>(), c.cx = in.Read<short>(), c.cy = in.Read<short>();
        c.id = in.Read<std::uint32_t>();
        c.windowClass = in.ReadClass();
        c.title = in.ReadNameOrOrdinal();
        const auto extra = in.Read<std::uint16_t>();
        // Creation data is skipped byte by byte, or the next control would be read from the wrong
        // place.
        for (int k = 0; k < extra; ++k) in.Read<std::uint8_t>();
        t.controls.push_back(c);
    }
    return t;
}

void ExpectSame(const Template& actual, const Template& expected) {
    EXPECT_EQ(actual.helpId, expected.helpId);
    EXPECT_EQ(actual.exStyle, expected.exStyle);
    EXPECT_EQ(actual.style, expected.style);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.cx, expected.cx);
    EXPECT_EQ(actual.cy, expected.cy);
    EXPECT_EQ(actual.menu, "");
    EXPECT_EQ(actual.windowClass, "");
    EXPECT_EQ(actual.title, " ");
    EXPECT_EQ(actual.pointSize, 8u);
    EXPECT_EQ(actual.weight, 0u);
    EXPECT_EQ(actual.italic, 0u);
    EXPECT_EQ(actual.charset, 1u);
    EXPECT_EQ(actual.typeface, "MS Sans Serif");
    // ASSERT stops here when the counts differ, because the loop indexes both lists by the same i.
    // The order counts too: controls are created in it, and Tab follows it.
    ASSERT_EQ(actual.controls.size(), expected.controls.size());
    for (std::size_t i = 0; i < actual.controls.size(); ++i) {
        const Control& a = actual.controls[i];
        const Control& e = expected.controls[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(a.id, e.id);
        EXPECT_EQ(a.windowClass, e.windowClass);
        EXPECT_EQ(a.title, e.title);
        EXPECT_EQ(a.style, e.style);
        EXPECT_EQ(a.exStyle, e.exStyle);
        EXPECT_EQ(a.x, e.x);
        EXPECT_EQ(a.y, e.y);
        EXPECT_EQ(a.cx, e.cx);
        EXPECT_EQ(a.cy, e.cy);
    }
}

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
const std::string BUTTON = "BUTTON", EDIT = "EDIT", STATIC = "STATIC";

TEST(DialogTemplate, MainWindow) {
    Template expected{};
    expected.exStyle = WS_EX_WINDOWEDGE;
    expected.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | DS_SETFONT;
    // Dialog units, which follow the font, not pixels.
    expected.x = 10, expected.y = 10, expected.cx = 400, expected.cy = 150;
    expected.controls = {
        {0, CHILD | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 10, 130, 60, 15, 111, BUTTON, " "},
        {0, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 80, 130, 60, 15, 114, BUTTON, " "},
        {0, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 150, 130, 60, 15, 113, BUTTON, " "},
        {WS_EX_CLIENTEDGE, CHILD | WS_VSCROLL | WS_GROUP | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 10, 10, 80, 110,
         112, EDIT, ""},
    };
    ExpectSame(Load("CONVERT_MAIN"), expected);
}

TEST(DialogTemplate, HelpWindow) {
    Template expected{};
    expected.exStyle = 0x00000108;
    expected.style = 0x10CF0040;
    expected.x = 200, expected.y = 10, expected.cx = 200, expected.cy = 400;
    // The second control starts at 1000, 1000 in a dialog of 200 by 400 units, so it lies outside
    // the dialog's own area.
    expected.controls = {
        {WS_EX_CLIENTEDGE, 0x50200804, 0, 0, 200, 300, 111, EDIT, ""},
        {0, 0x50020000, 1000, 1000, 1, 1, 112, STATIC, " "},
    };
    ExpectSame(Load("HOW_TO_USE"), expected);
}

}  // namespace
