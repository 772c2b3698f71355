/*
 * Writes a mail or mailbox again with its garbled text repaired and everything else copied byte
 * for byte. RepairMessage walks each message into an Entity tree, and WriteEntity goes down that
 * tree, appending to one output string. For each entity the body is repaired before the fields are
 * written, because Content-Type and Content-Transfer-Encoding must tell how the new body is
 * encoded. ReadField and ReadBody do the decoding and decide on the repair; the writers encode the
 * result only where it differs. Ranges must be visited in order, as the text between them is
 * copied from the end of the last one.
 */
#include "message_repair.h"

#include "mail_codecs.h"
#include "mail_walk.h"
#include "repair.h"
#include "text_plan.h"

namespace cyr {

namespace {

using Report = MessageReport;

// RepairText writes straight into the string, so it is first given the room RepairRoom asks for
// and then cut to the length written.
std::string Repaired(const RepairOutcome& outcome, std::string_view text) {
    std::string out(RepairRoom(text.size()), '\0');
    out.resize(RepairText(outcome, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                          reinterpret_cast<unsigned char*>(out.data())));
    return out;
}

// ---- header fields ----

// Fields whose value is structure, never text to read.
constexpr std::string_view STRUCTURE_FIELDS[] = {
    "content-type", "content-transfer-encoding", "content-disposition", "content-id", "mime-version",
    "received", "message-id", "in-reply-to", "references", "date", "return-path", "dkim-signature",
    "arc-seal", "arc-message-signature", "authentication-results", "received-spf"};

bool IsStructure(std::string_view name) {
    for (std::string_view f : STRUCTURE_FIELDS)
        if (SameName(name, f)) return true;
    return false;
}

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An encoded-word at `at`: its length, and the text its bytes stand for in its charset.
std::size_t EncodedWordAt(std::string_view v, std::size_t at, std::string& text) {
    // Returns 0 when no complete encoded-word with a known charset starts here, and then leaves
    // `text` alone. For "=?utf-8?B?QQ==?=" q1 is 7, the body runs from 10 to 14, `text` becomes
    // "A" and the length is 16.
    if (v.compare(at, 2, "=?") != 0) return 0;
    const std::size_t q1 = v.find('?', at + 2);
    if (q1 == std::string_view::npos || q1 + 2 >= v.size() || v[q1 + 2] != '?') return 0;
    // The search starts after the third '?', so a Q body that begins with an escape, as in
    // "?Q?=D0", is not taken for the closing "?=".
    const std::size_t close = v.find("?=", q1 + 3);
    if (close == std::string_view::npos) return 0;
    const std::string_view body = v.substr(q1 + 3, close - q1 - 3);
    // An encoded-word holds no white space; with some inside, this is ordinary text that happens
    // to contain "=?".
    for (char c : body)
        if (IsBlank(c)) return 0;
    CodePage page;
    if (!CharsetPage(v.substr(at + 2, q1 - at - 2), page)) return 0;
    const char e = v[q1 + 1];
    Bytes bytes;
    if (e == 'b' || e == 'B') {
        bytes = DecodeBase64(body);
    } else if (e == 'q' || e == 'Q') {
        std::string underscores(body);
        // Done before the escapes are decoded, so that an underscore written as "=5F" is still one
        // afterwards.
        for (char& c : underscores)
            if (c == '_') c = ' ';
        bytes = DecodeQuotedPrintable(underscores);
    } else {
        return 0;
    }
    text = ToUtf8(bytes, page);
    return close + 2 - at;
}

// Cuts a value into plain segments and encoded ones, the latter being runs of encoded-words or of
// raw bytes of 0x80 and above. The `raw` parts joined together give the whole value again, which
// lets RepairField write the untouched ones back exactly.
std::vector<Segment> Segments(std::string_view v) {
    std::vector<Segment> out;
    std::size_t plainBegin = 0, i = 0;
    auto plainUpTo = [&](std::size_t end) {
        if (end > plainBegin) out.push_back({std::string(v.substr(plainBegin, end - plainBegin)), std::string(v.substr(plainBegin, end - plainBegin)), false});
    };
    while (i < v.size()) {
        std::string text;
        std::size_t n = EncodedWordAt(v, i, text);
        if (n > 0) {
            plainUpTo(i);
            const std::size_t runBegin = i;
            std::string runText = text;
            i += n;
            // White space between encoded-words is not text.
            for (;;) {
                std::size_t gap = i;
                while (gap < v.size() && IsBlank(v[gap])) ++gap;
                std::string more;
                const std::size_t m = gap < v.size() ? EncodedWordAt(v, gap, more) : 0;
                // `i` has not moved over the gap, so blanks before something that is not an
                // encoded-word stay in the text as plain.
                if (m == 0) break;
                runText += more;
                i = gap + m;
            }
            out.push_back({std::string(v.substr(runBegin, i - runBegin)), runText, true});
            plainBegin = i;
            continue;
        }
        // Raw 8-bit text. Spaces are taken into the run so that a phrase of several words stays
        // one segment; any ASCII character but a space ends it.
        if (static_cast<unsigned char>(v[i]) >= 0x80) {
            plainUpTo(i);
            const std::size_t runBegin = i;
            while (i < v.size() && (static_cast<unsigned char>(v[i]) >= 0x80 || v[i] == ' ')) ++i;
            out.push_back({std::string(v.substr(runBegin, i - runBegin)), ToUtf8(v.substr(runBegin, i - runBegin), CodePage::Utf8), true});
            plainBegin = i;
            continue;
        }
        ++i;
    }
    plainUpTo(v.size());
    return out;
}

}  // namespace

// One outcome is decided from the text of the whole value and then applied to each encoded segment
// by itself. Plain segments add to the decision but are not altered.
FieldText ReadField(std::string_view value, Method method) {
    FieldText f;
    f.segments = Segments(value);
    for (const Segment& s : f.segments) {
        f.text += s.text;
        f.encoded = f.encoded || s.encoded;
    }
    // Pure ASCII without encoded-words leaves here, with the outcome as it was constructed and
    // `changed` false.
    if (!f.encoded) return f;
    f.outcome = DecideText(reinterpret_cast<const unsigned char*>(f.text.data()), f.text.size(), true, method);
    if (!ChangesLetters(f.outcome)) return f;
    std::string repaired;
    for (Segment& s : f.segments) {
        if (!s.encoded) {
            repaired += s.text;
            continue;
        }
        const std::string text = Repaired(f.outcome, s.text);
        // Set only when some segment really comes out different, so a repair without effect leaves
        // the field's own bytes in place.
        f.changed = f.changed || text != s.text;
        s.text = text;
        repaired += text;
    }
    f.text = repaired;
    return f;
}

namespace {

// The field as it should be written: itself, or with the runs whose text a
// reading repairs as UTF-8 encoded-words.
std::string RepairField(std::string_view message, const HeaderField& f, std::string_view lineEnd, Method method,
                        Report& report) {
    const std::string_view raw = message.substr(f.begin, f.end - f.begin);
    const std::string_view name = FieldName(message, f);
    // A message id or a date must survive exactly, even if it holds bytes that look garbled.
    if (IsStructure(name)) return std::string(raw);
    const FieldText field = ReadField(FieldValue(message, f), method);
    // Counts fields that held encoded text, repaired or not; repairedFields counts those
    // rewritten.
    report.fields += field.encoded;
    if (!field.changed) return std::string(raw);
    ++report.repairedFields;
    // No space is added after the colon: FieldValue keeps the one that was there, and it comes
    // back with the first plain segment.
    std::string out = std::string(name) + ":";
    const std::string fold = std::string(lineEnd) + " ";
    // Encoded segments are all written again as UTF-8, even one whose own text did not change.
    for (const Segment& s : field.segments) out += s.encoded ? EncodedWordsOf(s.text, fold) : s.raw;
    // FieldValue dropped the line ends, so the field's last one is put back.
    return out + std::string(lineEnd);
}

// ---- bodies ----

}  // namespace

BodyText ReadBody(std::string_view message, const Entity& e, Method method) {
    const std::string_view raw = message.substr(e.bodyBegin, e.end - e.bodyBegin);
    // WalkEntity has lowered the encoding, so a plain comparison is enough. Any other value, none
    // included, takes the bytes as they are.
    const Bytes bytes = e.encoding == "base64"             ? DecodeBase64(raw)
                        : e.encoding == "quoted-printable" ? DecodeQuotedPrintable(raw)
                                                           : Bytes(raw);
    // The declared charset is evidence, not truth: the plan finds what the
    // text read so really is. Undeclared, unknown and us-ascii: UTF-8 where
    // it is, else Windows-1251 bytes.
    CodePage page = CodePage::Utf8;
    // us-ascii is in the charset table as Latin-1, which would turn each high byte into a Latin-1
    // character; here it is read as UTF-8 instead.
    if (!CharsetPage(e.charset, page) || e.charset == "us-ascii") page = CodePage::Utf8;
    BodyText b;
    b.text = ToUtf8(bytes, page);
    const auto* data = reinterpret_cast<const unsigned char*>(b.text.data());
    b.plan = PlanText(data, b.text.size(), method);
    // Sized for the largest result first, then cut to what RepairByPlan reports it has written.
    b.repaired.resize(RepairRoom(b.text.size()));
    b.repaired.resize(
        RepairByPlan(b.plan, data, b.text.size(), reinterpret_cast<unsigned char*>(b.repaired.data()), &b.partEnds));
    return b;
}

// A part that declares no type counts as text. A text file sent as an attachment does not, so its
// bytes are kept.
bool IsTextPart(const Entity& e) {
    return !e.attachment && (e.type.empty() || e.type.rfind("text/", 0) == 0) && e.children.empty();
}

namespace {

struct BodyRepair {
    // While false, the other two are empty and the writer copies the original body.
    bool changed = false;
    std::string body;      // in its transfer encoding
    std::string encoding;  // the transfer encoding written
};

BodyRepair RepairBody(std::string_view message, const Entity& e, Method method, Report& report) {
    ++report.textParts;
    const std::string_view raw = message.substr(e.bodyBegin, e.end - e.bodyBegin);
    const BodyText body = ReadBody(message, e, method);
    // Refusals are counted by plan part, so one body can add several, and they count even if the
    // body is then left as it is.
    for (const PlanPart& p : body.plan) report.refusedParts += p.outcome.refusal != Refusal::None;
    const std::string& repaired = body.repaired;
    BodyRepair r;
    // Text that needs nothing keeps its bytes, whatever its charset.
    if (repaired == body.text) return r;
    ++report.repairedParts;
    r.changed = true;
    if (e.encoding == "base64") {
        r.encoding = "base64";
        r.body = EncodeBase64(repaired, e.lineEnd);
        // EncodeBase64 ends its last line, but a part's body often has no line end of its own,
        // since the one before a boundary line belongs to the boundary. It is taken off again, or
        // a blank line would appear there.
        if (!raw.empty() && raw.back() != '\n' && raw.back() != '\r') r.body.resize(r.body.size() - e.lineEnd.size());
    } else if (e.encoding == "8bit" || e.encoding == "binary") {
        // These encodings carry bytes above 0x7F, so the UTF-8 is written directly and the
        // declared encoding stays.
        r.encoding = e.encoding;
        r.body = repaired;
    } else {
        // 7-bit or quoted-printable: UTF-8 goes quoted-printable.
        r.encoding = "quoted-printable";
        r.body = EncodeQuotedPrintable(repaired, e.lineEnd);
    }
    // A body that ended its last line (a soft line break may have taken
    // that line end from its text) still does: what follows needs a line of its own.
    const bool ended = !raw.empty() && (raw.back() == '\n' || raw.back() == '\r');
    if (ended && (r.body.empty() || (r.body.back() != '\n' && r.body.back() != '\r'))) r.body += e.lineEnd;
    return r;
}

// A Content-Type field with charset=utf-8 in place of its charset.
std::string WithUtf8Charset(std::string_view field, std::string_view lineEnd) {
    // The lowered copy serves only for the search. It has the same length, so its offsets hold for
    // `field`, whose own case is kept.
    std::string lower(field);
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    const std::size_t at = lower.find("charset=");
    // With no charset to replace, one is added as the last parameter, ahead of the field's line
    // end.
    if (at == std::string::npos) {
        std::size_t end = field.size();
        while (end > 0 && (field[end - 1] == '\r' || field[end - 1] == '\n')) --end;
        return std::string(field.substr(0, end)) + "; charset=utf-8" + std::string(lineEnd);
    }
    // 8 is the length of "charset=". A quoted value is replaced together with its quotes:
    // charset="koi8-r"; format=flowed becomes charset=utf-8; format=flowed.
    std::size_t valueEnd = at + 8;
    if (valueEnd < field.size() && field[valueEnd] == '"') {
        const std::size_t close = field.find('"', valueEnd + 1);
        valueEnd = close == std::string_view::npos ? field.size() : close + 1;
    } else {
        while (valueEnd < field.size() && field[valueEnd] != ';' && !IsBlank(field[valueEnd])) ++valueEnd;
    }
    // What follows the old value, further parameters and line ends included, is copied as it was.
    return std::string(field.substr(0, at + 8)) + "utf-8" + std::string(field.substr(valueEnd));
}

void WriteEntity(std::string_view message, const Entity& e, Method method, Report& report, std::string& out);

void WriteFields(std::string_view message, const Entity& e, const BodyRepair& body, Method method, Report& report,
                 std::string& out) {
    // Remember which of the two fields the entity had, so that a missing one can be added after
    // the loop.
    bool typeWritten = false, encodingWritten = false;
    std::size_t at = e.begin;
    for (const HeaderField& f : e.fields) {
        out += message.substr(at, f.begin - at);  // nothing, as the fields follow one another
        const std::string_view name = FieldName(message, f);
        const std::string_view raw = message.substr(f.begin, f.end - f.begin);
        // Only a changed body alters these two fields. Otherwise they go to RepairField, which
        // returns structure fields as they are.
        if (body.changed && SameName(name, "content-type")) {
            out += WithUtf8Charset(raw, e.lineEnd);
            typeWritten = true;
        } else if (body.changed && SameName(name, "content-transfer-encoding")) {
            out += "Content-Transfer-Encoding: " + body.encoding + std::string(e.lineEnd);
            encodingWritten = true;
        } else {
            out += RepairField(message, f, e.lineEnd, method, report);
        }
        at = f.end;
    }
    // Added after the last field and before the blank line, so they still belong to the header. An
    // entity that had no Content-Type was read as text, hence text/plain.
    if (body.changed && !typeWritten) out += "Content-Type: text/plain; charset=utf-8" + std::string(e.lineEnd);
    if (body.changed && !encodingWritten) out += "Content-Transfer-Encoding: " + body.encoding + std::string(e.lineEnd);
    out += message.substr(at, e.headerEnd - at);
}

void WriteEntity(std::string_view message, const Entity& e, Method method, Report& report, std::string& out) {
    const BodyRepair body = IsTextPart(e) ? RepairBody(message, e, method, report) : BodyRepair{};
    WriteFields(message, e, body, method, report, out);
    out += message.substr(e.headerEnd, e.bodyBegin - e.headerEnd);  // the blank line
    // Nothing is lost by returning here: only a text part can have a changed body, and IsTextPart
    // requires that it has no children.
    if (body.changed) {
        out += body.body;
        return;
    }
    // Structure between the parts (boundaries, preamble, epilogue) as it is.
    std::size_t at = e.bodyBegin;
    // Children lie in order and do not overlap, so copying from `at` to the next child's begin
    // takes in exactly what is between them. An entity without children has its whole body copied
    // by the append after the loop.
    for (const Entity& child : e.children) {
        out += message.substr(at, child.begin - at);
        WriteEntity(message, child, method, report, out);
        at = child.end;
    }
    out += message.substr(at, e.end - at);
}

}  // namespace

bool IsMail(std::string_view text) {
    const std::vector<MailboxMessage> box = MailboxMessages(text);
    // For a mailbox the first message decides: its header has to pass the test, and the later ones
    // are not looked at.
    return box.empty() ? LooksLikeMessage(text) : LooksLikeMessage(text.substr(box[0].begin));
}

std::string RepairMessage(std::string_view mail, Method method, MessageReport* report) {
    Report local;
    // Counts are added to what the caller's report already holds, so one report can sum up several
    // mails. Without one, a local report takes the counts and the code below needs no null check.
    Report& r = report ? *report : local;
    std::string out;
    // Repaired text can grow once it is encoded; a quarter more is only a reserve, and the string
    // still grows beyond it if needed.
    out.reserve(mail.size() + mail.size() / 4);
    std::vector<MailboxMessage> box = MailboxMessages(mail);
    // A text that is not a mailbox is handled as one message that spans all of it, so a single
    // loop serves both.
    if (box.empty()) box.push_back({0, 0, mail.size()});
    std::size_t at = 0;  // what lies between the messages (their "From " lines, blank lines) as it is
    for (const MailboxMessage& m : box) {
        ++r.messages;
        out += mail.substr(at, m.begin - at);
        WriteEntity(mail, WalkEntity(mail, m.begin, m.end), method, r, out);
        // Moves to the end of the message in the source, not in `out`, whose length may differ
        // after repairs.
        at = m.end;
    }
    // The last message ends with the text, so this is normally empty; for an empty mail it is
    // empty too.
    out += mail.substr(at);
    return out;
}

}  // namespace cyr
