#include "repair_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "byte_repair.h"
#include "cp1251_utf8.h"
#include "escapes.h"
#include "explain.h"
#include "message_repair.h"
#include "message_text.h"
#include "repair.h"
#include "repair_trace.h"
#include "recode.h"
#include "output_encoding.h"
#include "input_form.h"
#include "text_plan.h"

namespace cyr::cli {

namespace {

struct CharsetChoice {
    Charset charset;
    bool fellBack = false;  // not valid UTF-8, so read as Windows-1251 bytes
    bool checked = false;   // named by --charset=utf-8: invalid UTF-8 is an error
};

// The default charset rule: UTF-8 when the whole input is valid UTF-8 (pure
// ASCII included) or opens with a byte-order mark, else Windows-1251 bytes,
// so that no stray byte, wherever it sits, makes the outcome differ.
CharsetChoice ChooseCharset(Source& in) {
    Utf8Check check;
    const unsigned char* data = nullptr;
    while (const std::size_t got = in.Read(data)) {
        if (in.Marked()) return {Charset::Utf8};
        if (!check.Feed(data, got).valid) return {Charset::Cp1251, true};
    }
    if (!check.StillUtf8AtEnd()) return {Charset::Cp1251, true};
    return {Charset::Utf8};
}

// The input as the engine takes it: UTF-8, in pieces. Windows-1251 bytes are
// converted; UTF-8 named by --charset is checked on the way, and ends before
// its first ill-formed sequence.
struct TextReader {
    TextReader(Source& in, const CharsetChoice& choice) : in_(in), choice_(choice) {}

    std::size_t Read(const unsigned char*& data) {
        if (invalid_) return 0;
        const std::size_t got = in_.Read(data);
        if (choice_.charset == Charset::Cp1251) {
            const std::size_t length = Cp1251ToUtf8(data, got, converted_.get());
            data = converted_.get();
            return length;
        }
        if (!choice_.checked) return got;
        verdict_ = got == 0 ? check_.End() : check_.Feed(data, got);
        invalid_ = !verdict_.valid;
        if (invalid_) return static_cast<std::size_t>(verdict_.offset > fed_ ? verdict_.offset - fed_ : 0);
        fed_ += got;
        return got;
    }

