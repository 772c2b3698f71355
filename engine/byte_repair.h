// A reading of one 8-bit pass applied to Windows-1251 bytes through one table
// of 256 entries, with no character in between: the fast path of the command
// line, which reads Windows-1251 bytes, and of their repair into UTF-8.
#pragma once

#include <cstddef>

#include "cp1251_utf8.h"
#include "recode.h"

namespace cyr {

// Whether a reading turns each character into one, the same wherever it
// stands: one pass, not of UTF-8.
bool IsByteReading(int reading);

// The repair of each Windows-1251 byte as a Windows-1251 byte; a character
// that code page lacks is written as '?' and marked in `lacking`.
inline constexpr unsigned char LACKING = 0x80;
struct Cp1251Repair {
    ByteMap bytes;
    ByteMap lacking;  // LACKING where bytes[b] stands for a character Windows-1251 lacks, else 0
    bool lacks;       // some byte does
};
Cp1251Repair Cp1251RepairOf(int reading);

// The repair of each Windows-1251 byte in UTF-8.
Utf8Table Utf8RepairOf(int reading);

// How many of `length` bytes the repair writes as '?'.
std::size_t CountLacking(const Cp1251Repair& repair, const unsigned char* in, std::size_t length);

}  // namespace cyr
