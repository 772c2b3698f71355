// A mail message or mailbox repaired part by part: each text part's transfer
// encoding undone, its declared charset read as evidence (the plan decides
// what its text really is), and, where its text changed, written back as
// UTF-8 with charset=utf-8 in a transfer encoding that carries it; each header
// field whose text changed as UTF-8 encoded-words. Everything else comes out
// byte for byte: the order of the fields, Received lines, boundaries,
// attachments, the "From " lines of a mailbox.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail_walk.h"
#include "repair_outcome.h"
#include "text_plan.h"

namespace cyr {

struct MessageReport {
    unsigned messages = 0;
    unsigned textParts = 0, repairedParts = 0, refusedParts = 0;
    unsigned fields = 0, repairedFields = 0;  // header fields with text to read
};

// A piece of a field's value: plain text, or what a run of encoded-words (or
// of 8-bit bytes) stands for.
struct Segment {
    std::string raw;
    std::string text;  // UTF-8
    bool encoded;      // a run of encoded-words or raw 8-bit bytes
};

// A field's value read: its encoded-words decoded by their charsets, and the
// whole decided as one text.
struct FieldText {
    std::vector<Segment> segments;
    std::string text;        // UTF-8, repaired
    bool encoded = false;    // it had encoded-words or 8-bit bytes
    bool changed = false;    // a reading repaired them
    RepairOutcome outcome{Refusal::None, READING_UNCHANGED, 0};
};
FieldText ReadField(std::string_view value, Method method);

// A text part's body read: its transfer encoding undone, its bytes read in
// its declared charset, and the plan of its text.
struct BodyText {
    std::string text;      // UTF-8 as declared
    Plan plan;
    std::string repaired;  // UTF-8
    std::vector<std::size_t> partEnds;  // where each part of the plan ends in `repaired`
};
BodyText ReadBody(std::string_view message, const Entity& e, Method method);

// A part whose text is read: text/* (or undeclared), not an attachment.
bool IsTextPart(const Entity& e);

// Whether a text is a message or a mailbox, to be repaired as one.
bool IsMail(std::string_view text);

std::string RepairMessage(std::string_view mail, Method method, MessageReport* report = nullptr);

}  // namespace cyr
