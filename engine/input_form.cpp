#include "input_form.h"

#include <algorithm>
#include <cstring>

#include "codepage.h"
#include "cp1251_utf8.h"
#include "tokens.h"
#include "wide.h"

namespace cyr {

namespace {

#ifdef CYR_WIDE
// UTF-8 checked 64 bytes at a time by the nibble lookups of Keiser and
// Lemire: each byte and the one before it are classed by three nibbles, so
// that every kind of error leaves a bit set, and a byte that must continue a
// character of three or four bytes is told by the bytes two and three back.
namespace nibble {
constexpr unsigned char TOO_SHORT = 1 << 0, TOO_LONG = 1 << 1, OVERLONG_3 = 1 << 2, TOO_LARGE = 1 << 3,
                        SURROGATE = 1 << 4, OVERLONG_2 = 1 << 5, TOO_LARGE_1000 = 1 << 6, OVERLONG_4 = 1 << 6,
                        TWO_CONTS = 1 << 7, CARRY = TOO_SHORT | TOO_LONG | TWO_CONTS;
constexpr unsigned char LARGE = CARRY | TOO_LARGE | TOO_LARGE_1000;
alignas(16) constexpr unsigned char FIRST_HIGH[16] = {
    TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG,
    TWO_CONTS, TWO_CONTS, TWO_CONTS, TWO_CONTS, TOO_SHORT | OVERLONG_2, TOO_SHORT, TOO_SHORT | OVERLONG_3 | SURROGATE,
    TOO_SHORT | TOO_LARGE | TOO_LARGE_1000 | OVERLONG_4};
alignas(16) constexpr unsigned char FIRST_LOW[16] = {
    CARRY | OVERLONG_3 | OVERLONG_2 | OVERLONG_4, CARRY | OVERLONG_2, CARRY, CARRY, CARRY | TOO_LARGE, LARGE, LARGE,
    LARGE, LARGE, LARGE, LARGE, LARGE, LARGE, LARGE | SURROGATE, LARGE, LARGE};
constexpr unsigned char CONTINUATION_80 = TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE_1000 | OVERLONG_4;
constexpr unsigned char CONTINUATION_90 = TOO_LONG | OVERLONG_2 | TWO_CONTS | OVERLONG_3 | TOO_LARGE;
constexpr unsigned char CONTINUATION_A0 = TOO_LONG | OVERLONG_2 | TWO_CONTS | SURROGATE | TOO_LARGE;
alignas(16) constexpr unsigned char SECOND_HIGH[16] = {
    TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT,
    CONTINUATION_80, CONTINUATION_90, CONTINUATION_A0, CONTINUATION_A0, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT};
}  // namespace nibble

// How many bytes from the start are valid UTF-8 that ends where a character
// does, found 64 at a time (0 at the first error: the byte loop finds where);
// sets `multibyte` when one is above U+007F.
__attribute__((target("avx512bw,avx512vbmi")))
std::size_t ValidWide(const unsigned char* bytes, std::size_t length, bool& multibyte) {
    const __m512i firstHigh = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(nibble::FIRST_HIGH)));
    const __m512i firstLow = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(nibble::FIRST_LOW)));
    const __m512i secondHigh = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(nibble::SECOND_HIGH)));
    alignas(64) unsigned char back[3][64];
    for (int n = 1; n <= 3; ++n)
        for (int k = 0; k < 64; ++k) back[n - 1][k] = static_cast<unsigned char>(64 - n + k);
    const __m512i back1 = _mm512_load_si512(back[0]), back2 = _mm512_load_si512(back[1]), back3 = _mm512_load_si512(back[2]);
    const __m512i low = _mm512_set1_epi8(0x0F);
    __m512i previous = _mm512_setzero_si512(), error = _mm512_setzero_si512(), seen = _mm512_setzero_si512();
    std::size_t i = 0;
    for (; i + 64 <= length; i += 64) {
        const __m512i input = _mm512_loadu_si512(bytes + i);
        const __m512i prev1 = _mm512_permutex2var_epi8(previous, back1, input);
        const __m512i prev2 = _mm512_permutex2var_epi8(previous, back2, input);
        const __m512i prev3 = _mm512_permutex2var_epi8(previous, back3, input);
        const __m512i special = _mm512_and_si512(
            _mm512_and_si512(_mm512_shuffle_epi8(firstHigh, _mm512_and_si512(_mm512_srli_epi16(prev1, 4), low)),
                             _mm512_shuffle_epi8(firstLow, _mm512_and_si512(prev1, low))),
            _mm512_shuffle_epi8(secondHigh, _mm512_and_si512(_mm512_srli_epi16(input, 4), low)));
        const __m512i continues = _mm512_and_si512(
            _mm512_or_si512(_mm512_subs_epu8(prev2, _mm512_set1_epi8(0xE0 - 0x80)),
                            _mm512_subs_epu8(prev3, _mm512_set1_epi8(static_cast<char>(0xF0 - 0x80)))),
            _mm512_set1_epi8(static_cast<char>(0x80)));
        error = _mm512_or_si512(error, _mm512_xor_si512(special, continues));
        seen = _mm512_or_si512(seen, input);
        previous = input;
    }
    if (i == 0 || _mm512_test_epi64_mask(error, error)) return 0;
    multibyte = multibyte || _mm512_movepi8_mask(seen) != 0;
    // A byte is judged by the ones after it: back to the start of a character
    // that the last block ends inside, or to a last byte that starts none.
    std::size_t start = i;
    while (start > i - 3 && (bytes[start - 1] & 0xC0) == 0x80) --start;
    const std::size_t lead = start - 1;
    const auto need = static_cast<std::size_t>(Utf8SequenceLength(bytes[lead]));
    return need == 0 || lead + need > i ? lead : i;
}

