/*
 * Splits mail into byte ranges and leaves the text itself unchanged. WalkEntity reads the fields
 * line by line, takes type, charset, boundary and encoding from them, and then descends:
 * WalkMultipart cuts the body at its boundary lines and calls WalkEntity for each part, one level
 * deeper. At any depth the offsets count from the start of the same text, so they are of use only
 * together with that text. LooksLikeMessage runs the same walk for the header alone, and
 * MailboxMessages gives the ranges of the messages in a mailbox.
 */
#include "mail_walk.h"

namespace cyr {

namespace {

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// Returns a view into `s`, so the characters behind `s` must outlive the result. A text of blanks
// alone gives an empty view.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// The end of the line at `at` (after its line end), and the length of that line end.
std::size_t LineEnd(std::string_view text, std::size_t at, std::size_t end, std::size_t& breakLength) {
    // For "ab\r\n" the scan stops at 2, breakLength is 2 and 4 is returned. The result less
    // breakLength is where the line's content ends; callers compare that with `at` to know a blank
    // line.
    std::size_t i = at;
    while (i < end && text[i] != '\n' && text[i] != '\r') ++i;
    breakLength = 0;
    // The LF is looked for only before `end`, so a CR that is the last byte of a range counts as a
    // line end of 1.
    if (i < end && text[i] == '\r') breakLength = i + 1 < end && text[i + 1] == '\n' ? 2 : 1;
    else if (i < end) breakLength = 1;
    return i + breakLength;
}

// A field name: printable characters but the colon, then the colon.
std::size_t ColonOfField(std::string_view text, std::size_t at, std::size_t end) {
    // The name needs one character at least and must touch its colon: "Subject: x" gives 7, while
    // ": x" and "Sub ject: x" give npos. Bytes of 0x80 and above end the name too, whether char is
    // signed or not.
    std::size_t i = at;
    while (i < end && text[i] > ' ' && text[i] < 0x7F && text[i] != ':') ++i;
    return i > at && i < end && text[i] == ':' ? i : std::string_view::npos;
}

// The fields that every mail message carries, one or another of them.
constexpr std::string_view MAIL_FIELDS[] = {"from", "date", "received", "message-id", "mime-version",
                                            "return-path", "delivered-to", "to", "content-type"};

bool IsMailField(std::string_view name) {
    for (std::string_view f : MAIL_FIELDS)
        if (SameName(name, f)) return true;
    return false;
}

// The line at `at` is a boundary line of `boundary`: "--boundary" or
// "--boundary--", then only white space.
bool IsBoundaryLine(std::string_view text, std::size_t at, std::size_t end, std::string_view boundary, bool& closing) {
    // The length is tested against `end` first, as compare itself would read on into the text
    // after this entity.
    if (end - at < boundary.size() + 2 || text.compare(at, 2, "--") != 0 ||
        text.compare(at + 2, boundary.size(), boundary) != 0)
        return false;
    std::size_t i = at + 2 + boundary.size();
    // Set before the rest of the line is checked, so it means something only when the function
    // returns true.
    closing = i + 1 < end && text[i] == '-' && text[i + 1] == '-';
    if (closing) i += 2;
    while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Keeps the boundary "abc" from matching the line "--abcd", which may belong to a nested
    // multipart.
    return i == end || text[i] == '\r' || text[i] == '\n';
}

void WalkMultipart(std::string_view text, Entity& e, int depth) {
    std::size_t at = e.bodyBegin;
    // npos while no part is open, so the preamble before the first boundary line gives no child.
    std::size_t partBegin = std::string_view::npos;
    std::size_t lineBreakBefore = 0;  // the line end that ends the line before `at`
    while (at < e.end) {
        std::size_t breakLength = 0;
        const std::size_t next = LineEnd(text, at, e.end, breakLength);
        bool closing = false;
        // Two boundary lines in a row give no part between them: the line end before the second
        // belongs to the first, so the part would end before partBegin.
        if (IsBoundaryLine(text, at, e.end, e.boundary, closing)) {
            // The line end before a boundary line belongs to the boundary.
            if (partBegin != std::string_view::npos && at - lineBreakBefore >= partBegin)
                e.children.push_back(WalkEntity(text, partBegin, at - lineBreakBefore, depth + 1));
            // The next part begins after this line. After a closing boundary the walk stops, so
            // the epilogue is in no child.
            partBegin = closing ? std::string_view::npos : next;
            if (closing) return;
        }
        lineBreakBefore = breakLength;
        at = next;
    }
    // Without a closing boundary, as in a message cut short, the last part runs to the end of the
    // entity.
    if (partBegin != std::string_view::npos && partBegin < e.end) e.children.push_back(WalkEntity(text, partBegin, e.end, depth + 1));
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string FieldValue(std::string_view message, const HeaderField& field) {
    std::string out;
    // The blank after the colon and those that begin continuation lines are kept: "Subject: a\r\n
    // b" gives " a b".
    for (std::size_t i = field.colon + 1; i < field.end; ++i)
        if (message[i] != '\r' && message[i] != '\n') out += message[i];
    return out;
}

std::string FieldParameter(std::string_view value, std::string_view name) {
    // The search starts at the first ';', so the main value is never taken for a parameter. In
    // "text/plain; charset=koi8-r" the key is "charset" and the result "koi8-r". The first
    // parameter of that name wins.
    std::size_t i = value.find(';');
    while (i != std::string_view::npos) {
        ++i;
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
        const std::size_t equals = value.find('=', i);
        if (equals == std::string_view::npos) return "";
        const std::string_view key = Trimmed(value.substr(i, equals - i));
        std::size_t v = equals + 1;
        while (v < value.size() && (value[v] == ' ' || value[v] == '\t')) ++v;
        std::string result;
        if (v < value.size() && value[v] == '"') {
            // A backslash makes the next character literal, so \" does not end the value. The
            // search for ';' resumes at the closing quote, so a ';' within the quotes parts
            // nothing.
            for (++v; v < value.size() && value[v] != '"'; ++v) {
                if (value[v] == '\\' && v + 1 < value.size()) ++v;
                result += value[v];
            }
            i = value.find(';', v);
        } else {
            i = value.find(';', v);
            result = Trimmed(value.substr(v, i == std::string_view::npos ? std::string_view::npos : i - v));
        }
        if (SameName(key, name)) return result;
    }
    return "";
}

Entity WalkEntity(std::string_view text, std::size_t begin, std::size_t end, int depth) {
    Entity e;
    e.begin = begin;
    e.end = end;
    std::size_t at = begin;
    bool firstLine = true;
    while (at < end) {
        std::size_t breakLength = 0;
        const std::size_t next = LineEnd(text, at, end, breakLength);
        // headerEnd to bodyBegin is then just this line's own line end.
        if (next - breakLength == at) {  // the blank line that ends the fields
            e.headerEnd = at;
            e.bodyBegin = next;
            break;
        }
        // A continuation line lengthens the field before it. With no field yet there is nothing to
        // continue, so such a line fails the colon test and begins the body.
        if ((text[at] == ' ' || text[at] == '\t') && !e.fields.empty()) {
            e.fields.back().end = next;
        } else {
            const std::size_t colon = ColonOfField(text, at, next);
            if (colon == std::string_view::npos) {  // no blank line: the body begins here
                e.headerEnd = e.bodyBegin = at;
                break;
            }
            e.fields.push_back({at, colon, next});
        }
        // The first line decides for the whole entity; what is later written into it uses the same
        // line end.
        if (firstLine) e.lineEnd = breakLength == 2 ? "\r\n" : breakLength == 1 && text[next - 1] == '\r' ? "\r" : "\n";
        firstLine = false;
        at = next;
    }
    // The fields ran up to `end` without a blank line, so the body is empty.
    if (at >= end) e.headerEnd = e.bodyBegin = end;
    for (const HeaderField& f : e.fields) {
        const std::string_view name = FieldName(text, f);
        const std::string value = FieldValue(text, f);
        if (SameName(name, "content-type")) {
            // Without a ';' this is npos, and substr then takes the whole value.
            const std::size_t semicolon = value.find(';');
            e.type = Lowered(Trimmed(std::string_view(value).substr(0, semicolon)));
            e.charset = Lowered(FieldParameter(value, "charset"));
            // Not lowered, unlike the charset: IsBoundaryLine compares it byte for byte.
            e.boundary = FieldParameter(value, "boundary");
            e.attachment = e.attachment || !FieldParameter(value, "name").empty();
        } else if (SameName(name, "content-transfer-encoding")) {
            e.encoding = Lowered(Trimmed(value));
        } else if (SameName(name, "content-disposition")) {
            e.attachment = e.attachment || Lowered(Trimmed(value)).rfind("attachment", 0) == 0 ||
                           !FieldParameter(value, "filename").empty();
        }
    }
    // At the limit the entity keeps its fields but gets no children, which bounds the recursion
    // with WalkMultipart.
    if (depth >= MAIL_DEPTH_MAX) return e;
    if (e.type.rfind("multipart/", 0) == 0 && !e.boundary.empty()) {
        WalkMultipart(text, e, depth);
    } else if (e.type == "message/rfc822" && (e.encoding.empty() || e.encoding == "7bit" || e.encoding == "8bit")) {
        // Read in place, so only where the transfer encoding leaves the bytes as they are: a
        // decoded message would need offsets of its own.
        e.children.push_back(WalkEntity(text, e.bodyBegin, e.end, depth + 1));
    }
    return e;
}

bool LooksLikeMessage(std::string_view text) {
    // Starting at the depth limit reads the header and leaves the parts alone.
    const Entity e = WalkEntity(text, 0, text.size(), MAIL_DEPTH_MAX);
    if (e.bodyBegin == e.headerEnd && e.bodyBegin < text.size()) return false;  // no blank line after the fields
    int known = 0;
    // Fields are counted, not different names, so two Received fields are enough.
    for (const HeaderField& f : e.fields) known += IsMailField(FieldName(text, f));
    return known >= 2;
}

std::vector<MailboxMessage> MailboxMessages(std::string_view text) {
    std::vector<MailboxMessage> out;
    if (text.compare(0, 5, "From ") != 0) return out;
    std::size_t at = 0, lineBefore = 0;
    // The first line counts as if a blank line came before it, so the "From " just tested opens
    // the first message.
    bool blankBefore = true;
    while (at < text.size()) {
        std::size_t breakLength = 0;
        const std::size_t next = LineEnd(text, at, text.size(), breakLength);
        if (blankBefore && text.compare(at, 5, "From ") == 0) {
            // The blank line before a "From " line parts the messages: it is no message's.
            if (!out.empty()) out.back().end = lineBefore;
            // The end is set to that of the text for now, and cut back when another "From " line
            // is found. In "From a\nX: 1\n\nFrom b\n" the first message begins at 7 and ends at
            // 12, where the blank line begins.
            out.push_back({at, next, text.size()});
        }
        blankBefore = next - breakLength == at;
        lineBefore = at;
        at = next;
    }
    return out;
}

}  // namespace cyr
