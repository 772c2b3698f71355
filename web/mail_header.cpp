/*
 * Reads the text line by line, counting fields, until an empty line accepts the block or some
 * other line rules it out. Nothing is copied: the result is an offset at which the caller can
 * split the text.
 */
#include "mail_header.h"

namespace cyr::web {

namespace {

constexpr std::size_t FIELDS_REQUIRED = 2;

bool IsFieldNameByte(unsigned char c) { return c > 0x20 && c < 0x7F && c != ':'; }

// Whether a line (without its end) starts a header field.
bool StartsField(const unsigned char* line, std::size_t length) {
    std::size_t i = 0;
    while (i < length && IsFieldNameByte(line[i])) ++i;
    return i > 0 && i < length && line[i] == ':';
}

}  // namespace

std::size_t MailHeaderLength(const unsigned char* text, std::size_t length) {
    if (length > MAIL_HEADER_REACH) length = MAIL_HEADER_REACH;
    std::size_t fields = 0;
    std::size_t at = 0;
    while (at < length) {
        std::size_t end = at;
        while (end < length && text[end] != '\n') ++end;
        if (end == length) return 0;  // no end of the block within reach
        // Dropping the CR lets CRLF and LF text both show the empty line as length 0.
        const std::size_t lineLength = end > at && text[end - 1] == '\r' ? end - 1 - at : end - at;
        const unsigned char* line = text + at;
        at = end + 1;
        // "Subject: a" and an empty line give 0, as one field is too few. Returning here also
        // makes line[0] below valid.
        if (lineLength == 0) return fields >= FIELDS_REQUIRED ? at : 0;
        if (line[0] == ' ' || line[0] == '\t') {
            if (fields == 0) return 0;
        } else if (StartsField(line, lineLength)) {
            ++fields;
        } else {
            return 0;
        }
    }
    return 0;
}

}  // namespace cyr::web
