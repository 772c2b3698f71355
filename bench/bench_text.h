// Russian text for the speed benchmarks, in Windows-1251, and the garbled
// forms of it that the engine repairs.
#pragma once

#include <cstddef>
#include <vector>

namespace cyr::bench {

using Bytes = std::vector<unsigned char>;

// The business letter beside this file, in Windows-1251 with CR LF line ends,
// repeated until the text is exactly `length` bytes long.
Bytes RussianText(std::size_t length);

// The bytes that `scheme` turns back into `text`: every high-bit byte is
// replaced by the lowest code that the scheme maps onto it.
Bytes Garble(const Bytes& text, int scheme);

// The text with every high-bit byte written as a quoted-printable escape.
Bytes QuotedPrintable(const Bytes& text);

}  // namespace cyr::bench
