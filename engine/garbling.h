// What makes a text look garbled, and which characters beside a garbled
// text say nothing about how it was garbled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tokens.h"

namespace cyr {

// Whether a character that a view lacks, at `at`, says nothing against that
// view: no 8-bit view shows it (an emoji, CJK), or it is an accented letter of
// a Latin word (José, Grüße), which a text of any reading may quote.
bool ForeignExcused(const Token* text, std::size_t count, std::size_t at);

// What letters with their 8th bit stripped leave in a 7-bit text: control
// characters (CP866 capitals), marks between letters (`{|}~ for а ы ь э ю of
// Windows-1251), words of KOI8-R's inverted case (pRIWET for Привет). Taken a
// character at a time, since a 7-bit text is only counted, never held; its
// first SEVEN_BIT_REACH characters tell, so that a long text costs no more.
inline constexpr std::uint32_t SEVEN_BIT_REACH = 16384;

struct SevenBitSigns {
    std::uint32_t seen = 0;
    std::uint32_t marks = 0, words = 0, inverted = 0, capitals = 0;
    bool control = false;
    std::uint32_t length = 0, upper = 0;
    bool firstSmall = false, afterLetter = false, markAfterLetter = false;

    // Inline: it sees every character of a text that is only counted.
    void Take(Token t) {
        if (seen == SEVEN_BIT_REACH) return;
        ++seen;
        if ((t | 0x20) - 'a' < 26) {
            if (length == 0) firstSmall = t >= 'a';
            ++length;
            upper += t <= 'Z';
            marks += markAfterLetter;
            markAfterLetter = false;
            afterLetter = true;
            return;
        }
        control = control || (t < 0x20 && (t < '\t' || t > '\r')) || t == 0x7F;
        markAfterLetter = afterLetter && (t == '`' || t == '{' || t == '|' || t == '}' || t == '~');
        afterLetter = false;
        EndWord();
    }
    void EndWord() {
        if (length == 0) return;
        ++words;
        inverted += length >= 3 && firstSmall && upper == length - 1;
        capitals += length >= 2 && upper == length;
        length = upper = 0;
    }
    bool Found() const;
    std::uint32_t Words() const { return words + (length > 0); }  // runs of ASCII letters
};

// Whether a text is Latin words whose characters above U+007F are their own
// accents and punctuation (a German „…“), more of them (`sevenBit` counted
// them) than words holding such punctuation: no garbled Russian,
// however a scheme would read its punctuation.
bool LatinWithPunctuation(const Token* text, std::size_t count, const SevenBitSigns& sevenBit);

// Whether a text shows a sign of garbling: letters of two scripts in a word,
// capitals inside Cyrillic words, Latin words made of accents, a Western
// letter before a lone symbol (UTF-8 read as a Western code page), box
// drawing, broken bytes; or, where it holds nothing above U+007F, the signs of
// the 8th bit stripped that `sevenBit` found. A text without one needs
// nothing and is kept.
bool LooksGarbled(const Token* text, std::size_t count, const SevenBitSigns& sevenBit);

// Whether a text shows what MacCyrillic capitals become when Windows-1251
// shows them: a letter of another Cyrillic alphabet or a sign right before
// small letters at a word's start (Њало, Љто, …сли, €тоговая), or џ alone
// (the word я). Typographic quotes and dashes, which do stand before words,
// are no sign.
bool ShowsMacCapitals(const Token* text, std::size_t count);

}  // namespace cyr