std::size_t ValidWideWherePossible(const unsigned char* bytes, std::size_t length, bool& multibyte) {
    static const bool wide = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return wide ? ValidWide(bytes, length, multibyte) : 0;
}
#else
std::size_t ValidWideWherePossible(const unsigned char*, std::size_t, bool&) { return 0; }
#endif

}  // namespace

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

Utf8Verdict Utf8Check::Feed(const unsigned char* bytes, std::size_t length) {
    std::size_t i = 0;
    char32_t codePoint = 0;
    const std::uint64_t start = fed_;
    fed_ += length;
    if (pending_ > 0) {
        const auto need = static_cast<std::size_t>(Utf8SequenceLength(carry_[0]));
        while (pending_ < need && i < length) carry_[pending_++] = bytes[i++];
        const std::uint64_t lead = start + i - pending_;
        if (pending_ < need) return {StartsUtf8Character(carry_, pending_), lead};
        if (DecodeUtf8(carry_, need, codePoint) == 0) return {false, lead};
        pending_ = 0;
        multibyte = true;
    }
    i += ValidWideWherePossible(bytes + i, length - i, multibyte);
    while (i < length) {
        const unsigned char b = bytes[i];
        // A two-byte character (all of Cyrillic) at once, and ASCII eight bytes at a time.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < length && (bytes[i + 1] & 0xC0) == 0x80) {
            multibyte = true;
            i += 2;
            continue;
        }
        if (b < 0x80) {
            ++i;
            std::uint64_t word;
            while (i + 8 <= length && (std::memcpy(&word, bytes + i, sizeof word), !(word & 0x8080808080808080u))) i += 8;
            continue;
        }
        const int size = DecodeUtf8(bytes + i, length - i, codePoint);
        if (size > 0) {
            multibyte = true;
            i += static_cast<std::size_t>(size);
            continue;
        }
        const auto need = static_cast<std::size_t>(Utf8SequenceLength(bytes[i]));
        if (need == 0 || length - i >= need || !StartsUtf8Character(bytes + i, length - i)) return {false, start + i};
        pending_ = length - i;
        std::copy(bytes + i, bytes + length, carry_);
        break;
    }
    return {true, 0};
}

InputForm FormOfMark(const unsigned char* s, std::size_t n, std::size_t& markLength) {
    // FF FE 00 00 opens UTF-32 little-endian rather than UTF-16 starting with U+0000.
    markLength = 4;
    if (n >= 4 && s[0] == 0xFF && s[1] == 0xFE && s[2] == 0 && s[3] == 0) return InputForm::Utf32Le;
    if (n >= 4 && s[0] == 0 && s[1] == 0 && s[2] == 0xFE && s[3] == 0xFF) return InputForm::Utf32Be;
    markLength = 3;
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) return InputForm::Utf8Bom;
    markLength = 2;
    if (n >= 2 && s[0] == 0xFF && s[1] == 0xFE) return InputForm::Utf16Le;
    if (n >= 2 && s[0] == 0xFE && s[1] == 0xFF) return InputForm::Utf16Be;
    markLength = 0;
    return InputForm::Utf8;
}

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

}  // namespace

