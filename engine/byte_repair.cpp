#include "byte_repair.h"

#include <cstdint>

#include "reading_pass.h"
#include "readings.h"
#include "tokens.h"

namespace cyr {

namespace {

// What a byte reading makes of the character of Windows-1251 byte `b`.
Token RepairOfByte(int reading, int b) {
    const Token shown = b < 0x80 ? static_cast<Token>(b) : HighHalf(CodePage::Cp1251)[b - 0x80];
    ReadingState state;
    StartReading(state, reading);
    Token out[PASS_OUTPUT_MAX];
    ReadToken(state, shown, out);  // one token in, one out: an 8-bit pass holds nothing back
    return out[0];
}

}  // namespace

bool IsByteReading(int reading) {
    const Reading& r = READINGS[reading];
    return r.passes == 1 && (r.scheme != 0 || r.encoding != CodePage::Utf8);
}

Cp1251Repair Cp1251RepairOf(int reading) {
    Cp1251Repair repair{};
    for (int b = 0; b < 256; ++b) {
        const int byte = Cp1251Byte(RepairOfByte(reading, b));
        repair.bytes[b] = byte < 0 ? '?' : static_cast<unsigned char>(byte);
        repair.lacking[b] = byte < 0 ? LACKING : 0;
        repair.lacks = repair.lacks || byte < 0;
    }
    return repair;
}

Utf8Table Utf8RepairOf(int reading) {
    Utf8Table table{};
    for (int b = 0; b < 256; ++b) {
        unsigned char bytes[4];
        const std::size_t n = WriteToken(RepairOfByte(reading, b), bytes);
        table[b] = {{bytes[0], bytes[1], bytes[2]}, static_cast<unsigned char>(n)};
    }
    return table;
}

std::size_t CountLacking(const Cp1251Repair& repair, const unsigned char* in, std::size_t length) {
    if (!repair.lacks) return 0;
    // The marks looked up as a recoding is (which keeps bytes below 0x80),
    // then counted by their top bits in a loop the compiler makes wide.
    constexpr std::size_t PIECE = 4096;
    unsigned char marks[PIECE];
    std::size_t count = 0;
    for (std::size_t at = 0; at < length; at += PIECE) {
        const std::size_t n = length - at < PIECE ? length - at : PIECE;
        ApplyMap(repair.lacking, in + at, marks, n);
        std::uint32_t marked = 0;
        for (std::size_t k = 0; k < n; ++k) marked += marks[k] >> 7;
        count += marked;
    }
    return count;
}

}  // namespace cyr
