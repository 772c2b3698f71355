/*
 * Classifies a file by its leading bytes: signatures are tried first, then wide byte-order marks,
 * and a search for a zero byte settles the rest.
 */
#include "file_signature.h"

#include <cstring>
#include <string_view>

namespace cyr {

namespace {

struct Signature {
    std::string_view bytes;
    FileKind kind;
};

using namespace std::string_view_literals;

constexpr Signature SIGNATURES[] = {
    {"\x89PNG\r\n\x1A\n"sv, FileKind::Png}, {"\xFF\xD8\xFF"sv, FileKind::Jpeg}, {"GIF87a"sv, FileKind::Gif},
    {"GIF89a"sv, FileKind::Gif},           {"%PDF-"sv, FileKind::Pdf},        {"PK\x03\x04"sv, FileKind::Zip},
    {"PK\x05\x06"sv, FileKind::Zip},       {"\x1F\x8B"sv, FileKind::Gzip},
};

// The byte-order marks of the forms whose text holds zero bytes.
constexpr std::string_view WIDE_MARKS[] = {"\xFF\xFE"sv, "\xFE\xFF"sv, "\x00\x00\xFE\xFF"sv};

// Indexed by the value of FileKind, so the order must follow the enum; the assertion checks only
// the count.
constexpr const char* NAMES[] = {"text", "zero-byte", "png", "jpeg", "gif", "pdf", "zip", "gzip"};
static_assert(sizeof NAMES / sizeof *NAMES == FILE_KIND_COUNT);

bool StartsWith(const unsigned char* bytes, std::size_t length, std::string_view start) {
    return length >= start.size() && std::memcmp(bytes, start.data(), start.size()) == 0;
}

}  // namespace

FileKind KindOfFile(const unsigned char* bytes, std::size_t length) {
    for (const Signature& s : SIGNATURES)
        if (StartsWith(bytes, length, s.bytes)) return s.kind;
    // Must precede the zero search, since UTF-16 "A" after FF FE is 41 00. FF FE also matches the
    // UTF-32 mark FF FE 00 00.
    for (std::string_view mark : WIDE_MARKS)
        if (StartsWith(bytes, length, mark)) return FileKind::Text;
    // A zero at offset 8192 or later goes unseen; an empty file comes out as Text.
    const std::size_t start = length < FILE_START ? length : FILE_START;
    return std::memchr(bytes, 0, start) ? FileKind::ZeroByte : FileKind::Text;
}

const char* FileKindName(FileKind kind) { return NAMES[static_cast<int>(kind)]; }

}  // namespace cyr
