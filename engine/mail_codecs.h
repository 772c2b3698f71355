// The byte forms of mail: charset names as mail programs write them, base64
// and quoted-printable bodies, and RFC 2047 encoded-words, each both ways.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "views.h"

namespace cyr {

using Bytes = std::string;  // bytes as they are, any value

// The code page a charset name stands for (without case; a language after
// '*' ignored); false when the name is not one of them.
bool CharsetPage(std::string_view name, CodePage& page);

// A body's transfer encoding undone. Base64 ignores what is not of its
// alphabet; quoted-printable keeps a malformed escape as it is and drops soft
// line breaks ended by CR LF, LF or CR.
Bytes DecodeBase64(std::string_view text);
Bytes DecodeQuotedPrintable(std::string_view text);

// The same done: base64 in lines of 76 characters, quoted-printable in lines
// of at most 76 with soft breaks, the text's own line ends kept as `lineEnd`.
Bytes EncodeBase64(std::string_view bytes, std::string_view lineEnd);
Bytes EncodeQuotedPrintable(std::string_view bytes, std::string_view lineEnd);

// Bytes in a code page (UTF-8 included: an ill-formed byte is read as its
// Windows-1251 character) as UTF-8.
std::string ToUtf8(std::string_view bytes, CodePage page);

// UTF-8 text as encoded-words of charset utf-8 ("B"), each at most 75
// characters, folded with `fold` ("\r\n " or "\n ") between them, a character
// never split between two words.
std::string EncodedWordsOf(std::string_view utf8, std::string_view fold);

}  // namespace cyr
