// What the main window's edit box does with the keys that are not typing:
// Ctrl+Enter decodes, Ctrl+A selects everything, Shift+Insert pastes as Ctrl+V
// does (through the paste message, where the limit is kept), and Esc, which a
// dialog's edit box would turn into closing the window, does nothing.
#pragma once

#include <cstdint>

namespace cyr {

enum class EditKey : std::uint8_t { Typed, Decode, SelectAll, Paste, Ignored };

// Virtual-key codes of the keys in question.
inline constexpr std::uint32_t KEY_ENTER = 0x0D;
inline constexpr std::uint32_t KEY_ESCAPE = 0x1B;
inline constexpr std::uint32_t KEY_INSERT = 0x2D;
inline constexpr std::uint32_t KEY_A = 0x41;

// For a key press. Ctrl with Alt is AltGr on many keyboards, which types
// letters, so it never counts as Ctrl.
EditKey EditKeyDown(std::uint32_t virtualKey, bool control, bool alt, bool shift);

// For the character that the system makes of a key press: the characters of
// the presses above (LF for Ctrl+Enter, 0x01 for Ctrl+A, ESC) are Ignored, so
// that they reach the box neither as a line break nor as a beep.
EditKey EditKeyCharacter(std::uint32_t character, bool control, bool alt);

}  // namespace cyr
