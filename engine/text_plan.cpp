#include "text_plan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "reading_rank.h"
#include "repair.h"
#include "text_blocks.h"
#include "transfer.h"

namespace cyr {

struct TextPlanner::State {
    Method method;
    std::uint64_t offset = 0;  // bytes taken so far
    // The start of the line under way, held until its shape is known.
    unsigned char head[LINE_START_MAX];
    std::size_t headCount = 0;
    bool atLineStart = true;
    bool afterCarriageReturn = false;  // the line before ended in CR: a LF now belongs to it
    // The block under way.
    std::uint64_t blockBegin = 0;
    std::uint8_t level = 0;
    bool blankSince = false;
    std::unique_ptr<DecisionWindow> block{new DecisionWindow};
    std::unique_ptr<DecisionWindow> whole{new DecisionWindow};
    // The text read into tokens once, in the order the blocks take it, for
    // the block and the whole text alike (the Decode command's own search
    // feeds the whole text alone).
    TokenReader reader;
    Plan parts;
    bool anyOwn = false;      // a part decided on its own letters
    bool plainStart = false;  // the first part is plain ASCII, to be read as the one after it
    std::vector<RepairOutcome> known;  // the outcomes the letter's blocks were decided to need so far
    std::vector<std::unique_ptr<PreparedReading>> knownReadings;  // theirs, made ready to be tried
    std::uint32_t blockHigh = 0;  // characters above U+007F in the block under way
    // The start of each block too short to decide, to try a neighbour's
    // reading on (empty for the others), beside `parts`.
    std::vector<std::vector<Token>> shortStarts;
};

namespace {

using State = TextPlanner::State;

// A scheme and the reading that completes it give the same letters: one part,
// read by the completion.
bool Completing(int a, int b) { return a >= 0 && b >= 0 && READINGS[a].completes && READINGS[a].completes == READINGS[b].scheme; }

bool SameOutcome(const RepairOutcome& a, const RepairOutcome& b) {
    return a.refusal == b.refusal && a.transfer == b.transfer && a.wordReading == b.wordReading &&
           (a.reading == b.reading || Completing(a.reading, b.reading) || Completing(b.reading, a.reading));
}

// A block read as an earlier block of the letter was, where that reading reads
// it as Russian: a letter's parts seldom come in more than a few mix-ups, and
// trying a known one costs a small part of a decision.
constexpr std::size_t KNOWN_MAX = 4;
// Characters a known reading is tried on: about a hundred letters.
constexpr std::size_t KNOWN_STRETCH = 512;

// The stretch a known reading is tried on: a block's characters with
// `transfer` undone, only as far as the stretch reaches.
Stretch KnownStretch(const Token* tokens, std::size_t count, std::uint8_t transfer, bool atEnd, std::vector<Token>& text) {
    // With nothing to undo the block is the text.
    if (transfer == 0) return StretchOf(tokens, count, atEnd, KNOWN_STRETCH);
    text.clear();
    text.reserve(count + TRANSFER_OUTPUT_MAX);
    TransferState state;
    StartTransfer(state, transfer);
    Token moved[TRANSFER_OUTPUT_MAX];
    std::size_t first = SIZE_MAX;  // where the first character above U+007F came out
    std::size_t i = 0;
    for (; i < count && (first == SIZE_MAX || text.size() <= first + KNOWN_STRETCH); ++i) {
        const std::size_t n = TransferToken(state, tokens[i], moved);
        for (std::size_t k = 0; k < n && first == SIZE_MAX; ++k)
            if (moved[k] >= 0x80) first = text.size() + k;
        text.insert(text.end(), moved, moved + n);
    }
    if (i == count) {
        const std::size_t n = FinishTransfer(state, moved);
        text.insert(text.end(), moved, moved + n);
    }
    return StretchOf(text.data(), text.size(), atEnd && i == count, KNOWN_STRETCH);
}

RepairOutcome Known(State& s, DecisionWindow& w) {
    const bool atEnd = !w.Full();
    std::vector<Token> text;
    int madeFor = -1;  // the transfer `text` was made with
    Stretch stretch{};
    for (std::size_t i = 0; i < s.known.size(); ++i) {
        const RepairOutcome& k = s.known[i];
        // Text left as it is reads as Russian where only capitals are garbled
        // (MacCyrillic shown as Windows-1251): that takes the whole decision.
        if (!ChangesLetters(k)) continue;
        if (k.transfer != madeFor) {
            stretch = KnownStretch(w.tokens, w.count, k.transfer, atEnd, text);
            madeFor = k.transfer;
        }
        if (ReadsAsRussian(*s.knownReadings[i], stretch)) return k;
    }
    return Decide(w, atEnd, s.method);
}

// One block, or none that can decide alone: the whole text is one part,
// decided as the one decision decides it.
bool OnePart(const State& s) { return s.parts.size() <= 1 || !s.anyOwn; }

void FeedBlock(State& s, const unsigned char* utf8, std::size_t length) {
    std::uint32_t high = 0;  // counted apart from the state, which the bytes read could alias
    for (std::size_t i = 0; i < length; ++i) high += utf8[i] >= 0xC0;  // a character's first byte
    s.blockHigh += high;
    Token read[WINDOW_PIECE + 8];
    for (std::size_t at = 0; at < length; at += WINDOW_PIECE) {
        const std::size_t n = s.reader.Read(utf8 + at, length - at < WINDOW_PIECE ? length - at : WINDOW_PIECE, read);
        s.block->Take(read, n);
        if (!s.whole->Full()) s.whole->Take(read, n);
    }
}

void EndBlock(State& s, std::uint64_t end) {
    if (end == s.blockBegin) return;
    DecisionWindow& w = *s.block;
    // Letters above U+007F, or characters above it (where a mix-up shows letters as signs).
    const bool own = w.evidence >= BLOCK_EVIDENCE || s.blockHigh >= BLOCK_EVIDENCE || w.Full();
    s.blockHigh = 0;
    // A block of plain ASCII has nothing to read: it joins its neighbour, whatever its reading.
    if (!w.started && !s.parts.empty()) {
        s.parts.back().end = end;
    } else if (!w.started) {
        s.parts.push_back({s.blockBegin, end, RepairOutcome{Refusal::None, READING_UNCHANGED, 0, true}, false});
        s.plainStart = true;
    } else {
        s.parts.push_back({s.blockBegin, end, own ? Known(s, w) : Decide(w, !w.Full(), s.method), own});
        s.anyOwn = s.anyOwn || own;
        // Parts are only added: once the text is more than one, it stays so.
        s.whole->fillOnly = !OnePart(s);
        s.shortStarts.resize(s.parts.size());
        if (!own) s.shortStarts.back().assign(w.tokens, w.tokens + std::min<std::size_t>(w.count, KNOWN_STRETCH + 1));
        if (own && s.known.size() < KNOWN_MAX &&
            std::none_of(s.known.begin(), s.known.end(), [&](const RepairOutcome& k) { return SameOutcome(k, s.parts.back().outcome); })) {
            s.known.push_back(s.parts.back().outcome);
            s.knownReadings.emplace_back(new PreparedReading);
            if (ChangesLetters(s.known.back())) PrepareReading(s.known.back().reading, *s.knownReadings.back());
        }
    }
    w.Restart();
    s.blockBegin = end;
}

// The line's start is known: a new block may begin with it.
void TakeHead(State& s, const LineShape& shape) {
    const std::uint64_t lineBegin = s.offset - s.headCount;
    if (BeginsBlock(s.level, s.blankSince, shape)) {
        EndBlock(s, lineBegin);
        s.level = shape.quoteLevel;
        s.blankSince = false;
    } else {
        s.blankSince = s.blankSince || shape.blank;  // a line of text here means none was blank
    }
    FeedBlock(s, s.head, s.headCount);
    s.headCount = 0;
    s.atLineStart = false;
}

constexpr bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// The first CR or LF in the bytes, else their end: looked for by memchr, which
// reads many bytes at a time.
const unsigned char* LineEnd(const unsigned char* bytes, std::size_t length) {
    const void* lf = std::memchr(bytes, '\n', length);
    const std::size_t before = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - bytes) : length;
    const void* cr = std::memchr(bytes, '\r', before);
    return cr ? static_cast<const unsigned char*>(cr) : bytes + before;
}

}  // namespace

