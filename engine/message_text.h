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
        RepairOutcome outcome;   // what was done to its letters and its encoded-words
    };
    // A text part as read, and each part of it with what was done to it: the
    // parts of its plan, where each ends in `text`, or one for an HTML part,
    // whose text is not its repair's.
    struct TextPart {
        std::size_t end;
        RepairOutcome outcome;
    };
    struct Text {
        std::string text;  // UTF-8, repaired
        std::vector<TextPart> parts;
    };
    struct Attachment {
        std::string name, type;  // UTF-8; the name may be empty
        std::size_t size;        // bytes, decoded
    };
    std::vector<Field> fields;       // From, To, Cc, Date, Subject, in the message's order
    std::vector<Text> texts;
    std::vector<Attachment> attachments;
};

std::vector<ReadableMessage> ReadMail(std::string_view mail, Method method);

// Every text of an HTML document, its tags dropped, its entities read, a line
// end where a block ends.
std::string HtmlAsText(std::string_view html);

}  // namespace cyr
