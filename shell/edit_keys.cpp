/*
 * Sorts key presses and the characters made from them into the edit box's actions, holding no
 * state; Ctrl+Enter and Ctrl+A act on the press, and their characters are then ignored.
 */
#include "edit_keys.h"

namespace cyr {

namespace {

constexpr std::uint32_t LINE_FEED = 0x0A;
constexpr std::uint32_t CONTROL_A = 0x01;
constexpr std::uint32_t ESCAPE = 0x1B;

}  // namespace

EditKey EditKeyDown(std::uint32_t virtualKey, bool control, bool alt, bool shift) {
    if (virtualKey == KEY_ESCAPE) return EditKey::Ignored;
    // Tested before the Ctrl check below, which would return Typed for it.
    if (virtualKey == KEY_INSERT && shift && !control && !alt) return EditKey::Paste;
    if (!control || alt) return EditKey::Typed;
    if (virtualKey == KEY_ENTER) return EditKey::Decode;
    if (virtualKey == KEY_A) return EditKey::SelectAll;
    return EditKey::Typed;
}

EditKey EditKeyCharacter(std::uint32_t character, bool control, bool alt) {
    // Esc arrives without Ctrl too, so it is tested first.
    if (character == ESCAPE) return EditKey::Ignored;
    if (!control || alt) return EditKey::Typed;
    if (character == LINE_FEED || character == CONTROL_A) return EditKey::Ignored;
    return EditKey::Typed;
}

}  // namespace cyr