TextPlanner::TextPlanner(Method method) : state_(new State) { state_->method = method; }
TextPlanner::~TextPlanner() { delete state_; }

bool TextPlanner::WindowFull() const {
    const State& s = *state_;
    const DecisionWindow& w = *s.whole;
    // The start of a line held back has not reached the window yet: it is
    // taken by a copy, where it could fill the window.
    if (w.Full() || s.headCount == 0 || w.count + s.reader.heldCount + s.headCount < WINDOW_TOKENS) return w.Full();
    const std::unique_ptr<DecisionWindow> probe(new DecisionWindow(w));
    TokenReader reader = s.reader;
    Token read[LINE_START_MAX + 8];
    return probe->Take(read, reader.Read(s.head, s.headCount, read));
}

void TextPlanner::Feed(const unsigned char* utf8, std::size_t length) {
    State& s = *state_;
    // The Decode command's own search plans one part: no block is looked at.
    if (s.method == Method::Ordered) {
        s.whole->Feed(utf8, length);
        s.offset += length;
        return;
    }
    std::size_t i = 0;
    while (i < length) {
        if (s.atLineStart) {
            const unsigned char c = utf8[i++];
            ++s.offset;
            if (s.afterCarriageReturn && c == '\n' && s.headCount == 0) {
                s.afterCarriageReturn = false;
                FeedBlock(s, &c, 1);
                continue;
            }
            s.afterCarriageReturn = c == '\r';
            s.head[s.headCount++] = c;
            LineShape shape;
            if (ShapeLine(s.head, s.headCount, IsLineEnd(c), shape)) {
                TakeHead(s, shape);
                // A line that ended within its start: the next begins here.
                s.atLineStart = IsLineEnd(c);
            }
            continue;
        }
        // The rest of the line goes to the block at once.
        std::size_t end = LineEnd(utf8 + i, length - i) - utf8;
        const bool lineEnds = end < length;
        if (lineEnds) ++end;
        FeedBlock(s, utf8 + i, end - i);
        s.offset += end - i;
        if (lineEnds) {
            s.atLineStart = true;
            s.afterCarriageReturn = utf8[end - 1] == '\r';
        }
        i = end;
    }
}

