#include "recode.h"

#include "wide.h"

namespace cyr {
namespace {

#ifdef CYR_WIDE
// Where the processor has byte permutes across two registers, the upper half
// of the map fits in two of them and 64 bytes are looked up at once; bytes
// below 0x80 are kept by their clear top bit. Returns how many bytes it did.
__attribute__((target("avx512bw,avx512vbmi")))
std::size_t ApplyWide(const ByteMap& map, const unsigned char* in, unsigned char* out, std::size_t length) {
    const __m512i fromC0 = _mm512_loadu_si512(map.data() + 0xC0);
    const __m512i from80 = _mm512_loadu_si512(map.data() + 0x80);
    std::size_t done = 0;
    for (; done + 64 <= length; done += 64) {
        const __m512i bytes = _mm512_loadu_si512(in + done);
        const __m512i recoded = _mm512_permutex2var_epi8(from80, bytes, fromC0);
        _mm512_storeu_si512(out + done, _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), bytes, recoded));
    }
    return done;
}

std::size_t ApplyWideWherePossible(const ByteMap& map, const unsigned char* in, unsigned char* out, std::size_t length) {
    if (!__builtin_cpu_supports("avx512bw") || !__builtin_cpu_supports("avx512vbmi")) return 0;
    return ApplyWide(map, in, out, length);
}
#else
std::size_t ApplyWideWherePossible(const ByteMap&, const unsigned char*, unsigned char*, std::size_t) { return 0; }
#endif

}  // namespace

void ApplyMap(const ByteMap& map, const unsigned char* in, unsigned char* out, std::size_t length) {
    for (std::size_t i = ApplyWideWherePossible(map, in, out, length); i < length; ++i) out[i] = map[in[i]];
}

void ApplyScheme(const unsigned char* in, unsigned char* out, std::size_t length, int scheme) {
    ApplyMap(SCHEME_MAPS[scheme], in, out, length);
}

void ApplyScheme(unsigned char* buffer, std::size_t length, int scheme) {
    ApplyScheme(buffer, buffer, length, scheme);
}

}  // namespace cyr
