// The ordered scheme search as the Decode command states it, step by step and
// without any of the engine's shortcuts (no index of the word lists), so that
// the engine's counts and its first accepted scheme can be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "detect.h"
#include "recode.h"
#include "word_lists.h"

namespace fuzz {

// For a scheme rejected before scoring, score and hits stay 0 and length lacks the closing space
// that scored schemes get.
struct SchemeCounts {
    std::uint32_t noLetters = 0, length = 0, words = 0, score = 0, hits = 0;
    bool scored = false;  // the scheme passed step 2 and was scored
};

// The counts are indexed by scheme number, so slot 0 is unused. Schemes after the accepted one are
// never reached and keep their zeros.
struct SearchResult {
    cyr::SchemeResult result;  // the first scheme accepted, or 0, or -1
    SchemeCounts counts[cyr::SCHEME_COUNT + 1];
};

using Word = std::string_view;

// The entries are views into the list, which must outlive them. Empty stretches are skipped, so
// the leading space of ENDINGS yields no entry and e[0] can be read without a check.
inline std::vector<Word> Entries(const char* list) {
    std::vector<Word> entries;
    const Word all(list);
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t space = all.find(' ', at);
        const std::size_t end = space == Word::npos ? all.size() : space;
        if (end > at) entries.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

struct WordLists {
    std::vector<Word> whole = Entries(cyr::WHOLE_WORDS.c_str());
    std::vector<Word> prefixes = Entries(cyr::PREFIXES.c_str());
    std::vector<Word> stems = Entries(cyr::STEMS.c_str());
    std::vector<Word> endings = Entries(cyr::ENDINGS.c_str());
};

// A whole-word match counts alone. Otherwise the longest prefix, every fitting stem and the first
// fitting ending add up, each giving its length to the score and one hit.
inline void ScoreWordByRule(const WordLists& lists, Word word, SchemeCounts& c) {
    for (const Word e : lists.whole) {
        if (e == word) {
            c.score += static_cast<std::uint32_t>(e.size());
            c.hits += 1;
            return;
        }
    }
    std::size_t prefix = 0;
    for (const Word e : lists.prefixes)
        if (e.size() < word.size() && word.substr(0, e.size()) == e && e.size() > prefix) prefix = e.size();
    if (prefix) {
        c.score += static_cast<std::uint32_t>(prefix);
        c.hits += 1;
    }
    for (const Word e : lists.stems) {
        // Only the first place where the stem's first letter occurs is tried; a stem that begins
        // at a later one does not count.
        const std::size_t at = word.find(e[0]);
        // At least one letter must follow the stem: "письм" fits "письмо", as 0 + 5 < 6, but not a
        // word that ends with it.
        if (at != Word::npos && at + e.size() < word.size() && word.substr(at, e.size()) == e) {
            c.score += static_cast<std::uint32_t>(e.size());
            c.hits += 1;
        }
    }
    for (const Word e : lists.endings) {
        if (e.size() >= word.size() || word.substr(word.size() - e.size()) != e) continue;
        const char before = word[word.size() - e.size() - 1];
        // Passes over an ending that would make three equal letters in a row, and lets later
        // entries try. Reading e[1] relies on every ending having two letters or more.
        if (before == e[0] && before == e[1]) continue;
        c.score += static_cast<std::uint32_t>(e.size());
        c.hits += 1;
        // The first match in list order wins, not the longest, so the order of ENDINGS affects the
        // score.
        return;
    }
}

// Tries the schemes in ascending number and stops at the first accepted, so a lower number wins
// even if a later one would score higher.
inline SearchResult SearchByRule(const unsigned char* sample, std::uint32_t length) {
    static const WordLists lists;
    SearchResult r{cyr::NO_SCHEME_FOUND, {}};
    for (int s = 1; s <= cyr::SCHEME_COUNT; ++s) {
        SchemeCounts& c = r.counts[s];
        std::vector<unsigned char> text;
        for (std::uint32_t k = 0; k < length; ++k) {
            const unsigned char x = sample[k];
            const unsigned char y = x >= 0x80 ? cyr::RecodeByte(x, s) : x;
            if (y < 0x80) {
                // Of a run of low bytes only the first is kept, with a control character turned
                // into a space.
                if (text.empty() || text.back() >= 0x80) text.push_back(y < 0x20 ? 0x20 : y);
                continue;
            }
            unsigned char z = cyr::CP1251_TO_CP866[y & 0x7F];
            if (z != cyr::NO_LETTER) {
                // Lower-cases in CP866, where the small letters lie in two blocks: 0x80 becomes
                // 0xA0, and 0x9F becomes 0xEF.
                if (z >= 0x80 && z <= 0x8F) z += 0x20;
                else if (z >= 0x90 && z <= 0x9F) z += 0x50;
                text.push_back(z);
                continue;
            }
            // From the third equal byte on, a run shrinks to one mark. After a letter, three such
            // bytes count 1, 2, then back to 1, so a ruled line does not sink the scheme.
            if (k >= 2 && sample[k - 1] == x && sample[k - 2] == x) {
                if (!text.empty() && text.back() == cyr::NO_LETTER) {
                    text.pop_back();
                    if (!text.empty() && text.back() == cyr::NO_LETTER) {
                        text.pop_back();
                        if (c.noLetters > 0) --c.noLetters;
                    }
                }
            } else {
                ++c.noLetters;
            }
            text.push_back(cyr::NO_LETTER);
        }
        bool inRun = false;
        for (const unsigned char b : text) {
            const bool letter = b >= 0x80 && b != cyr::NO_LETTER;
            if (letter && !inRun) ++c.words;
            inRun = letter;
        }
        c.length = static_cast<std::uint32_t>(text.size());
        // At length 32 two unreadable bytes still pass (32 > 32 is false), but three do not.
        if (c.words == 0 || 16 * c.noLetters > c.length) continue;

        if (!text.empty() && text.back() >= 0x80) text.push_back(0x20);
        c.length = static_cast<std::uint32_t>(text.size());
        c.scored = true;
        // Words are cut only at low bytes, while the count above also breaks at NO_LETTER, so W
        // can exceed the number of words scored.
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] < 0x80) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < text.size() && text[i] >= 0x80) ++i;
            ScoreWordByRule(lists, Word(reinterpret_cast<const char*>(text.data()) + start, i - start), c);
        }
        const std::uint32_t S = c.score, H = c.hits, W = c.words, L = c.length;
        // With integer division, four words need three hits (3 + 2 > 4). At eight words, six hits
        // need a score above L/8, but five need one above L/4. The last test has no minimum of
        // words, which lets short texts through.
        if ((8 * S > L && W >= 4 && H + (H + 1) / 2 > W) || (4 * S > L && W >= 8 && 2 * H > W) ||
            (5 * S > L && H >= W)) {
            r.result = s;
            return r;
        }
    }
    // Reached only when nothing was accepted; the last scheme's word count then picks between the
    // two refusals.
    if (r.counts[cyr::SCHEME_COUNT].words < 4) r.result = cyr::TOO_LITTLE_EVIDENCE;
    return r;
}

}  // namespace fuzz