// A code unit of UTF-16 or UTF-32; a surrogate pair is joined, anything else
// that is no character is replaced.
std::size_t MarkedToUtf8::Unit(char32_t value, unsigned char* out) {
    const bool high = value >= 0xD800 && value <= 0xDBFF, low = value >= 0xDC00 && value <= 0xDFFF;
    const bool wide32 = form == InputForm::Utf32Le || form == InputForm::Utf32Be;
    std::size_t written = 0;
    if (highSurrogate_) {
        const char32_t first = highSurrogate_;
        highSurrogate_ = 0;
        if (low) return WriteToken(0x10000 + ((first - 0xD800) << 10) + (value - 0xDC00), out);
        ++replaced;
        written = WriteToken(REPLACEMENT_CHARACTER, out);
    }
    if (high && !wide32) {
        highSurrogate_ = value;
        return written;
    }
    const bool character = !high && !low && value <= 0x10FFFF;
    replaced += !character;
    return written + WriteToken(character ? value : REPLACEMENT_CHARACTER, out + written);
}

// A byte of UTF-8 after its mark: a sequence that cannot go on is one U+FFFD
// (its longest prefix that could), and the byte that broke it starts afresh.
std::size_t MarkedToUtf8::Utf8Byte(unsigned char b, unsigned char* out) {
    if (heldCount_ == 0 && b < 0x80) {
        *out = b;
        return 1;
    }
    held_[heldCount_++] = b;
    const auto need = static_cast<std::size_t>(Utf8SequenceLength(held_[0]));
    char32_t codePoint = 0;
    if (need > 0 && heldCount_ < need && StartsUtf8Character(held_, heldCount_)) return 0;
    if (need > 0 && heldCount_ == need && DecodeUtf8(held_, need, codePoint) != 0) {
        heldCount_ = 0;
        return WriteToken(codePoint, out);
    }
    ++replaced;
    const std::size_t written = WriteToken(REPLACEMENT_CHARACTER, out);
    const bool restart = heldCount_ > 1;
    heldCount_ = 0;
    return restart ? written + Utf8Byte(b, out + written) : written;
}

std::size_t MarkedToUtf8::Convert(const unsigned char* in, std::size_t length, unsigned char* out) {
    std::size_t written = 0;
    if (form == InputForm::Utf8Bom) {
        for (std::size_t i = 0; i < length; ++i) written += Utf8Byte(in[i], out + written);
        return written;
    }
    const bool wide32 = form == InputForm::Utf32Le || form == InputForm::Utf32Be;
    const bool little = form == InputForm::Utf16Le || form == InputForm::Utf32Le;
    const std::size_t unitSize = wide32 ? 4 : 2;
    for (std::size_t i = 0; i < length; ++i) {
        held_[heldCount_++] = in[i];
        if (heldCount_ < unitSize) continue;
        heldCount_ = 0;
        char32_t value = 0;
        for (std::size_t b = 0; b < unitSize; ++b) value = value << 8 | held_[little ? unitSize - 1 - b : b];
        written += Unit(value, out + written);
    }
    return written;
}

std::size_t MarkedToUtf8::Finish(unsigned char* out) {
    if (heldCount_ == 0 && !highSurrogate_) return 0;
    heldCount_ = 0;
    highSurrogate_ = 0;
    ++replaced;
    return WriteToken(REPLACEMENT_CHARACTER, out);
}

InputForm FormOfBytes(const unsigned char* bytes, std::size_t length, std::size_t& markLength) {
    const InputForm marked = FormOfMark(bytes, length, markLength);
    if (HasMark(marked)) return marked;
    Utf8Check check;
    return check.Feed(bytes, length).valid && check.StillUtf8AtEnd() ? InputForm::Utf8 : InputForm::Cp1251;
}

InputForm TextOfBytes(const unsigned char* bytes, std::size_t length, std::vector<unsigned char>& out,
                      std::uint64_t* replaced) {
    std::size_t mark = 0;
    const InputForm form = FormOfBytes(bytes, length, mark);
    if (replaced) *replaced = 0;
    if (HasMark(form)) {
        MarkedToUtf8 converter(form);
        out.resize(Utf8RoomFor(length - mark));
        std::size_t written = converter.Convert(bytes + mark, length - mark, out.data());
        written += converter.Finish(out.data() + written);
        out.resize(written);
        if (replaced) *replaced = converter.replaced;
    } else if (form == InputForm::Utf8) {
        out.assign(bytes, bytes + length);
    } else {
        out.resize(length * UTF8_PER_CP1251);
        out.resize(Cp1251ToUtf8(bytes, length, out.data()));
    }
    return form;
}

}  // namespace cyr
