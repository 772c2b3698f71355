/*
 * Tables what the edit box's key handling answers for a key press and for the character message
 * that follows one. Both kinds share one table and one test body, which picks the function to call
 * by the row's press flag.
 */
#include "edit_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using cyr::EditKey;

// For a press the code is a virtual-key code, for a character a UTF-16 unit, so 0x41 as a press is
// the A key whatever its case.
struct KeyCase {
    const char* name;
    bool press;  // a key press, else the character made of one
    std::uint32_t code;
    bool control, alt, shift;
    EditKey key;
};

// Without this, GoogleTest would print a failing row as raw bytes, the name's pointer among them.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EditKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(EditKeys, Case) {
    const KeyCase& c = GetParam();
    // The character function takes no shift state, so shift in a character row has no effect.
    EXPECT_EQ(c.press ? cyr::EditKeyDown(c.code, c.control, c.alt, c.shift) : cyr::EditKeyCharacter(c.code, c.control, c.alt),
              c.key);
}

// Windows reports AltGr as Ctrl+Alt, so rows with both set must stay typed text. The names become
// test names: they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EditKeys,
    testing::Values(
        KeyCase{"CtrlEnterDecodes", true, 0x0D, true, false, false, EditKey::Decode},
        KeyCase{"EnterIsALineBreak", true, 0x0D, false, false, false, EditKey::Typed},
        KeyCase{"CtrlAltEnterIsNotCtrlEnter", true, 0x0D, true, true, false, EditKey::Typed},
        KeyCase{"CtrlASelectsAll", true, 0x41, true, false, false, EditKey::SelectAll},
        KeyCase{"AIsALetter", true, 0x41, false, false, false, EditKey::Typed},
        KeyCase{"AltGrAIsALetter", true, 0x41, true, true, false, EditKey::Typed},
        KeyCase{"CtrlVIsTheBoxsOwnPaste", true, 0x56, true, false, false, EditKey::Typed},
        KeyCase{"ShiftInsertPastes", true, 0x2D, false, false, true, EditKey::Paste},
        KeyCase{"InsertAloneIsTheBoxsOwn", true, 0x2D, false, false, false, EditKey::Typed},
        KeyCase{"CtrlShiftInsertIsNotAPaste", true, 0x2D, true, false, true, EditKey::Typed},
        KeyCase{"EscIsIgnored", true, 0x1B, false, false, false, EditKey::Ignored},
        KeyCase{"CtrlEscIsIgnored", true, 0x1B, true, false, false, EditKey::Ignored},
        KeyCase{"LineFeedOfCtrlEnterIsIgnored", false, 0x0A, true, false, false, EditKey::Ignored},
        KeyCase{"CharacterOfCtrlAIsIgnored", false, 0x01, true, false, false, EditKey::Ignored},
        KeyCase{"EscCharacterIsIgnored", false, 0x1B, false, false, false, EditKey::Ignored},
        KeyCase{"CarriageReturnOfEnterIsTyped", false, 0x0D, false, false, false, EditKey::Typed},
        KeyCase{"LetterIsTyped", false, 0x0444, false, false, false, EditKey::Typed},
        KeyCase{"AltGrLetterIsTyped", false, 0x0105, true, true, false, EditKey::Typed}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
