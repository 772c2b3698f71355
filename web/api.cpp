// The C functions the page's worker calls. A text crosses into this module
// once for a command: the worker writes it into cyr_input's buffer, where
// cyr_hold_* keep it for every step of the command (a file's Windows-1251
// bytes as they are, turned into UTF-8 a piece at a time); the steps read
// pieces of it, the worker reads what comes of them at cyr_output, and the
// fixed texts (as JSON) from the functions that return them.
//
// A long text is planned and repaired piece by piece, so that the worker can
// report progress and stop between pieces: cyr_plan_* plan a text part by
// part, each part with its own outcome, and cyr_repair_* apply the plan. For
// the explanation, cyr_window_* gather what the one decision reads and
// cyr_decide decides. The engine's enums cross by the names of cyr_enums, and
// every number that comes back is checked before it is taken for one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cp1251_utf8.h"
#include "decode.h"
#include "enum_names.h"
#include "explain_json.h"
#include "file_signature.h"
#include "help_text.h"
#include "input_form.h"
#include "json.h"
#include "mail_walk.h"
#include "message_repair.h"
#include "message_text.h"
#include "repair.h"
#include "repair_trace.h"
#include "scrambled_text.h"
#include "text_plan.h"
#include "ui_text.h"

namespace {

std::vector<unsigned char> input;
std::vector<unsigned char> output;
std::unique_ptr<cyr::DecisionWindow> window;
cyr::Method method = cyr::Method::Decision;
cyr::RepairOutcome outcome{cyr::Refusal::EmptyText, -1, 0};
cyr::RepairTrace trace;
std::unique_ptr<cyr::TextPlanner> planner;
cyr::Plan plan;
std::unique_ptr<cyr::PlanRepair> planRepair;
// Where the plan's repair is: its part, its input byte, and the UTF-16 code
// units written so far, by which the page marks each part of the repaired
// text; and the end of each part done, in those units.
std::size_t repairPart = 0;
std::uint64_t repairOffset = 0, repairedUnits = 0;
std::vector<std::uint64_t> repairedEnds;
// What a function that takes an enum's number returns for one out of range.
constexpr int OUT_OF_RANGE = -1;
const char* const NO_JSON = "null";

// The text of the command under way: the first `heldLength` bytes at
// cyr_input, its UTF-8 or, where `heldCp1251`, Windows-1251 bytes.
std::size_t heldLength = 0;
bool heldCp1251 = false;
std::vector<unsigned char> heldUtf8;  // a Windows-1251 piece of it, as UTF-8

struct Piece {
    const unsigned char* bytes;
    std::size_t length;
};

// The UTF-8 of the held text's bytes from `from`, at most `length` of them.
Piece HeldPiece(std::size_t from, std::size_t length) {
    from = std::min(from, heldLength);
    length = std::min(length, heldLength - from);
    if (!heldCp1251) return {input.data() + from, length};
    if (heldUtf8.size() < length * cyr::UTF8_PER_CP1251) heldUtf8.resize(length * cyr::UTF8_PER_CP1251);
    return {heldUtf8.data(), cyr::Cp1251ToUtf8(input.data() + from, length, heldUtf8.data())};
}

// Whether the repair has so far written the held text's own UTF-8, and
// where that comparison stands: a byte of the held text, and how much of
// its UTF-8 was matched already.
bool repairSame = true;
std::size_t sameAt = 0, sameWithin = 0;

void CompareWithHeld(const unsigned char* out, std::size_t length) {
    if (!repairSame) return;
    if (!heldCp1251) {
        repairSame = length <= heldLength - sameAt && std::memcmp(out, input.data() + sameAt, length) == 0;
        sameAt += length;
        return;
    }
    unsigned char utf8[cyr::UTF8_PER_CP1251];
    for (std::size_t i = 0; repairSame && i < length; ++i) {
        if (sameAt == heldLength) {
            repairSame = false;
            break;
        }
        const std::size_t characterLength = cyr::Cp1251ToUtf8(input.data() + sameAt, 1, utf8);
        repairSame = out[i] == utf8[sameWithin];
        if (++sameWithin == characterLength) {
            sameWithin = 0;
            ++sameAt;
        }
    }
}

std::string returned;  // the last text returned, kept until the next

const char* Keep(std::string s) {
    returned = std::move(s);
    return returned.c_str();
}

unsigned char* Room(std::size_t length) {
    if (output.size() < length) output.resize(length);
    return output.data();
}

// The UTF-16 code units that `length` bytes of UTF-8 stand for (a lone
// surrogate in its generalised form counted as the one unit it is).
std::uint64_t Utf16Units(const unsigned char* utf8, std::size_t length) {
    std::uint64_t units = 0;
    for (std::size_t i = 0; i < length; ++i) units += ((utf8[i] & 0xC0) != 0x80) + (utf8[i] >= 0xF0);
    return units;
}

// Repairs by the plan, a part's end at a time, so that each end is seen.
std::size_t RepairByParts(const unsigned char* in, std::size_t length) {
    std::size_t written = 0;
    while (length > 0) {
        std::size_t take = length;
        const bool inPart = repairPart + 1 < plan.size();
        if (inPart && plan[repairPart].end - repairOffset < take)
            take = static_cast<std::size_t>(plan[repairPart].end - repairOffset);
        unsigned char* out = Room(written + cyr::RepairRoom(take)) + written;
        const std::size_t n = planRepair->Feed(in, take, out);
        CompareWithHeld(out, n);
        repairedUnits += Utf16Units(out, n);
        written += n;
        in += take;
        length -= take;
        repairOffset += take;
        if (inPart && repairOffset == plan[repairPart].end) {
            repairedEnds.push_back(repairedUnits);
            ++repairPart;
        }
    }
    return written;
}

// What was done to a part, as the fields of its JSON object: its reading (by
// index), transfer bits, whether it is kept and its refusal kind.
void OutcomeFields(cyr::web::Json& j, const cyr::RepairOutcome& o) {
    j.Field("reading", o.reading);
    j.Field("transfer", o.transfer);
    j.Flag("kept", o.kept);
    j.Field("refusal", static_cast<int>(o.refusal));
}

// The texts of the user interface, by the names the page gives them.
std::string UiTexts() {
    static char about[cyr::TEXT_BUFFER_SIZE];
    const cyr::RefusalMessage noText = cyr::MessageFor(cyr::Refusal::EmptyText);
    cyr::web::Json j;
    j.Open('{');
    const struct {
        const char* name;
        const char* cp1251;
    } texts[] = {
        {"MAIN_CAPTION", cyr::ui::MAIN_CAPTION.c_str()},
        {"PASTE", cyr::ui::PASTE.c_str()},
        {"DECODE", cyr::ui::DECODE.c_str()},
        {"CLEAR", cyr::ui::CLEAR.c_str()},
        {"CLOSE", cyr::ui::CLOSE.c_str()},
        {"HELP_CAPTION", cyr::ui::HELP_CAPTION.c_str()},
        {"ABOUT", cyr::ui::ABOUT.c_str()},
        {"CANNOT_CAPTION", cyr::ui::CANNOT_CAPTION.c_str()},
        {"CLIPBOARD_EMPTY", cyr::ui::CLIPBOARD_EMPTY.c_str()},
        {"NO_TEXT_CAPTION", noText.caption},
        {"NO_TEXT", noText.text},
        {"HELP_TEXT", cyr::HelpText},
    };
    for (const auto& t : texts) {
        j.Key(t.name);
        j.Cp1251String(t.cp1251);
    }
    cyr::UnscrambleText(about, cyr::TEXT_ABOUT_CAPTION);
    j.Key("ABOUT_CAPTION");
    j.Cp1251String(about);
    cyr::UnscrambleText(about, cyr::TEXT_ABOUT_BODY);
    j.Key("ABOUT_BODY");
    j.Cp1251String(about);
    j.Close('}');
    return j.out;
}

}  // namespace

