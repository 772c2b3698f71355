// Whether a file's bytes are a text at all: a file whose start holds a zero
// byte (but for UTF-16 or UTF-32 after a byte-order mark) or begins with the
// signature of an image or an archive is no letter to repair.
#pragma once

#include <cstddef>

namespace cyr {

enum class FileKind { Text, ZeroByte, Png, Jpeg, Gif, Pdf, Zip, Gzip };
inline constexpr int FILE_KIND_COUNT = 8;

// The bytes of a file's start looked at for a zero byte.
inline constexpr std::size_t FILE_START = 8192;

FileKind KindOfFile(const unsigned char* bytes, std::size_t length);

// Its name, for front ends and logs: "text", "zero-byte", "png"...
const char* FileKindName(FileKind kind);

}  // namespace cyr
