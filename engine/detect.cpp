#include "detect.h"

#include <array>
#include <cstring>

#include "word_lists.h"

namespace cyr {

namespace {

void Append(Candidate& c, unsigned char b) {
    if (c.length < CANDIDATE_CAPACITY) c.bytes[c.length++] = b;
}

// The entries of a word list, found once at compile time so that scoring a
// word does not parse the list again, grouped by one of their letters (the
// first, or for endings the last) in stored order, so that a word is compared
// only with the entries that can match it.
struct Entry {
    std::uint16_t offset;
    std::uint8_t length;
};

struct ListIndex {
    Entry entries[128];
    std::uint32_t count;
    std::uint8_t byLetter[128];  // entry numbers, grouped by the letter, each group in stored order
    std::uint8_t groupStart[257];
};

enum class Key { First, Last };

template <typename List>
consteval ListIndex IndexList(const List& list, Key key) {
    ListIndex index{};
    std::size_t p = 0;
    while (list.bytes[p] == ' ') ++p;  // the leading space of ENDINGS
    while (list.bytes[p] != 0) {
        const std::size_t start = p;
        while (static_cast<unsigned char>(list.bytes[p]) > 0x20) ++p;
        index.entries[index.count++] = Entry{static_cast<std::uint16_t>(start), static_cast<std::uint8_t>(p - start)};
        while (list.bytes[p] == ' ') ++p;
    }
    auto letter = [&](const Entry& e) {
        return static_cast<unsigned char>(list.bytes[key == Key::First ? e.offset : e.offset + e.length - 1]);
    };
    std::uint32_t n = 0;
    for (std::uint32_t c = 0; c < 256; ++c) {
        index.groupStart[c] = static_cast<std::uint8_t>(n);
        for (std::uint32_t i = 0; i < index.count; ++i)
            if (letter(index.entries[i]) == c) index.byLetter[n++] = static_cast<std::uint8_t>(i);
    }
    index.groupStart[256] = static_cast<std::uint8_t>(n);
    return index;
}

struct WordList {
    const unsigned char* bytes;
    const ListIndex& index;
};

constexpr ListIndex WHOLE_WORDS_INDEX = IndexList(WHOLE_WORDS, Key::First);
constexpr ListIndex PREFIXES_INDEX = IndexList(PREFIXES, Key::First);
constexpr ListIndex STEMS_INDEX = IndexList(STEMS, Key::First);
constexpr ListIndex ENDINGS_INDEX = IndexList(ENDINGS, Key::Last);

// Calls visit(bytes, length) for every entry of a list keyed by `letter`, in
// stored order; stops early when visit returns true.
template <typename Visit>
void ForEachEntry(const WordList& list, unsigned char letter, Visit visit) {
    for (std::uint32_t k = list.index.groupStart[letter]; k < list.index.groupStart[letter + 1]; ++k) {
        const Entry e = list.index.entries[list.index.byLetter[k]];
        if (visit(list.bytes + e.offset, std::uint32_t{e.length})) return;
    }
}

template <typename List>
WordList ListOf(const List& list, const ListIndex& index) {
    return {reinterpret_cast<const unsigned char*>(list.c_str()), index};
}

bool Equal(const unsigned char* a, const unsigned char* b, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

void ScoreWord(const unsigned char* word, std::uint32_t length, WordScore& total) {
    if (length == 0) return;
    bool whole = false;
    ForEachEntry(ListOf(WHOLE_WORDS, WHOLE_WORDS_INDEX), word[0], [&](const unsigned char* entry, std::uint32_t size) {
        whole = size == length && Equal(entry, word, length);
        return whole;
    });
    if (whole) {
        total.score += length;
        total.hits += 1;
        return;
    }

    std::uint32_t longestPrefix = 0;
    ForEachEntry(ListOf(PREFIXES, PREFIXES_INDEX), word[0], [&](const unsigned char* entry, std::uint32_t size) {
        if (size < length && size > longestPrefix && Equal(entry, word, size)) longestPrefix = size;
        return false;
    });
    if (longestPrefix) {
        total.score += longestPrefix;
        total.hits += 1;
    }

    // A stem is tried only where its first letter first occurs in the word.
    bool seen[256] = {};
    for (std::uint32_t at = 0; at < length; ++at) {
        const unsigned char first = word[at];
        if (seen[first]) continue;
        seen[first] = true;
        ForEachEntry(ListOf(STEMS, STEMS_INDEX), first, [&](const unsigned char* entry, std::uint32_t size) {
            if (at + size < length && Equal(entry, word + at, size)) {
                total.score += size;
                total.hits += 1;
            }
            return false;
        });
    }

    // The first ending that fits wins, unless the letter before it doubles its
    // first two letters (яя, ее, юю, нно after one more of that letter).
    ForEachEntry(ListOf(ENDINGS, ENDINGS_INDEX), word[length - 1], [&](const unsigned char* entry, std::uint32_t size) {
        if (size >= length) return false;
        const unsigned char* tail = word + (length - size);
        if (!Equal(entry, tail, size)) return false;
        const unsigned char before = tail[-1];
        if (before == entry[0] && before == entry[1]) return false;
        total.score += size;
        total.hits += 1;
        return true;
    });
}

bool GivesLetter(const unsigned char* sample, std::uint32_t k, int scheme) {
    const unsigned char recoded = SCHEME_MAPS[scheme][sample[k]];
    return IsHighBit(recoded) && CP1251_TO_CP866[recoded & 0x7F] != NO_LETTER;
}

bool GivesCapital(const unsigned char* sample, std::uint32_t k, int scheme) {
    const unsigned char recoded = SCHEME_MAPS[scheme][sample[k]];
    return recoded >= 0xC0 && recoded <= 0xDF;
}

SchemeVerdict Judge(const Candidate& candidate, SchemeTrace& trace) {
    trace.noLetters = candidate.noLetters;
    trace.length = candidate.length;
    trace.words = candidate.words;
    trace.score = trace.hits = 0;
    if (candidate.words == 0) return trace.verdict = SchemeVerdict::NoLetters;
    if (NO_LETTER_SHARE * candidate.noLetters > candidate.length) return trace.verdict = SchemeVerdict::TooManyNoLetters;
    return trace.verdict = SchemeVerdict::NoTier;
}

}  // namespace

namespace {

// What each byte becomes in a candidate under each scheme: recoded, brought
// into CP866 and made small; below 0x80 a separator (0x20 for a control).
constexpr std::array<std::array<unsigned char, 256>, SCHEME_COUNT + 1> FOLDED = [] {
    std::array<std::array<unsigned char, 256>, SCHEME_COUNT + 1> folded{};
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        for (int x = 0; x < 256; ++x) {
            const unsigned char y = SCHEME_MAPS[s][x];
            unsigned char z = y < 0x20 ? 0x20 : y;
            if (IsHighBit(y)) {
                z = CP1251_TO_CP866[y & 0x7F];
                if (z != NO_LETTER) z = static_cast<unsigned char>(z <= 0x8F ? z + 0x20 : z <= 0x9F ? z + 0x50 : z);
            }
            folded[s][x] = z;
        }
    }
    return folded;
}();

}  // namespace

void BuildCandidate(const unsigned char* sample, std::uint32_t length, int scheme, Candidate& c) {
    const std::array<unsigned char, 256>& fold = FOLDED[scheme];
    // Counted in locals, which the stores to the candidate's bytes cannot be taken to change.
    unsigned char* bytes = c.bytes;
    std::uint32_t n = 0, noLetters = 0, words = 0;
    auto append = [&](unsigned char b) {
        if (n < CANDIDATE_CAPACITY) bytes[n++] = b;
    };
    bool inWord = false;
    for (std::uint32_t k = 0; k < length; ++k) {
        const unsigned char x = sample[k];
        const unsigned char z = fold[x];
        if (!IsHighBit(z)) {
            if (n == 0 || IsHighBit(bytes[n - 1])) append(z);
            inWord = false;
            continue;
        }
        if (z != NO_LETTER) {
            if (n == CANDIDATE_CAPACITY) continue;  // W counts the letters kept
            if (!inWord) ++words;
            inWord = true;
            bytes[n++] = z;
            continue;
        }
        inWord = false;
        // The third and later bytes of a run of equal bytes (a frame line, a
        // row of dashes) shrink the run's NO_LETTERs to one.
        if (k >= 2 && sample[k - 1] == x && sample[k - 2] == x) {
            if (n && bytes[n - 1] == NO_LETTER) {
                --n;
                if (n && bytes[n - 1] == NO_LETTER) {
                    --n;
                    if (noLetters) --noLetters;
                }
            }
        } else {
            ++noLetters;
        }
        append(NO_LETTER);
    }
    c.length = n;
    c.noLetters = noLetters;
    c.words = words;
}

void CloseCandidate(Candidate& c) {
    if (c.length > 0 && IsHighBit(c.bytes[c.length - 1])) Append(c, 0x20);
}

WordScore ScoreCandidate(const Candidate& c) {
    WordScore total{0, 0};
    std::uint32_t i = 0;
    while (i < c.length) {
        if (!IsHighBit(c.bytes[i])) {
            ++i;
            continue;
        }
        const std::uint32_t start = i;
        while (i < c.length && IsHighBit(c.bytes[i])) ++i;
        ScoreWord(c.bytes + start, i - start, total);
    }
    return total;
}

SchemeResult DetectScheme(const unsigned char* sample, std::uint32_t length, DetectTrace* trace) {
    DetectTrace local;
    DetectTrace& t = trace ? *trace : local;
    t = DetectTrace{};

    Candidate candidate;
    int accepted = 0;
    std::uint32_t lastWords = 0;
    for (int s = 1; s <= SCHEME_COUNT && !accepted; ++s) {
        SchemeTrace& st = t.schemes[s];
        BuildCandidate(sample, length, s, candidate);
        lastWords = candidate.words;
        if (Judge(candidate, st) != SchemeVerdict::NoTier) continue;
        CloseCandidate(candidate);
        st.length = candidate.length;
        const WordScore ws = ScoreCandidate(candidate);
        st.score = ws.score;
        st.hits = ws.hits;
        const std::uint32_t S = ws.score, H = ws.hits, W = candidate.words, L = candidate.length;
        int tier = 0;
        while (tier < 3 && !TierHolds(ACCEPTANCE_TIERS[tier], S, H, W, L)) ++tier;
        if (tier == 3) continue;
        st.verdict = static_cast<SchemeVerdict>(static_cast<int>(SchemeVerdict::Tier1) + tier);
        accepted = s;
    }
    if (!accepted) return lastWords < EVIDENCE_WORDS ? TOO_LITTLE_EVIDENCE : NO_SCHEME_FOUND;
    t.firstAccepted = accepted;

    const int partner = MacPartnerOf(accepted);
    if (!partner) return accepted;
    t.macPartner = partner;
    BuildCandidate(sample, length, partner, candidate);
    SchemeTrace& pt = t.schemes[partner];
    if (Judge(candidate, pt) != SchemeVerdict::NoTier) return accepted;
    if (candidate.noLetters >= t.schemes[accepted].noLetters) return accepted;

    // Weigh the bytes that only the partner reads as letters: a capital that
    // starts a word is evidence for it, anything else speaks against it.
    for (std::uint32_t k = 0; k < length; ++k) {
        if (!IsHighBit(sample[k]) || GivesLetter(sample, k, accepted) || !GivesLetter(sample, k, partner)) continue;
        const bool capital = GivesCapital(sample, k, partner);
        const bool letterAfter = k + 1 < length && GivesLetter(sample, k + 1, partner);
        const bool startsWord = k == 0 || !GivesLetter(sample, k - 1, partner) || GivesCapital(sample, k - 1, partner);
        if (capital && letterAfter && startsWord) ++t.capitalEvidence;
        else ++t.counterEvidence;
    }
    return t.capitalEvidence > t.counterEvidence ? partner : accepted;
}

}  // namespace cyr
