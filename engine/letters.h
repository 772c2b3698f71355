// What counts as a letter, and as a Russian one (ё included), in Windows-1251
// bytes and in Unicode: one place for every stage that tells letters apart.
#pragma once

#include "tokens.h"

namespace cyr {

// Windows-1251: А-Я and Ё, а-я and ё.
constexpr bool IsRussianCapitalByte(unsigned char b) { return (b >= 0xC0 && b <= 0xDF) || b == 0xA8; }
constexpr bool IsRussianSmallByte(unsigned char b) { return b >= 0xE0 || b == 0xB8; }
constexpr bool IsRussianLetterByte(unsigned char b) { return IsRussianCapitalByte(b) || IsRussianSmallByte(b); }
constexpr bool IsAsciiLetter(Token t) { return (t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z'); }

// Unicode: the Russian alphabet, and the blocks garbled Russian shows as.
constexpr bool IsRussianLetter(Token t) { return (t >= 0x410 && t <= 0x44F) || t == 0x401 || t == 0x451; }
// Latin letters with accents (Latin-1 to Latin Extended-B, not × and ÷).
constexpr bool IsAccentedLatin(Token t) { return t >= 0xC0 && t <= 0x24F && t != 0xD7 && t != 0xF7; }
constexpr bool IsLatinLetter(Token t) { return IsAsciiLetter(t) || IsAccentedLatin(t); }
constexpr bool IsCyrillic(Token t) { return t >= 0x400 && t <= 0x4FF; }
constexpr bool IsGreek(Token t) { return t >= 0x370 && t <= 0x3FF; }
// Capitals and small letters of the Cyrillic block: А-Я and Ѐ-Џ are capitals,
// and so is the first of each pair beyond them (Ґ ґ, Ѣ ѣ).
constexpr bool IsCyrillicCapital(Token t) {
    return (t >= 0x400 && t <= 0x42F) || (t >= 0x460 && t <= 0x4FF && t % 2 == 0);
}

}  // namespace cyr
