// Small helpers shared by the engine tests: texts as byte strings, and
// garbling through Python's code pages.
#pragma once

#include <cstdint>
#include <string>

#include "codepage.h"
#include "oracle.h"

namespace cyr_test {

template <std::size_t N>
std::string Text(const cyr::EncodedText<N>& encoded) {
    return std::string(encoded.bytes, encoded.size);
}

inline const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

inline std::uint32_t Length(const std::string& text) { return static_cast<std::uint32_t>(text.size()); }

inline bool IsRussianLetter(unsigned char byte) { return byte >= 0xC0 || byte == 0xA8 || byte == 0xB8; }

// The text as the user pastes it after the mishap that `scheme` undoes. With
// lettersOnly, other high-bit bytes stay as typed, as converters that touch
// only letters leave them.
inline std::string Garble(const std::string& text, int scheme, bool lettersOnly = false) {
    std::string out = text;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && (!lettersOnly || IsRussianLetter(byte)))
            c = static_cast<char>(oracle::GARBLED[scheme][byte - 0x80]);
    }
    return out;
}

// Quoted-printable form of every high-bit byte.
inline std::string EscapeHighBits(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += '=';
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace cyr_test
