#include "cp1251_utf8.h"

#include <cstdint>
#include <cstring>

#include "wide.h"

namespace cyr {

namespace {

// The table's UTF-8 of each byte; returns the bytes written.
std::size_t Utf8Narrow(const Utf8Table& table, const unsigned char* in, std::size_t length, unsigned char* out) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    static_assert(sizeof(detail::Utf8Of) == 4);
    unsigned char* const start = out;
    std::size_t i = 0;
    // Before the last eight bytes an entry is stored whole, its length byte
    // too, which the next overwrites: 3 bytes of room each are enough.
    while (length - i > 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        if ((word & HIGH_BITS) == 0) {  // ASCII eight bytes at a time
            std::memcpy(out, &word, 8);
            out += 8;
            i += 8;
            continue;
        }
        for (const std::size_t end = i + 8; i < end; ++i) {
            const detail::Utf8Of& u = table[in[i]];
            std::memcpy(out, &u, 4);
            out += u.length;
        }
    }
    for (; i < length; ++i) {
        const detail::Utf8Of& u = table[in[i]];
        std::memcpy(out, u.bytes, 3);
        out += u.length;
    }
    return static_cast<std::size_t>(out - start);
}

#ifdef CYR_WIDE
// Where the processor compresses bytes, 32 bytes at a time become their
// UTF-8: each is looked up as a lead and a trailing byte, and the trailing
// byte is dropped where there is none. A piece with a character of three
// bytes is left to the table, byte by byte. Returns the bytes read and moves
// `out` past the bytes written (room for 3 bytes each).
__attribute__((target("avx512bw,avx512vbmi,avx512vbmi2")))
std::size_t Utf8Wide(const Utf8Table& table, const unsigned char* in, std::size_t length, unsigned char*& out) {
    alignas(64) unsigned char leads[128], trails[128];
    for (int k = 0; k < 128; ++k) {
        leads[k] = table[0x80 + k].bytes[0];
        trails[k] = table[0x80 + k].bytes[1];
    }
    const __m512i leadLow = _mm512_load_si512(leads), leadHigh = _mm512_load_si512(leads + 64);
    const __m512i trailLow = _mm512_load_si512(trails), trailHigh = _mm512_load_si512(trails + 64);
    alignas(64) unsigned char twice[64];
    for (int k = 0; k < 64; ++k) twice[k] = static_cast<unsigned char>(k / 2);
    const __m512i pairs = _mm512_load_si512(twice);
    constexpr __mmask64 ODD = 0xAAAAAAAAAAAAAAAAu;
    const __m512i leadsOfTwo = _mm512_set1_epi8(static_cast<char>(0xC0));
    const __m512i leadsOfThree = _mm512_set1_epi8(static_cast<char>(0xE0));
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        const __m512i bytes = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, pairs, _mm512_maskz_loadu_epi8(0xFFFFFFFFu, in + i));
        const __mmask64 high = _mm512_movepi8_mask(bytes);
        const __m512i lead = _mm512_mask_blend_epi8(high, bytes, _mm512_permutex2var_epi8(leadLow, bytes, leadHigh));
        if (_mm512_mask_cmpge_epu8_mask(high, lead, leadsOfThree)) {
            out += Utf8Narrow(table, in + i, 32, out);
            continue;
        }
        const __m512i trail = _mm512_permutex2var_epi8(trailLow, bytes, trailHigh);
        const __mmask64 keep = ~ODD | (ODD & _mm512_mask_cmpge_epu8_mask(high, lead, leadsOfTwo));
        const __m512i utf8 = _mm512_maskz_compress_epi8(keep, _mm512_mask_blend_epi8(ODD, lead, trail));
        _mm512_storeu_si512(out, utf8);  // 3 bytes of room each: 96 here
        out += _mm_popcnt_u64(keep);
    }
    return i;
}

std::size_t Utf8WideWherePossible(const Utf8Table& table, const unsigned char* in, std::size_t length, unsigned char*& out) {
    static const bool wide = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
                             __builtin_cpu_supports("avx512vbmi2");
    return wide && length >= 256 ? Utf8Wide(table, in, length, out) : 0;
}
#else
std::size_t Utf8WideWherePossible(const Utf8Table&, const unsigned char*, std::size_t, unsigned char*&) { return 0; }
#endif

}  // namespace

std::size_t BytesToUtf8(const Utf8Table& table, const unsigned char* in, std::size_t length, unsigned char* out) {
    unsigned char* end = out;
    const std::size_t done = Utf8WideWherePossible(table, in, length, end);
    return static_cast<std::size_t>(end - out) + Utf8Narrow(table, in + done, length - done, end);
}

std::size_t Cp1251ToUtf8(const unsigned char* in, std::size_t length, unsigned char* out) {
    return BytesToUtf8(detail::UTF8_OF_CP1251, in, length, out);
}

}  // namespace cyr