    // After the last Read: whether the input ended in ill-formed UTF-8.
    void FailIfInvalid() const {
        if (invalid_) throw Status{Code::InvalidUtf8, in_.Written() + verdict_.offset};
    }

private:
    Source& in_;
    const CharsetChoice& choice_;
    Utf8Check check_;
    Utf8Verdict verdict_{true, 0};
    std::uint64_t fed_ = 0;  // bytes checked before the current piece
    bool invalid_ = false;
    std::unique_ptr<unsigned char[]> converted_{new unsigned char[READ_PIECE * UTF8_PER_CP1251]};
};

// Reads until the window decides as the whole text would, and decides.
RepairOutcome DecideOn(Source& in, const CharsetChoice& choice, Method method, RepairTrace* trace) {
    TextReader text(in, choice);
    const auto window = std::make_unique<DecisionWindow>();
    bool full = false;
    const unsigned char* data = nullptr;
    while (!full) {
        const std::size_t got = text.Read(data);
        if (got == 0) break;
        full = window->Feed(data, got);
    }
    text.FailIfInvalid();
    return Decide(*window, !full, method, trace);
}

// The plan of the text: its parts and their readings.
Plan PlanOn(Source& in, const CharsetChoice& choice, Method method) {
    auto onePart = [&] { return Plan(1, {0, UINT64_MAX, DecideOn(in, choice, method, nullptr), true}); };
    if (in.KnownSize() > PLANNED_TEXT_MAX) return onePart();
    TextReader text(in, choice);
    TextPlanner planner(method);
    std::uint64_t total = 0;
    const unsigned char* data = nullptr;
    while (const std::size_t got = text.Read(data)) {
        total += got;
        if (total > PLANNED_TEXT_MAX) {
            in.Restart();
            return onePart();
        }
        planner.Feed(data, got);
    }
    // Ill-formed UTF-8 under --charset=utf-8 is an error before anything is
    // written where it stands within the decision's window; after it, the
    // repair writes what came before it, then says so.
    if (!planner.WindowFull()) text.FailIfInvalid();
    return planner.Finish();
}

// For --explain: each part's own decision, with the reading the plan gave it.
void ExplainParts(Source& in, const CharsetChoice& choice, const Plan& plan, Method method) {
    in.Restart();
    TextReader text(in, choice);
    std::string all;
    const unsigned char* data = nullptr;
    while (const std::size_t got = text.Read(data)) all.append(reinterpret_cast<const char*>(data), got);
    const auto trace = std::make_unique<RepairTrace>();
    for (const PlanPart& p : plan) {
        std::fprintf(stderr, "part of bytes %llu-%llu%s:\n", static_cast<unsigned long long>(p.begin),
                     static_cast<unsigned long long>(p.end), p.ownDecision ? "" : " (too short to decide alone)");
        const std::size_t end = p.end < all.size() ? static_cast<std::size_t>(p.end) : all.size();
        DecideText(reinterpret_cast<const unsigned char*>(all.data()) + p.begin, end - p.begin, true, method, trace.get());
        ExplainRepair(stderr, *trace, p.outcome, method);
    }
    in.Restart();
}

// A byte reading's repair of Windows-1251 bytes through its table, with the
// escapes of high-bit bytes undone first where the outcome says so (a
// scheme's so is the Decode command's own kind, as the engine gives it to the
// Windows program's buffer); returns how many characters were written as '?'.
std::size_t RecodeBytes(Source& in, const ByteOutput& table, bool undoEscapes, Output& output) {
    std::size_t lacking = 0;
    EscapeState escapes{};
    const std::unique_ptr<unsigned char[]> work(new unsigned char[READ_PIECE + 2]);
    const std::unique_ptr<unsigned char[]> out(new unsigned char[(READ_PIECE + 2) * BYTE_OUTPUT_MAX]);
    const unsigned char* data = nullptr;
    auto put = [&](const unsigned char* bytes, std::size_t length) {
        output.Put(out.get(), WriteThrough(table, bytes, length, out.get(), lacking));
    };
    while (const std::size_t got = in.Read(data)) {
        if (undoEscapes) put(work.get(), UndoEscapes(escapes, data, got, work.get()));
        else put(data, got);
    }
    put(work.get(), FlushEscapes(escapes, work.get()));
    output.Flush();
    return lacking;
}

// The text repaired piece by piece by a RepairStream or a PlanRepair, and
// written in `to`; how many characters that encoding lacks and has as '?'.
template <typename Repairer>
std::size_t RecodeText(Source& in, const CharsetChoice& choice, CodePage to, Repairer& repairer, Output& output) {
    constexpr std::size_t PIECE = 1 << 16;
    TextReader text(in, choice);
    const std::unique_ptr<unsigned char[]> repaired(new unsigned char[RepairRoom(PIECE)]);
    std::size_t lacking = 0;
    auto put = [&](std::size_t length) { output.Put(repaired.get(), EncodeUtf8(to, repaired.get(), length, lacking)); };
    const unsigned char* data = nullptr;
    while (const std::size_t got = text.Read(data))
        for (std::size_t at = 0; at < got; at += PIECE) put(repairer.Feed(data + at, std::min(PIECE, got - at), repaired.get()));
    put(repairer.Finish(repaired.get()));
    output.Flush();
    text.FailIfInvalid();
    return lacking;
}

// Whether the input is already in the output encoding, so that a text that
// needs nothing is its own bytes.
bool InOutputEncoding(const CharsetChoice& choice, CodePage to) {
    return choice.charset == Charset::Utf8 ? to == CodePage::Utf8 && !choice.checked : to == CodePage::Cp1251;
}

// Recodes the whole input, from its start, piece by piece, into `to`;
// returns how many characters that encoding lacks and has as '?'.
std::size_t Recode(Source& in, const CharsetChoice& choice, const RepairOutcome& outcome, CodePage to, Output& output) {
    in.Restart();
    in.LastReading();
    if (choice.charset == Charset::Cp1251 && outcome.reading >= 0 && IsByteReading(outcome.reading) &&
        (outcome.transfer == 0 || outcome.transfer == TRANSFER_HIGH_ESCAPES))
        return RecodeBytes(in, ByteOutputOf(outcome.reading, to), outcome.transfer != 0, output);
    // Text kept as it is, its bytes copied.
    if (InOutputEncoding(choice, to) && outcome.reading == READING_UNCHANGED && outcome.transfer == 0) {
        const unsigned char* data = nullptr;
        while (const std::size_t got = in.Read(data)) output.Put(data, got);
        output.Flush();
        return 0;
    }
    RepairStream stream(outcome);
    return RecodeText(in, choice, to, stream, output);
}

void PrintLacking(std::size_t lacking, const Options& options, const char* name) {
    if (lacking == 0 || options.quiet) return;
    std::fprintf(stderr, "cyrdecode: %s%s%zu character%s that %s lacks written as '?'\n", name ? name : "",
                 name ? ": " : "", lacking, lacking == 1 ? "" : "s", CodePageName(options.to));
}

// The input as it is, for a text that is refused or that needs nothing and is
// already in the output encoding: a pipe loses nothing.
void CopyUnchanged(Source& in, Output& output) {
    in.Restart();
    in.LastReading();
    const unsigned char* data = nullptr;
    while (const std::size_t got = in.Read(data)) output.Put(data, got);
    output.Flush();
}

// A refused text is written as it came: no reading is known that could turn
// it into another encoding without losing what might still repair it. In
// place, its file is left untouched.
void WriteRefused(Source& in, Destination& destination) {
    if (Output* unchanged = destination.Unchanged()) CopyUnchanged(in, *unchanged);
}

// A text that needs nothing is written as it reads, in the output encoding
// (its own bytes when it is already in it); in place, its file is left untouched.
void WriteKept(Source& in, const CharsetChoice& choice, const Options& options, Destination& destination,
               const char* name) {
    Output* unchanged = destination.Unchanged();
    if (!unchanged) return;
    const RepairOutcome kept{Refusal::None, READING_UNCHANGED, 0, true};
    PrintLacking(Recode(in, choice, kept, options.to, *unchanged), options, name);
}

// Why a text was refused, in one line.
std::string RefusalReason(Refusal refusal, const CharsetChoice& choice, const Options& options) {
    std::string reason = RefusalText(refusal);
    // The decision refuses a text for too few letters only when it holds
    // nothing above U+007F and looks like letters with their 8th bit stripped.
    if (refusal == Refusal::TooFewLetters && options.method != Method::Ordered)
        reason += "; the text has no 8-bit character, as if the 8th bit of its letters was stripped on the way";
    if (choice.fellBack) reason += " (the input is not valid UTF-8 and was read as Windows-1251 bytes)";
    return reason;
}

// The one line a refusal gives on standard error; the Windows program's own
// caption and text follow with --explain.
void PrintRefusal(Refusal refusal, const std::string& reason, const std::string& name, bool explain) {
    const std::string line = "cyrdecode: " + name + ": refused: " + reason + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (!explain) return;
    const RefusalMessage message = MessageFor(refusal);
    std::string text = std::string(message.caption) + "\n" + message.text + "\n";
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    std::string utf8(plain.size() * UTF8_PER_CP1251, '\0');
    const std::size_t size = Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                          reinterpret_cast<unsigned char*>(utf8.data()));
    std::fwrite(utf8.data(), 1, size, stderr);
}

void PutLine(Destination& destination, const std::string& line) {
    Output& output = destination.Open();
    output.Put(reinterpret_cast<const unsigned char*>(line.data()), line.size());
    output.Flush();  // before --explain, and before what standard error says of the next FILE
}

// A message as a person reads it: the fields shown, a blank line, each text,
// and a line for each attachment; the messages of a mailbox one after another.
std::string ReadableText(const std::vector<ReadableMessage>& messages) {
    std::string out;
    for (const ReadableMessage& m : messages) {
        if (!out.empty()) out += "\n";
        for (const ReadableMessage::Field& f : m.fields) out += f.name + ": " + f.text + "\n";
        for (const ReadableMessage::Text& t : m.texts) {
            out += "\n" + t.text;
            if (!t.text.empty() && t.text.back() != '\n') out += "\n";
        }
        for (const ReadableMessage::Attachment& a : m.attachments)
            out += "\n[attachment: " + (a.name.empty() ? std::string("(no name)") : a.name) + ", " + a.type + ", " +
                   std::to_string(a.size) + " bytes]\n";
    }
    return out;
}

// A mail message or mailbox is repaired whole, part by part, and written as
// a message: its bytes as they are but where a part's text was repaired.
bool RepairedAsMail(Source& in, const Options& options, Destination& destination, const char* name) {
    // A pipe may give its start in small pieces: the header block is looked
    // at whole, up to MAIL_LOOK bytes.
    constexpr std::size_t MAIL_LOOK = 1 << 16;
    const unsigned char* data = nullptr;
    std::string mail;
    std::size_t got = 0;
    while (mail.size() < MAIL_LOOK && (got = in.Read(data)) > 0) mail.append(reinterpret_cast<const char*>(data), got);
    if (!options.mail && !IsMail(mail)) {
        in.Restart();
        return false;
    }
    while ((got = in.Read(data)) > 0) mail.append(reinterpret_cast<const char*>(data), got);
    // A message keeps its own charset labels, so it is UTF-8 where repaired
    // whatever --to says; its readable text is written in the output encoding.
    std::string repaired = options.text ? ReadableText(ReadMail(mail, options.method))
                                        : RepairMessage(mail, options.method);
    std::size_t lacking = 0;
    if (options.text)
        repaired.resize(EncodeUtf8(options.to, reinterpret_cast<unsigned char*>(repaired.data()), repaired.size(), lacking));
    // A message that needs nothing is kept: written out as it is, its file left untouched.
    Output* output = repaired == mail && !options.text ? destination.Unchanged() : &destination.Open();
    if (!output) return true;
    output->Put(reinterpret_cast<const unsigned char*>(repaired.data()), repaired.size());
    output->Flush();
    PrintLacking(lacking, options, name);
    return true;
}

// A text of several parts: each repaired by its own reading. A part that
// looks garbled and has no reading is said on standard error, one line, and
// comes out as it was; the text is refused only when no part is repaired.
Status RepairParts(Source& in, const CharsetChoice& choice, const Plan& plan, const Options& options,
                   Destination& destination, const std::string& head, const char* name) {
    std::string parts;
    for (const PlanPart& p : plan) {
        const std::string reading = p.outcome.refusal != Refusal::None ? "refused"
                                    : p.outcome.kept                  ? "kept"
                                                                      : READINGS[p.outcome.reading].name;
        parts += (parts.empty() ? "" : ", ") + reading + " " + std::to_string(p.begin) + "-" + std::to_string(p.end);
    }
    const PlanSummary summary = SummaryOf(plan);
    const bool repaired = summary.repaired, refused = summary.refusal != Refusal::None;
    if (options.explain) ExplainParts(in, choice, plan, options.method);
    if (options.detect) {
        PutLine(destination, head + "parts: " + parts + "\n");
        return repaired || !refused ? Status{Code::Decoded} : Status{Code::Refused};
    }
    for (const PlanPart& p : plan)
        if (p.outcome.refusal != Refusal::None) {
            const std::string line = "cyrdecode: " + in.name + ": the part of bytes " +
                                     std::to_string(in.Written() + p.begin) + "-" + std::to_string(in.Written() + p.end) +
                                     " refused: " +
                                     RefusalReason(p.outcome.refusal, choice, options) +
                                     (repaired ? "; the other parts are repaired\n" : "\n");
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
    if (!repaired) {
        if (refused) WriteRefused(in, destination);
        else WriteKept(in, choice, options, destination, name);
        return refused ? Status{Code::Refused} : Status{Code::Decoded};
    }
    PlanRepair repair(plan);
    in.LastReading();
    PrintLacking(RecodeText(in, choice, options.to, repair, destination.Open()), options, name);
    return Status{Code::Decoded};
}

Status RepairOne(Source& in, const Options& options, Destination& destination, const char* label) {
    const char* name = label ? in.name.c_str() : nullptr;
    if (options.reading < 0 && !options.detect && RepairedAsMail(in, options, destination, name)) return Status{Code::Decoded};
    if (Output* out = destination.Unchanged(); out && !options.detect) in.WritePlainStart(*out);
    CharsetChoice choice{options.charset.value_or(Charset::Utf8), false, options.charset == Charset::Utf8};
    if (!options.charset) {
        choice = ChooseCharset(in);
        in.Restart();
    }
    if (options.reading >= 0) {
        PrintLacking(Recode(in, choice, {Refusal::None, options.reading, TRANSFER_HIGH_ESCAPES}, options.to, destination.Open()),
                     options, name);
        if (options.explain) ExplainGivenReading(stderr, options.reading);
        return Status{Code::Decoded};
    }
    const std::string head = label ? std::string(label) + "\t" : std::string();
    const Plan plan = PlanOn(in, choice, options.method);
    in.Restart();
    if (plan.size() > 1) return RepairParts(in, choice, plan, options, destination, head, name);
    // One part: decided as the one decision decides it, its trace taken again for --explain.
    const auto trace = options.explain ? std::make_unique<RepairTrace>() : nullptr;
    const RepairOutcome outcome = trace ? DecideOn(in, choice, options.method, trace.get()) : plan[0].outcome;
    if (outcome.refusal != Refusal::None) {
        const std::string reason = RefusalReason(outcome.refusal, choice, options);
        PrintRefusal(outcome.refusal, reason, in.name, options.explain);
        if (options.detect) PutLine(destination, head + "refused: " + reason + "\n");
        else WriteRefused(in, destination);
    } else if (options.detect) {
        const Reading& reading = READINGS[outcome.reading];
        PutLine(destination, head + (outcome.kept ? std::string("kept") : std::string(reading.name) + "\t" + reading.description) + "\n");
    } else if (outcome.kept) {
        WriteKept(in, choice, options, destination, name);
    } else {
        PrintLacking(Recode(in, choice, outcome, options.to, destination.Open()), options, name);
    }
    if (trace) ExplainRepair(stderr, *trace, outcome, options.method);
    return outcome.refusal == Refusal::None ? Status{Code::Decoded} : Status{Code::Refused};
}

}  // namespace

Status Repair(Source& in, const Options& options, Destination& destination, const char* label) {
    const Status status = RepairOne(in, options, destination, label);
    // What the byte-order mark promised and the bytes did not keep, as a browser reads it.
    if (const std::uint64_t replaced = in.Replaced(); replaced > 0 && !options.quiet)
        std::fprintf(stderr, "cyrdecode: %s: %llu ill-formed unit%s after the byte-order mark read as U+FFFD\n",
                     in.name.c_str(), static_cast<unsigned long long>(replaced), replaced == 1 ? "" : "s");
    return status;
}

}  // namespace cyr::cli
