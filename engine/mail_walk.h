// The structure of a mail message: its header block, field by field; MIME
// parts by their boundaries, nested; a message within a message; and a
// mailbox of messages. Only structure is found here: byte ranges, the
// declared type, charset and transfer encoding of each part.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cyr {

struct HeaderField {
    std::size_t begin, colon, end;  // `end` after its line end (continuation lines included)
};

struct Entity {
    std::size_t begin = 0, headerEnd = 0;  // the fields
    std::size_t bodyBegin = 0, end = 0;    // the body, after the blank line that ends the fields
    std::vector<HeaderField> fields;
    std::string type;      // "text/plain", lower case; empty when not declared
    std::string charset;   // lower case, empty when not declared
    std::string encoding;  // the transfer encoding, lower case: empty, "7bit", "base64"...
    std::string boundary;  // of a multipart
    bool attachment = false;  // a disposition of attachment, or a file name
    std::vector<Entity> children;  // the parts of a multipart, the message of a message/rfc822
    std::string_view lineEnd = "\n";  // the line end its fields use
};

// The fields at `begin` and what follows them, up to `end`; `depth` counts
// the parts it lies within, and nesting stops at MAIL_DEPTH_MAX.
inline constexpr int MAIL_DEPTH_MAX = 32;
Entity WalkEntity(std::string_view message, std::size_t begin, std::size_t end, int depth = 0);

// Whether a text is a mail message: a header block of fields that mail
// always carries (From, Date, Received, Message-ID, MIME-Version...), two at
// least, ended by a blank line.
bool LooksLikeMessage(std::string_view text);

// The messages of a mailbox: each begins after its "From " line and ends
// before the blank line that parts it from the next. A text that is not a
// mailbox gives none.
struct MailboxMessage {
    std::size_t fromLine, begin, end;
};
std::vector<MailboxMessage> MailboxMessages(std::string_view text);

// A parameter of a structured field's value (charset, boundary, name), or "".
std::string FieldParameter(std::string_view value, std::string_view name);

// The value of a field, unfolded (line ends before continuation lines removed).
std::string FieldValue(std::string_view message, const HeaderField& field);

// A field's name, as written.
inline std::string_view FieldName(std::string_view message, const HeaderField& field) {
    return message.substr(field.begin, field.colon - field.begin);
}

bool SameName(std::string_view a, std::string_view b);

}  // namespace cyr
