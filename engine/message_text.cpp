/*
 * Turns raw mail into the messages a reader shows. ReadMail splits the input into messages, walks
 * each one's entity tree, reads the listed header fields through ReadField and hands the tree to
 * Read. Read recurses down to the leaves: a text part goes through ReadBody, and through
 * HtmlAsText if it is HTML, while any other leaf is listed as an attachment. Entity and field
 * offsets count from the start of the whole mail, so that same view is passed down at every level.
 */
#include "message_text.h"

#include "mail_codecs.h"
#include "mail_walk.h"
#include "message_repair.h"
#include "tokens.h"
#include "transfer.h"

namespace cyr {

namespace {

// The order here has no effect on the result: ReadMail follows the message's own order and keeps a
// repeated field each time it occurs.
constexpr std::string_view SHOWN_FIELDS[] = {"from", "to", "cc", "date", "subject"};

bool IsShown(std::string_view name) {
    for (std::string_view f : SHOWN_FIELDS)
        if (SameName(name, f)) return true;
    return false;
}

// Tags after which a line ends.
constexpr std::string_view BLOCK_TAGS[] = {"br", "p", "/p", "div", "/div", "tr", "/tr", "li", "/li", "h1", "h2",
                                           "h3", "/h1", "/h2", "/h3", "/table", "blockquote", "/blockquote", "hr"};
// Elements whose content is not text.
constexpr std::string_view HIDDEN_ELEMENTS[] = {"script", "style", "head", "title"};

// ASCII only, so the bytes of multi-byte UTF-8 characters pass through untouched: 'B' (66) becomes
// 'b' (98).
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

constexpr bool IsAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The name of the tag at `at` (its '<'), in lower case, with a '/' before it when it closes.
std::string TagName(std::string_view html, std::size_t at) {
    std::string name;
    std::size_t i = at + 1;
    if (i < html.size() && html[i] == '/') {
        name.push_back('/');
        ++i;
    }
    // The name ends at the first character that is no ASCII letter or digit, so "<br/>" and "<BR
    // class=x>" both give "br", and "<!--" gives an empty name that matches no list.
    for (; i < html.size() && IsAlphanumeric(html[i]); ++i) name.push_back(Lower(html[i]));
    return name;
}

bool Closes(std::string_view tag, std::string_view element) {
    return tag.size() == element.size() + 1 && tag[0] == '/' && tag.substr(1) == element;
}

// Inside this unnamed namespace the name hides the mail part of the same name, which is why later
// code spells that one cyr::Entity.
struct Entity {
    const char* name;
    char32_t cp;
};
constexpr Entity ENTITIES[] = {{"nbsp", 0xA0}, {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'},
                               {"apos", '\''}, {"laquo", 0xAB}, {"raquo", 0xBB}, {"mdash", 0x2014},
                               {"ndash", 0x2013}, {"hellip", 0x2026}, {"copy", 0xA9}};

// The character an entity at `at` stands for and its length, or 0.
std::size_t EntityAt(std::string_view html, std::size_t at, char32_t& cp) {
    const std::size_t semicolon = html.find(';', at);
    // At most nine characters may stand between '&' and ';', so a bare ampersand in prose does not
    // pair with a distant semicolon. "&#x1F600;" has its ';' at offset 8 and passes.
    if (semicolon == std::string_view::npos || semicolon - at > 10) return 0;
    const std::string_view name = html.substr(at + 1, semicolon - at - 1);
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        char32_t v = 0;
        for (std::size_t i = hex ? 2 : 1; i < name.size(); ++i) {
            const char c = Lower(name[i]);
            const int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            // The range is checked before each multiplication, so v cannot overflow 32 bits
            // however many digits follow.
            if (d < 0 || v > 0x10FFFF) return 0;
            v = v * (hex ? 16 : 10) + static_cast<char32_t>(d);
        }
        // A reference without digits, such as "&#x;", also ends here, since v is still 0.
        // Surrogates are refused because they have no UTF-8 form.
        if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
        cp = v;
        return semicolon + 1 - at;
    }
    for (const Entity& e : ENTITIES)
        if (name == e.name) {
            cp = e.cp;
            return semicolon + 1 - at;
        }
    // On 0 the caller copies the '&' as an ordinary character, so an unknown entity stays in the
    // text as written.
    return 0;
}

}  // namespace

std::string HtmlAsText(std::string_view html) {
    std::string out;
    std::string hidden;  // the element whose content is skipped
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const std::size_t close = html.find('>', i);
            const std::string name = TagName(html, i);
            // Moves past the tag before anything else is decided, so each branch below can simply
            // continue. A '<' with no '>' after it drops the rest of the input.
            i = close == std::string_view::npos ? html.size() : close + 1;
            if (!hidden.empty()) {
                // While an element is hidden only its own closing tag counts: a title inside a
                // head neither replaces it nor ends it, and block tags there add no line end.
                if (Closes(name, hidden)) hidden.clear();
                continue;
            }
            for (std::string_view h : HIDDEN_ELEMENTS)
                if (name == h) hidden = name;
            // Neighbouring block tags share one line end, and none opens the text: "<p>a</p><p>b"
            // gives "a", a line end, "b".
            for (std::string_view b : BLOCK_TAGS)
                if (name == b && !out.empty() && out.back() != '\n') out += '\n';
            continue;
        }
        if (!hidden.empty()) {
            ++i;
            continue;
        }
        if (html[i] == '&') {
            char32_t cp = 0;
            if (const std::size_t n = EntityAt(html, i, cp)) {
                unsigned char utf8[4];
                // WriteToken fills the buffer and returns its length, both before append reads
                // them. A no-break space written here is not ASCII white space, so it is never
                // merged with its neighbours.
                out.append(reinterpret_cast<const char*>(utf8), WriteToken(cp, utf8));
                i += n;
                continue;
            }
        }
        // The source's own line ends and runs of white space are one space.
        if (html[i] == '\n' || html[i] == '\r' || html[i] == ' ' || html[i] == '\t') {
            // White space at the start of the text or of a line is dropped, so source indentation
            // does not show.
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
            ++i;
            continue;
        }
        out += html[i++];
    }
    return out;
}

