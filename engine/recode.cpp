#include "recode.h"

namespace cyr {

void ApplyScheme(const unsigned char* in, unsigned char* out, std::size_t length, int scheme) {
    const ByteMap& map = SCHEME_MAPS[scheme];
    for (std::size_t i = 0; i < length; ++i) out[i] = map[in[i]];
}

void ApplyScheme(unsigned char* buffer, std::size_t length, int scheme) {
    ApplyScheme(buffer, buffer, length, scheme);
}

}  // namespace cyr
