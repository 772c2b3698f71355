#include "garbling.h"

#include "letters.h"
#include "views.h"

namespace cyr {

namespace {

constexpr bool IsLetter(Token t) { return IsLatinLetter(t) || IsCyrillic(t) || IsGreek(t); }

// Past this many letters a run is no Latin word's accents.
constexpr std::size_t WORD_REACH = 32;

// Whether the run of accented Latin letters around `at` touches an ASCII letter.
bool InLatinWord(const Token* text, std::size_t count, std::size_t at) {
    for (std::size_t i = at, n = 0; i > 0 && n < WORD_REACH; --i, ++n) {
        if (IsAsciiLetter(text[i - 1])) return true;
        if (!IsAccentedLatin(text[i - 1])) break;
    }
    for (std::size_t i = at + 1, n = 0; i < count && n < WORD_REACH; ++i, ++n) {
        if (IsAsciiLetter(text[i])) return true;
        if (!IsAccentedLatin(text[i])) break;
    }
    return false;
}

// What a Western code page shows for a UTF-8 continuation byte, where no text
// puts it after a letter: the symbols of 0xA1..0xBF and of 0x80..0x9F, but for
// the quotes, dashes and the ellipsis that do follow words.
constexpr bool IsContinuationSymbol(Token t) {
    if (t >= 0xA1 && t <= 0xBF) return t != 0xAB && t != 0xBB;
    switch (t) {
        case 0x20AC: case 0x201A: case 0x0192: case 0x201E: case 0x2020: case 0x2021: case 0x02C6: case 0x2030:
        case 0x0160: case 0x2039: case 0x0152: case 0x017D: case 0x2022: case 0x02DC: case 0x2122: case 0x0161:
        case 0x203A: case 0x0153: case 0x017E: case 0x0178: case 0x0080: case 0x0081: case 0x008D: case 0x008F:
        case 0x0090: case 0x009D:
            return true;
        default:
            return false;
    }
}

constexpr Token REPLACEMENT_CHARACTER = 0xFFFD;

// One word's letters.
struct Word {
    std::size_t ascii = 0, accented = 0, cyrillic = 0, greek = 0;
    bool innerCapital = false;  // a Cyrillic capital right after a small Cyrillic letter
    bool Garbled() const {
        const std::size_t latin = ascii + accented;
        return (cyrillic && latin) || (greek && (latin || cyrillic)) || innerCapital ||
               (accented >= 3 && 2 * accented > latin);
    }
};

}  // namespace

bool ForeignExcused(const Token* text, std::size_t count, std::size_t at) {
    const Token t = text[at];
    if (IsRawByte(t)) return false;
    return !InAnyView(t) || (IsAccentedLatin(t) && InLatinWord(text, count, at));
}

bool LatinWithPunctuation(const Token* text, std::size_t count, const SevenBitSigns& sevenBit) {
    std::uint32_t marked = 0;
    bool wordMarked = false;
    for (std::size_t i = 0; i <= count; ++i) {
        const Token t = i < count ? text[i] : ' ';
        if (t == ' ' || t == '\t' || t == '\n' || t == '\r' || t == 0xA0) {
            marked += wordMarked;
            wordMarked = false;
            continue;
        }
        if (IsLetter(t) && !IsAsciiLetter(t) && !(IsAccentedLatin(t) && InLatinWord(text, count, i))) return false;
        wordMarked = wordMarked || (t >= 0x80 && !IsLetter(t));
    }
    return sevenBit.Words() > marked;
}

// A text of this many marks between letters, or of words of inverted case in
// a text mostly of capitals, lost its 8th bit.
constexpr std::uint32_t STRIPPED_MARKS = 2;

bool SevenBitSigns::Found() const {
    SevenBitSigns s = *this;
    s.EndWord();
    return s.control || s.marks >= STRIPPED_MARKS || (s.inverted > 0 && 2 * (s.inverted + s.capitals) >= s.words);
}

namespace {

// What Windows-1251 shows for the MacCyrillic capitals 0x80..0x9F but for the
// typographic quotes and dashes: letters of the Serbian and Macedonian
// alphabets and signs that no word begins with.
constexpr bool IsMacCapitalShown(Token t) {
    switch (t) {
        case 0x0402: case 0x0403: case 0x0453: case 0x0409: case 0x040A: case 0x040C: case 0x040B: case 0x040F:
        case 0x0452: case 0x0459: case 0x045A: case 0x045C: case 0x045B: case 0x045F:
        case 0x2026: case 0x2020: case 0x2021: case 0x20AC: case 0x2030: case 0x2039: case 0x203A: case 0x2022:
        case 0x2122:
            return true;
        default:
            return false;
    }
}

constexpr bool IsSmallRussian(Token t) { return (t >= 0x430 && t <= 0x44F) || t == 0x451; }
constexpr bool IsWordCharacter(Token t) { return IsLetter(t) || IsMacCapitalShown(t); }

}  // namespace

bool ShowsMacCapitals(const Token* text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsMacCapitalShown(text[i]) || (i > 0 && IsWordCharacter(text[i - 1]))) continue;
        const bool alone = i + 1 == count || !IsWordCharacter(text[i + 1]);
        if ((alone && text[i] == 0x045F) || (!alone && IsSmallRussian(text[i + 1]))) return true;
    }
    return false;
}

bool LooksGarbled(const Token* text, std::size_t count, const SevenBitSigns& sevenBit) {
    bool high = false;
    Word word;
    bool previousSmallCyrillic = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Token t = text[i];
        if (IsRawByte(t) || t == REPLACEMENT_CHARACTER || (t >= 0x2500 && t <= 0x259F)) return true;
        high = high || t >= 0x80;
        if (i > 0 && text[i - 1] <= 0xFF && IsAccentedLatin(text[i - 1]) && IsContinuationSymbol(t))
            return true;
        if (!IsLetter(t)) {
            if (word.Garbled()) return true;
            word = Word{};
            previousSmallCyrillic = false;
            continue;
        }
        word.ascii += IsAsciiLetter(t);
        word.accented += IsAccentedLatin(t);
        word.greek += IsGreek(t);
        if (IsCyrillic(t)) {
            ++word.cyrillic;
            word.innerCapital = word.innerCapital || (previousSmallCyrillic && IsCyrillicCapital(t));
        }
        previousSmallCyrillic = IsCyrillic(t) && !IsCyrillicCapital(t);
    }
    if (word.Garbled()) return true;
    return !high && sevenBit.Found();
}

}  // namespace cyr