namespace {

// The first header field that yields a name wins; within one field "filename" is tried before
// "name", and the plain form of each before its extended form.
std::string AttachmentName(std::string_view message, const cyr::Entity& e, Method method) {
    for (const HeaderField& f : e.fields) {
        const std::string value = FieldValue(message, f);
        for (const char* parameter : {"filename", "name"}) {
            std::string name = FieldParameter(value, parameter);
            if (!name.empty()) return ReadField(name, method).text;
            // RFC 2231: filename*=charset'language'percent-escaped
            const std::string extended = FieldParameter(value, std::string(parameter) + "*");
            const std::size_t quote = extended.find('\'');
            // Both quotes must be present, otherwise the next parameter is tried. In
            // utf-8'ru'%D0%90.txt the charset is what precedes the first quote, the language is
            // skipped, and the bytes D0 90 followed by ".txt" give "А.txt".
            const std::size_t second = quote == std::string::npos ? quote : extended.find('\'', quote + 1);
            if (second == std::string::npos) continue;
            CodePage page = CodePage::Utf8;
            CharsetPage(extended.substr(0, quote), page);
            std::string bytes;
            for (std::size_t i = second + 1; i < extended.size(); ++i) {
                if (extended[i] == '%' && i + 2 < extended.size()) {
                    bytes += static_cast<char>(std::stoi(extended.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    bytes += extended[i];
                }
            }
            return ToUtf8(bytes, page);
        }
    }
    return "";
}

// What one mark says of a whole plan: its first part whose letters changed,
// else its first refused part, else its first part.
RepairOutcome WholeOutcome(const Plan& plan) {
    const PlanPart* refused = nullptr;
    for (const PlanPart& p : plan) {
        if (ChangesLetters(p.outcome)) return p.outcome;
        // The scan goes on after a refusal, because a later part whose letters changed outranks
        // it.
        if (!refused && p.outcome.refusal != Refusal::None) refused = &p;
    }
    if (refused) return refused->outcome;
    return plan.empty() ? RepairOutcome{Refusal::None, READING_UNCHANGED, 0, true} : plan[0].outcome;
}

void Read(std::string_view message, const cyr::Entity& e, Method method, ReadableMessage& out) {
    if (IsTextPart(e)) {
        const BodyText body = ReadBody(message, e, method);
        ReadableMessage::Text text;
        if (e.type == "text/html") {
            text.text = HtmlAsText(body.repaired);
            // The ends in body.partEnds are offsets into the HTML source and mean nothing once the
            // tags are gone, so a single outcome covers the whole text.
            text.parts.push_back({text.text.size(), WholeOutcome(body.plan)});
        } else {
            text.text = body.repaired;
            for (std::size_t i = 0; i < body.plan.size() && i < body.partEnds.size(); ++i)
                text.parts.push_back({body.partEnds[i], body.plan[i].outcome});
        }
        out.texts.push_back(std::move(text));
        return;
    }
    if (e.children.empty()) {
        const std::string_view raw = message.substr(e.bodyBegin, e.end - e.bodyBegin);
        // The body is decoded only to measure it; under any other encoding the raw length is
        // taken.
        const std::size_t size = e.encoding == "base64"             ? DecodeBase64(raw).size()
                                 : e.encoding == "quoted-printable" ? DecodeQuotedPrintable(raw).size()
                                                                    : raw.size();
        out.attachments.push_back({AttachmentName(message, e, method), e.type, size});
        return;
    }
    // Only direct children are compared, and one with no type counts as plain. The forms not
    // chosen are left out entirely, with any attachments inside them. The first child exists,
    // since a part without children has returned above.
    if (e.type == "multipart/alternative") {
        // The plain form where there is one, else the first.
        const cyr::Entity* chosen = &e.children[0];
        for (const cyr::Entity& child : e.children)
            if (child.type == "text/plain" || child.type.empty()) {
                chosen = &child;
                break;
            }
        Read(message, *chosen, method, out);
        return;
    }
    for (const cyr::Entity& child : e.children) Read(message, child, method, out);
}

}  // namespace

std::vector<ReadableMessage> ReadMail(std::string_view mail, Method method) {
    std::vector<MailboxMessage> box = MailboxMessages(mail);
    // Input that is not a mailbox is read as one message spanning all of it, so the result always
    // holds at least one message.
    if (box.empty()) box.push_back({0, 0, mail.size()});
    std::vector<ReadableMessage> out;
    for (const MailboxMessage& m : box) {
        const cyr::Entity e = WalkEntity(mail, m.begin, m.end);
        ReadableMessage r;
        for (const HeaderField& f : e.fields) {
            const std::string_view name = FieldName(mail, f);
            if (!IsShown(name)) continue;
            const FieldText read = ReadField(FieldValue(mail, f), method);
            // A field's letters are repaired only where its encoded-words or 8-bit bytes need it.
            RepairOutcome done{Refusal::None, read.changed ? read.outcome.reading : READING_UNCHANGED,
                               static_cast<std::uint8_t>(read.encoded ? TRANSFER_ENCODED_WORDS : 0)};
            done.kept = !read.changed && !read.encoded;
            const std::size_t start = read.text.find_first_not_of(" \t");
            // The name keeps the message's own spelling, and a field holding only blanks is still
            // listed, with empty text.
            r.fields.push_back({std::string(name), start == std::string::npos ? "" : read.text.substr(start), done});
        }
        Read(mail, e, method, r);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace cyr
