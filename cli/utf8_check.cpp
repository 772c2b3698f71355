/*
 * Walks each piece character by character and stops at the first ill-formed one. Up to three bytes
 * of a character cut by the end of a piece wait in carry_ and are completed from the next piece,
 * so pieces must come in order, and pending above zero after the last one means that the input
 * ends inside a character.
 */
#include "utf8_check.h"

#include <algorithm>

#include "codepage.h"

namespace cyr::cli {

bool StartsUtf8Character(const unsigned char* bytes, std::size_t length) {
    // Every lead's second byte lies in 0x80..0xBF, and one end of that range
    // is allowed for each (E0 and F0 ask for the high end, ED and F4 the low).
    for (const unsigned char filler : {0x80, 0xBF}) {
        unsigned char whole[4] = {filler, filler, filler, filler};
        std::copy(bytes, bytes + length, whole);
        char32_t codePoint = 0;
        if (DecodeUtf8(whole, static_cast<std::size_t>(Utf8SequenceLength(bytes[0])), codePoint) != 0) return true;
    }
    return false;
}

bool Utf8Check::Fed(std::size_t length, bool valid) {
    fed += length;
    return valid;
}

bool Utf8Check::Feed(const unsigned char* bytes, std::size_t length) {
    std::size_t i = 0;
    char32_t codePoint = 0;
    if (pending > 0) {
        const auto need = static_cast<std::size_t>(Utf8SequenceLength(carry_[0]));
        while (pending < need && i < length) carry_[pending++] = bytes[i++];
        // Counts back to the lead, which an earlier piece brought: with fed at 10, two bytes
        // waiting and one taken now, 10 + 1 - 3 = 8.
        invalidAt = fed + i - pending;
        if (pending < need) return Fed(length, StartsUtf8Character(carry_, pending));
        if (DecodeUtf8(carry_, need, codePoint) == 0) return false;
        pending = 0;
        multibyte = true;
    }
    while (i < length) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const int size = DecodeUtf8(bytes + i, length - i, codePoint);
        if (size > 0) {
            multibyte = true;
            i += static_cast<std::size_t>(size);
            continue;
        }
        const auto need = static_cast<std::size_t>(Utf8SequenceLength(bytes[i]));
        invalidAt = fed + i;
        // Only a tail too short for its lead may wait: E2 82 does, while ED A0 could only become a
        // surrogate and fails at once.
        if (need == 0 || length - i >= need || !StartsUtf8Character(bytes + i, length - i)) return false;
        pending = length - i;
        std::copy(bytes + i, bytes + length, carry_);
        break;
    }
    return Fed(length, true);
}

}  // namespace cyr::cli