extern "C" {

// Room for `length` bytes of input; the held text is here too.
unsigned char* cyr_input(std::size_t length) {
    if (input.size() < length + 1) input.resize(length + 1);
    return input.data();
}

// Holds the `length` bytes at cyr_input as the text of the commands that
// follow: its UTF-8, or, where `cp1251` is 1, its Windows-1251 bytes.
void cyr_hold_text(std::size_t length, int cp1251) {
    heldLength = std::min(length, input.size());
    heldCp1251 = cp1251 == 1;
}

// Holds the text of the `length` bytes of a file at cyr_input, read by their
// form, which it returns (an InputForm). A text after a byte-order mark is
// held as its UTF-8, in place of the file's bytes; UTF-8 and Windows-1251
// bytes are held as they are.
int cyr_hold_file(std::size_t length) {
    length = std::min(length, input.size());
    std::size_t mark = 0;
    const cyr::InputForm form = cyr::FormOfBytes(input.data(), length, mark);
    if (cyr::HasMark(form)) {
        std::vector<unsigned char> text;
        cyr::TextOfBytes(input.data(), length, text);
        length = text.size();
        text.push_back(0);
        input.swap(text);
    }
    cyr_hold_text(length, form == cyr::InputForm::Cp1251 ? 1 : 0);
    return static_cast<int>(form);
}

// The held text's length in bytes, and in UTF-16 code units.
std::size_t cyr_held_length() { return heldLength; }
double cyr_held_units() { return static_cast<double>(heldCp1251 ? heldLength : Utf16Units(input.data(), heldLength)); }

const unsigned char* cyr_output() { return output.data(); }

// Starts gathering a new text for the decision.
void cyr_window_start() {
    if (!window) window.reset(new cyr::DecisionWindow);
    else *window = cyr::DecisionWindow{};
}

// Takes the held text's bytes from `from`, `length` of them; 1 once the
// rest can no longer change the decision.
int cyr_window_feed(std::size_t from, std::size_t length) {
    const Piece piece = HeldPiece(from, length);
    return window->Feed(piece.bytes, piece.length) ? 1 : 0;
}

// Decides with a method (by its number in cyr_enums); `atEnd` says the text
// ends in the window (it did not fill). Returns the refusal's number, 0 when
// a reading was found.
int cyr_decide(int atEnd, int methodNumber) {
    if (!cyr::web::MethodOf(methodNumber, method)) return OUT_OF_RANGE;
    outcome = cyr::Decide(*window, atEnd != 0, method, &trace);
    return static_cast<int>(outcome.refusal);
}

// What the last decision saw and weighed.
const char* cyr_explanation() { return Keep(cyr::web::ExplainJson(method, outcome, trace)); }

// Starts planning a text, part by part, with a method (as cyr_decide).
int cyr_plan_start(int methodNumber) {
    if (!cyr::web::MethodOf(methodNumber, method)) return OUT_OF_RANGE;
    planner.reset(new cyr::TextPlanner(method));
    return 0;
}

// Takes the held text's bytes from `from`, `length` of them.
void cyr_plan_feed(std::size_t from, std::size_t length) {
    const Piece piece = HeldPiece(from, length);
    planner->Feed(piece.bytes, piece.length);
}

// The plan of the whole text fed, as JSON: its parts, each with its bytes,
// its reading (by index), whether it is kept and its refusal kind. A text of
// one part has the one decision's outcome.
const char* cyr_plan_finish() {
    plan = planner->Finish();
    planner.reset();
    cyr::web::Json j;
    j.Open('[');
    for (const cyr::PlanPart& p : plan) {
        j.Separate();
        j.Open('{');
        j.Field("begin", static_cast<long long>(p.begin));
        j.Field("end", static_cast<long long>(p.end));
        OutcomeFields(j, p.outcome);
        j.Close('}');
    }
    j.Close(']');
    return Keep(j.out);
}

// Where each part of the last plan ends in its repair, in UTF-16 code units,
// as a JSON array.
const char* cyr_repaired_ends() {
    cyr::web::Json j;
    j.Open('[');
    for (const std::uint64_t end : repairedEnds) {
        j.Separate();
        j.Number(static_cast<long long>(end));
    }
    j.Close(']');
    return Keep(j.out);
}

// Starts applying the last plan, part by part, to its text from its beginning.
void cyr_repair_start() {
    planRepair.reset(new cyr::PlanRepair(plan));
    repairPart = 0;
    repairOffset = repairedUnits = 0;
    repairedEnds.clear();
    repairSame = true;
    sameAt = sameWithin = 0;
}

// Repairs the held text's bytes from `from`, `length` of them; returns the
// bytes written at cyr_output.
std::size_t cyr_repair_feed(std::size_t from, std::size_t length) {
    const Piece piece = HeldPiece(from, length);
    return RepairByParts(piece.bytes, piece.length);
}

// At the end of the text: what was held back, at cyr_output.
std::size_t cyr_repair_finish() {
    unsigned char* out = Room(cyr::RepairRoom(0));
    const std::size_t written = planRepair->Finish(out);
    CompareWithHeld(out, written);
    if (!plan.empty()) repairedEnds.push_back(repairedUnits + Utf16Units(out, written));
    planRepair.reset();
    return written;
}

// The most bytes a repair of the held text can write.
double cyr_repair_room() {
    return static_cast<double>(cyr::RepairRoom(heldCp1251 ? heldLength * cyr::UTF8_PER_CP1251 : heldLength));
}

// 1 when the repair just finished wrote a text other than the held one.
int cyr_repair_changed() { return repairSame && sameAt == heldLength && sameWithin == 0 ? 0 : 1; }

// What the `length` bytes of a file at cyr_input are: a FileKind, 0 for a text.
int cyr_file_kind(std::size_t length) { return static_cast<int>(cyr::KindOfFile(input.data(), length)); }

// 1 when the `length` bytes at cyr_input are a mail message or a mailbox.
int cyr_is_mail(std::size_t length) {
    return cyr::IsMail({reinterpret_cast<const char*>(input.data()), length}) ? 1 : 0;
}

// The mail of `length` bytes at cyr_input read with a method (as
// cyr_decide), as JSON: each message's fields shown, its texts repaired (HTML
// as its text) and its attachments, and what the repair did. The repaired
// message itself, attachments byte for byte, is written at cyr_output; the
// bytes at cyr_input stay for cyr_hold_file.
const char* cyr_mail(std::size_t length, int methodNumber) {
    cyr::Method mailMethod;
    if (!cyr::web::MethodOf(methodNumber, mailMethod)) return NO_JSON;
    const std::string_view mail(reinterpret_cast<const char*>(input.data()), length);
    cyr::MessageReport report;
    const std::string repaired = cyr::RepairMessage(mail, mailMethod, &report);
    std::copy(repaired.begin(), repaired.end(), Room(repaired.size()));
    cyr::web::Json j;
    j.Open('{');
    j.Field("repairedLength", static_cast<long long>(repaired.size()));
    j.Flag("mailbox", !cyr::MailboxMessages(mail).empty());
    j.Key("report");
    j.Open('{');
    j.Field("textParts", report.textParts);
    j.Field("repairedParts", report.repairedParts);
    j.Field("refusedParts", report.refusedParts);
    j.Field("fields", report.fields);
    j.Field("repairedFields", report.repairedFields);
    j.Close('}');
    j.Key("messages");
    j.Open('[');
    for (const cyr::ReadableMessage& m : cyr::ReadMail(mail, mailMethod)) {
        j.Separate();
        j.Open('{');
        j.Key("fields");
        j.Open('[');
        for (const cyr::ReadableMessage::Field& f : m.fields) {
            j.Separate();
            j.Open('{');
            j.Text("name", f.name.c_str());
            j.Text("text", f.text.c_str());
            OutcomeFields(j, f.outcome);
            j.Close('}');
        }
        j.Close(']');
        j.Key("texts");
        j.Open('[');
        for (const cyr::ReadableMessage::Text& t : m.texts) {
            j.Separate();
            j.Open('{');
            j.Text("text", t.text.c_str());
            j.Key("parts");
            j.Open('[');
            std::size_t from = 0;
            std::uint64_t units = 0;
            for (const cyr::ReadableMessage::TextPart& part : t.parts) {
                const std::size_t end = std::min(part.end, t.text.size());
                units += Utf16Units(reinterpret_cast<const unsigned char*>(t.text.data()) + from, end - from);
                from = end;
                j.Separate();
                j.Open('{');
                j.Field("end", static_cast<long long>(units));
                OutcomeFields(j, part.outcome);
                j.Close('}');
            }
            j.Close(']');
            j.Close('}');
        }
        j.Close(']');
        j.Key("attachments");
        j.Open('[');
        for (const cyr::ReadableMessage::Attachment& a : m.attachments) {
            j.Separate();
            j.Open('{');
            j.Text("name", a.name.c_str());
            j.Text("type", a.type.c_str());
            j.Field("size", static_cast<long long>(a.size));
            j.Close('}');
        }
        j.Close(']');
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');
    return Keep(j.out);
}

// Every reading, as JSON.
const char* cyr_readings() { return Keep(cyr::web::ReadingsJson()); }

// A refusal's caption and text, as a JSON object.
const char* cyr_refusal(int number) {
    cyr::Refusal refusal;
    if (!cyr::web::RefusalOf(number, refusal)) return NO_JSON;
    const cyr::RefusalMessage message = cyr::MessageFor(refusal);
    cyr::web::Json j;
    j.Open('{');
    j.Key("caption");
    j.Cp1251String(message.caption);
    j.Key("text");
    j.Cp1251String(message.text);
    j.Close('}');
    return Keep(j.out);
}

// The names of the engine's enums and their numbers, as JSON.
const char* cyr_enums() { return Keep(cyr::web::EnumsJson()); }

// The texts the page shares with the Windows program, as a JSON object.
const char* cyr_ui_texts() { return Keep(UiTexts()); }

}  // extern "C"
