/*
 * Recognises a byte-order mark and turns wide units into UTF-8. Convert keeps a half-read unit and
 * an unpaired high surrogate between calls, so pieces may be cut anywhere but must come in order;
 * Finish then tells whether either was left over.
 */
#include "wide_input.h"

#include "tokens.h"

namespace cyr::cli {

WideForm FormOfMark(const unsigned char* s, std::size_t n, std::size_t& markLength) {
    // FF FE 00 00 opens UTF-32 little-endian rather than UTF-16 starting with U+0000.
    markLength = 4;
    if (n >= 4 && s[0] == 0xFF && s[1] == 0xFE && s[2] == 0 && s[3] == 0) return WideForm::Utf32Le;
    if (n >= 4 && s[0] == 0 && s[1] == 0 && s[2] == 0xFE && s[3] == 0xFF) return WideForm::Utf32Be;
    markLength = 2;
    if (n >= 2 && s[0] == 0xFF && s[1] == 0xFE) return WideForm::Utf16Le;
    if (n >= 2 && s[0] == 0xFE && s[1] == 0xFF) return WideForm::Utf16Be;
    markLength = 0;
    return WideForm::None;
}

std::size_t WideToUtf8::Convert(const unsigned char* in, std::size_t length, unsigned char* out, bool& valid) {
    const bool wide32 = form == WideForm::Utf32Le || form == WideForm::Utf32Be;
    const bool little = form == WideForm::Utf16Le || form == WideForm::Utf32Le;
    const std::size_t unitSize = wide32 ? 4 : 2;
    std::size_t written = 0;
    valid = true;
    for (std::size_t i = 0; i < length; ++i) {
        unit_[unitCount_++] = in[i];
        if (unitCount_ < unitSize) continue;
        unitCount_ = 0;
        char32_t value = 0;
        // The most significant byte goes in first: 41 04 read as little-endian gives 0x0441.
        for (std::size_t b = 0; b < unitSize; ++b) value = value << 8 | unit_[little ? unitSize - 1 - b : b];
        const bool high = value >= 0xD800 && value <= 0xDBFF, low = value >= 0xDC00 && value <= 0xDFFF;
        if (!wide32 && highSurrogate_ && low) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            written += WriteToken(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (value - 0xDC00), out + written);
            highSurrogate_ = 0;
        } else if (highSurrogate_ || low || (wide32 && high) || value > 0x10FFFF) {
            // consumed_ does not count the current unit yet, so it is that unit's offset; a high
            // surrogate left without its low half lies one unit earlier.
            invalidAt = consumed_ - (highSurrogate_ ? unitSize : 0);
            valid = false;
            return written;
        } else if (high) {
            highSurrogate_ = value;
        } else {
            written += WriteToken(value, out + written);
        }
        consumed_ += unitSize;
    }
    return written;
}

bool WideToUtf8::Finish() {
    if (unitCount_ == 0 && !highSurrogate_) return true;
    // Only UTF-16 ever stores a high surrogate, so the step back over it is two bytes.
    invalidAt = consumed_ - (highSurrogate_ ? 2 : 0);
    return false;
}

}  // namespace cyr::cli
