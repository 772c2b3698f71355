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

#include "repair.h"

namespace cyr {

struct MessageReport {
    unsigned messages = 0;
    unsigned textParts = 0, repairedParts = 0, refusedParts = 0;
    unsigned fields = 0, repairedFields = 0;  // header fields with text to read
};

// Whether a text is a message or a mailbox, to be repaired as one.
bool IsMail(std::string_view text);

std::string RepairMessage(std::string_view mail, Method method, MessageReport* report = nullptr);

}  // namespace cyr