namespace {

// A reading made ready to be tried: the one a known block of the letter made
// ready, else one made here once for every block that is tried in it.
const PreparedReading& ReadyReading(const State& s, int reading, std::vector<std::unique_ptr<PreparedReading>>& made) {
    for (std::size_t k = 0; k < s.known.size(); ++k)
        if (ChangesLetters(s.known[k]) && s.known[k].reading == reading) return *s.knownReadings[k];
    for (const auto& m : made)
        if (m->reading == reading) return *m;
    made.emplace_back(new PreparedReading);
    PrepareReading(reading, *made.back());
    return *made.back();
}

// A block too short to decide takes the reading of a neighbour that repairs
// (the one before, else the one after), unless it reads as Russian as it
// stands (a signature under a garbled body), its neighbours leave their
// letters as they are, or that reading does not read it as Russian (a line of
// another mix-up): then it keeps what its own few letters gave.
void LendReadings(State& s) {
    Plan& parts = s.parts;
    std::vector<std::unique_ptr<PreparedReading>> made;
    const std::size_t n = parts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RepairOutcome& own = parts[i].outcome;
        if (parts[i].ownDecision || (own.refusal == Refusal::None && own.reading == READING_UNCHANGED)) continue;
        const PlanPart* lender = nullptr;
        for (std::size_t k = i; k-- > 0 && !lender;)
            if (parts[k].ownDecision) lender = &parts[k];
        for (std::size_t k = i + 1; k < n && !lender; ++k)
            if (parts[k].ownDecision) lender = &parts[k];
        if (!lender || !ChangesLetters(lender->outcome)) continue;
        // The block's own encoded-words are still undone: read by its own
        // decision of them, or where that found none, as the rest is.
        RepairOutcome lent = lender->outcome;
        if (own.transfer & TRANSFER_ENCODED_WORDS) {
            lent.wordReading = own.refusal == Refusal::None ? own.wordReading : lent.reading;
            lent.transfer |= TRANSFER_ENCODED_WORDS;
        }
        if (own.refusal == Refusal::None) {
            const std::vector<Token>& start = s.shortStarts[i];
            std::vector<Token> text;
            if (!ReadsAsRussian(ReadyReading(s, lent.reading, made),
                                KnownStretch(start.data(), start.size(), lent.transfer, true, text)))
                continue;
        }
        parts[i].outcome = lent;
    }
}

}  // namespace

