// A mail message or mailbox as a person reads it: the fields a reader shows,
// decoded and repaired; each text part repaired (HTML as its text, without
// tags; of the forms of a multipart/alternative the plain one); and the
// attachments by name and size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "repair_outcome.h"

namespace cyr {

struct ReadableMessage {
    struct Field {
        std::string name, text;  // UTF-8
    };
    struct Attachment {
        std::string name, type;  // UTF-8; the name may be empty
        std::size_t size;        // bytes, decoded
    };
    std::vector<Field> fields;       // From, To, Cc, Date, Subject, in the message's order
    std::vector<std::string> texts;  // UTF-8, repaired
    std::vector<Attachment> attachments;
};

std::vector<ReadableMessage> ReadMail(std::string_view mail, Method method);

// Every text of an HTML document, its tags dropped, its entities read, a line
// end where a block ends.
std::string HtmlAsText(std::string_view html);

}  // namespace cyr
