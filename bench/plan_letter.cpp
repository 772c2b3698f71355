/*
 * Builds a UTF-8 letter paragraph by paragraph, each garbled either as Windows-1251 bytes through
 * a scheme or as UTF-8 whose bytes are shown as characters.
 */
#include "plan_letter.h"

#include "cp1251_utf8.h"
#include "tokens.h"
#include "views.h"

namespace cyr::bench {

namespace {

constexpr int KOI8R_READ_AS_CP1251 = 3;

Bytes Utf8Of(const Bytes& cp1251) {
    Bytes out(cp1251.size() * UTF8_PER_CP1251);
    out.resize(Cp1251ToUtf8(cp1251.data(), cp1251.size(), out.data()));
    return out;
}

Bytes ShownAsCp1251(const Bytes& utf8) {
    // One byte can grow to three: 0x88 shown as Windows-1251 is the euro sign, E2 82 AC.
    Bytes out(utf8.size() * 3);
    std::size_t n = 0;
    for (const unsigned char b : utf8)
        n += WriteToken(b < 0x80 ? Token{b} : Token{HighHalf(CodePage::Cp1251)[b - 0x80]}, out.data() + n);
    out.resize(n);
    return out;
}

}  // namespace

Bytes PlanLetter(std::size_t length, bool mixed) {
    Bytes out;
    for (std::size_t p = 0; p < LETTER_PARAGRAPHS; ++p) {
        // The division drops the remainder: 4096 gives ten paragraphs of 409 bytes, 4090 in all.
        const Bytes russian = RussianText(length / LETTER_PARAGRAPHS);
        const Bytes part = mixed && p % 2 ? ShownAsCp1251(Utf8Of(russian)) : Utf8Of(Garble(russian, KOI8R_READ_AS_CP1251));
        out.insert(out.end(), part.begin(), part.end());
        out.push_back('\n');
        out.push_back('\n');
    }
    return out;
}

}  // namespace cyr::bench
