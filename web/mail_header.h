// The header block at the start of a saved mail message. A message's header
// and its body are often written differently (encoded-words in the header,
// an 8-bit or quoted-printable body in another charset), so the page repairs
// each on its own.
#pragma once

#include <cstddef>

namespace cyr::web {

// A header block is looked for this far into a text.
inline constexpr std::size_t MAIL_HEADER_REACH = 1 << 16;

// The length in bytes of the header block that `text` starts with, up to and
// including the empty line that ends it; 0 when the text does not start with
// one: at least two header fields ("Name: value", the name printable ASCII
// without a colon), each line a field or the continuation of one.
std::size_t MailHeaderLength(const unsigned char* text, std::size_t length);

}  // namespace cyr::web
