// Texts kept in the program's data only in scrambled form: the settings key
// path and value name, and the About box's caption and text.
#pragma once

#include <cstdint>

namespace cyr {

enum TextNumber : std::uint32_t {
    TEXT_SETTINGS_KEY = 1,    // registry key path under HKEY_CURRENT_USER, at most 63 bytes
    TEXT_SETTINGS_VALUE = 2,  // registry value name, at most 15 bytes
    TEXT_ABOUT_CAPTION = 6,   // at most 63 bytes
    TEXT_ABOUT_BODY = 7,
};

// Each piece starts its XOR chain afresh from this byte.
inline constexpr unsigned char TEXT_CHAIN_START = 0x5A;

// Seven texts back to back, then four zero bytes.
extern const unsigned char ScrambledTextTable[];

// Writes text `number` into `buffer`, zero-terminated, and returns its length
// ('^' comes out as CR LF, counted 2); 0 when the table ends first. The texts
// before it are walked without being stored, so the buffer needs room for this
// text and its NUL only.
std::int32_t UnscrambleText(char* buffer, std::uint32_t number);

// The same over another table of the same layout.
std::int32_t UnscrambleTextFrom(const unsigned char* table, char* buffer, std::uint32_t number);

}  // namespace cyr