Plan TextPlanner::Finish() {
    State& s = *state_;
    auto onePart = [&] {
        DecisionWindow& w = *s.whole;
        return Plan(1, {0, s.offset, Decide(w, !w.Full(), s.method), true});
    };
    if (s.method == Method::Ordered) return onePart();
    if (s.headCount > 0) {
        LineShape shape;
        ShapeLine(s.head, s.headCount, true, shape);
        TakeHead(s, shape);
    }
    // What is held at the end of the text is the last block's and the whole text's.
    s.block->reader = s.reader;
    s.whole->reader = s.reader;
    EndBlock(s, s.offset);
    if (OnePart(s)) return onePart();
    s.shortStarts.resize(s.parts.size());
    if (s.plainStart && s.parts.size() > 1) {
        s.parts[1].begin = 0;
        s.parts.erase(s.parts.begin());
        s.shortStarts.erase(s.shortStarts.begin());
    }
    LendReadings(s);
    Plan merged;
    for (const PlanPart& p : s.parts) {
        if (!merged.empty() && SameOutcome(merged.back().outcome, p.outcome)) {
            merged.back().end = p.end;
            if (Completing(p.outcome.reading, merged.back().outcome.reading)) merged.back().outcome = p.outcome;
            merged.back().ownDecision = merged.back().ownDecision || p.ownDecision;
        } else {
            merged.push_back(p);
        }
    }
    return merged;
}

PlanSummary SummaryOf(const Plan& plan) {
    PlanSummary summary;
    for (const PlanPart& p : plan) {
        if (p.outcome.refusal != Refusal::None && summary.refusal == Refusal::None) summary.refusal = p.outcome.refusal;
        summary.repaired = summary.repaired || (p.outcome.refusal == Refusal::None && !p.outcome.kept);
    }
    return summary;
}

Plan PlanText(const unsigned char* utf8, std::size_t length, Method method) {
    TextPlanner planner(method);
    planner.Feed(utf8, length);
    return planner.Finish();
}

namespace {

// A refused part comes out as it went in.
RepairOutcome Applied(const RepairOutcome& o) {
    return o.refusal == Refusal::None ? o : RepairOutcome{Refusal::None, READING_UNCHANGED, 0};
}

}  // namespace

PlanRepair::PlanRepair(const Plan& plan) : plan_(plan) {
    if (!plan_.empty()) stream_ = StreamFor(Applied(plan_[0].outcome));
}

PlanRepair::~PlanRepair() = default;

RepairStream* PlanRepair::StreamFor(const RepairOutcome& outcome) {
    for (const std::unique_ptr<RepairStream>& s : streams_) {
        const RepairOutcome& o = s->Outcome();
        if (o.refusal == outcome.refusal && o.reading == outcome.reading && o.transfer == outcome.transfer &&
            o.kept == outcome.kept && o.wordReading == outcome.wordReading) {
            s->Restart();
            return s.get();
        }
    }
    streams_.emplace_back(new RepairStream(outcome));
    return streams_.back().get();
}

std::size_t PlanRepair::Feed(const unsigned char* in, std::size_t length, unsigned char* out) {
    std::size_t written = 0;
    while (length > 0 && stream_) {
        const std::uint64_t partEnd = plan_[part_].end;
        const std::size_t take = partEnd - offset_ < length ? static_cast<std::size_t>(partEnd - offset_) : length;
        written += stream_->Feed(in, take, out + written);
        in += take;
        length -= take;
        offset_ += take;
        if (offset_ == partEnd && part_ + 1 < plan_.size()) {
            written += stream_->Finish(out + written);
            stream_ = StreamFor(Applied(plan_[++part_].outcome));
        } else if (offset_ == partEnd) {
            break;
        }
    }
    // Bytes past the plan's end (none, when the plan is of this text) pass through.
    if (length > 0) std::memcpy(out + written, in, length);
    return written + length;
}

std::size_t PlanRepair::Finish(unsigned char* out) { return stream_ ? stream_->Finish(out) : 0; }

std::size_t RepairByPlan(const Plan& plan, const unsigned char* utf8, std::size_t length, unsigned char* out,
                         std::vector<std::size_t>* partEnds) {
    PlanRepair repair(plan);
    std::size_t written = 0, fed = 0;
    // Fed to a part's end, the repair has written that part whole.
    for (const PlanPart& p : plan) {
        if (p.end > length) break;
        written += repair.Feed(utf8 + fed, static_cast<std::size_t>(p.end - fed), out + written);
        fed = static_cast<std::size_t>(p.end);
        if (partEnds) partEnds->push_back(written);
    }
    written += repair.Feed(utf8 + fed, length - fed, out + written);
    written += repair.Finish(out + written);
    if (partEnds && !partEnds->empty()) partEnds->back() = written;
    return written;
}

}  // namespace cyr
