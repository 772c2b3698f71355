#include "lost_letters.h"

#include <cstdint>

#include "codepage.h"
#include "language_model.h"

namespace cyr {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
// A letter is restored only where every other candidate makes its word cost
// this many bits more under the letter model: at 8 bits one sample in fifty
// got a wrong letter, at 16 next to none (a lost letter kept as U+FFFD is
// read, a wrong one misleads).
constexpr std::uint32_t LOST_MARGIN = 16;
// Words with more combinations of candidates than this keep their lost letters.
constexpr std::uint32_t LOST_COMBINATIONS_MAX = 1024;
constexpr int CANDIDATES_MAX = 20;

// The letter model's symbol of a Russian letter, or -1.
constexpr int LetterSymbol(Token t) {
    if (t >= 0x430 && t <= 0x44F) return static_cast<int>(t - 0x430);
    if (t >= 0x410 && t <= 0x42F) return static_cast<int>(t - 0x410);
    if (t == 0x401 || t == 0x451) return 5;  // ё as е
    return -1;
}

// Quotes and dashes whose last byte may be lost too.
constexpr bool IsPunctuation(Token t) {
    return t == 0x2013 || t == 0x2014 || (t >= 0x2018 && t <= 0x201E) || t == 0x2026 || t == 0x2116;
}

struct Candidates {
    Token letters[CANDIDATES_MAX];
    int count = 0;
    Token mark = REPLACEMENT_CHARACTER;  // the one punctuation mark it can be, where it can be no letter
};

Candidates CandidatesOf(CodePage view, Token lost) {
    Candidates c;
    const unsigned lead = (lost - LOST_BASE) >> 8, second = (lost - LOST_BASE) & 0xFF;
    int marks = 0;
    for (unsigned b = 0x80; b < 0xC0; ++b) {
        if (!ViewLoses(view, static_cast<unsigned char>(b))) continue;
        const unsigned char bytes[3] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(second ? second : b),
                                        static_cast<unsigned char>(b)};
        const std::size_t length = second ? 3 : 2;
        char32_t cp = 0;
        if (DecodeUtf8(bytes, length, cp) != static_cast<int>(length)) continue;
        if (LetterSymbol(cp) >= 0 && c.count < CANDIDATES_MAX) c.letters[c.count++] = cp;
        if (IsPunctuation(cp) && ++marks == 1) c.mark = cp;
    }
    if (marks > 1) c.mark = REPLACEMENT_CHARACTER;
    return c;
}

// The letter model's cost of a word of symbols, its two ends included.
std::uint32_t WordCost(const int* symbols, std::size_t n) {
    int a = LM_BOUNDARY, b = LM_BOUNDARY;
    std::uint32_t cost = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        const int c = i < n ? symbols[i] : LM_BOUNDARY;
        cost += TrigramCost(a, b, c);
        a = b;
        b = c;
    }
    return cost;
}

// Each lost letter of the word held becomes the candidate that the word reads
// best with, where that is clear (or a guess is asked for), else U+FFFD.
std::size_t Release(LostLetters& w, Token* out) {
    const std::size_t n = w.count;
    w.count = 0;
    if (!w.hasLost) {
        for (std::size_t i = 0; i < n; ++i) out[i] = w.word[i];
        return n;
    }
    w.hasLost = false;
    Candidates options[LOST_WORD_MAX];
    int symbols[LOST_WORD_MAX], choice[LOST_WORD_MAX] = {};
    std::uint32_t combinations = 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (IsLostLetter(w.word[i])) {
            options[i] = CandidatesOf(w.view, w.word[i]);
            combinations = combinations > LOST_COMBINATIONS_MAX ? combinations : combinations * options[i].count;
            symbols[i] = LetterSymbol(options[i].letters[0]);
        } else {
            options[i].count = 0;
            symbols[i] = LetterSymbol(w.word[i]);
        }
    }
    std::uint32_t best[LOST_WORD_MAX][CANDIDATES_MAX];
    for (auto& row : best)
        for (auto& cost : row) cost = UINT32_MAX;
    std::uint32_t bestCost = UINT32_MAX;
    int bestChoice[LOST_WORD_MAX] = {};
    if (combinations <= LOST_COMBINATIONS_MAX) {
        for (;;) {
            const std::uint32_t cost = WordCost(symbols, n);
            if (cost < bestCost) {
                bestCost = cost;
                for (std::size_t i = 0; i < n; ++i) bestChoice[i] = choice[i];
            }
            for (std::size_t i = 0; i < n; ++i)
                if (options[i].count && cost < best[i][choice[i]]) best[i][choice[i]] = cost;
            // The next combination, the first position counting fastest.
            std::size_t i = 0;
            for (; i < n; ++i) {
                if (options[i].count < 2) continue;
                if (++choice[i] < options[i].count) break;
                choice[i] = 0;
                symbols[i] = LetterSymbol(options[i].letters[0]);
            }
            if (i == n) break;
            symbols[i] = LetterSymbol(options[i].letters[choice[i]]);
        }
    } else {
        // Too many to try them all: a guess, each lost letter in turn taking
        // its best candidate beside the others, twice over; never clear.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < n; ++i) {
                std::uint32_t least = UINT32_MAX;
                for (int k = 0; k < options[i].count; ++k) {
                    symbols[i] = LetterSymbol(options[i].letters[k]);
                    const std::uint32_t cost = WordCost(symbols, n);
                    if (cost < least) {
                        least = cost;
                        bestChoice[i] = k;
                    }
                }
                if (options[i].count) symbols[i] = LetterSymbol(options[i].letters[bestChoice[i]]);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = w.word[i];
        if (!options[i].count) continue;
        bool clear = bestCost != UINT32_MAX;
        for (int k = 0; k < options[i].count && clear; ++k)
            clear = k == bestChoice[i] || best[i][k] >= bestCost + LOST_MARGIN;
        out[i] = clear || w.guess ? options[i].letters[bestChoice[i]] : REPLACEMENT_CHARACTER;
    }
    return n;
}

}  // namespace

bool ViewLoses(CodePage view, unsigned char byte) {
    const char16_t* high = HighHalf(view);
    return high && byte >= 0x80 && byte < 0xA0 && high[byte - 0x80] == byte;
}

std::uint32_t LostByteCount(CodePage view) {
    std::uint32_t n = 0;
    for (unsigned b = 0x80; b < 0xA0; ++b) n += ViewLoses(view, static_cast<unsigned char>(b));
    return n;
}

std::size_t TakeLetter(LostLetters& w, Token t, Token* out) {
    if (IsLostLetter(t)) {
        const Candidates c = CandidatesOf(w.view, t);
        if (c.count == 0) t = c.mark;
        else if (c.count == 1) t = c.letters[0];
    }
    const bool held = IsLostLetter(t) || LetterSymbol(t) >= 0;
    std::size_t n = 0;
    if (!held || w.count == LOST_WORD_MAX) n = Release(w, out);
    if (!held) {
        out[n++] = t;
        return n;
    }
    w.hasLost = w.hasLost || IsLostLetter(t);
    w.word[w.count++] = t;
    return n;
}

std::size_t FinishLetters(LostLetters& w, Token* out) { return Release(w, out); }

}  // namespace cyr
