// The C functions the page calls. Text crosses as UTF-8 in buffers of this
// module: the page writes its text into cyr_input's buffer and reads the
// result at cyr_output and the fixed texts from the functions that return
// them; every call overwrites what the last one left.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cp1251_text.h"
#include "cp1251_utf8.h"
#include "decode.h"
#include "escapes.h"
#include "help_text.h"
#include "rank.h"
#include "scrambled_text.h"

namespace {

using cyr::web::Cp1251Text;

enum Detector : int { DETECTOR_ORDERED = 0, DETECTOR_RANKED = 1 };

std::vector<unsigned char> input;
std::vector<unsigned char> output;
Cp1251Text text;
std::size_t textLength = 0;  // with the terminating zero
cyr::DetectTrace trace;
cyr::Ranking ranking;
cyr::Sample sample;
int lastScheme = 0;

// The input in Windows-1251 with its escapes undone and a terminating zero,
// as the Decode command sees its text.
void Prepare(std::size_t length) {
    cyr::web::FromUtf8(input.data(), length, text);
    const std::size_t bytes = text.bytes.size();
    text.bytes.resize(bytes + 3);
    cyr::EscapeState state{};
    std::size_t n = cyr::UndoEscapes(state, text.bytes.data(), bytes, text.bytes.data());
    n += cyr::FlushEscapes(state, text.bytes.data() + n);
    text.bytes[n++] = 0;
    textLength = n;
}

cyr::DecodeOutcome Choose(int detector) {
    trace = cyr::DetectTrace{};
    ranking = cyr::Ranking{};
    sample = cyr::CutSample(text.bytes.data(), textLength);
    if (detector == DETECTOR_RANKED) return cyr::ChooseSchemeRanked(text.bytes.data(), textLength, &ranking);
    return cyr::ChooseScheme(text.bytes.data(), textLength, &trace);
}

// A zero-terminated Windows-1251 text as UTF-8, valid until the next call.
const char* AsUtf8(const char* cp1251) {
    static std::vector<unsigned char> utf8;
    const std::size_t length = std::strlen(cp1251);
    utf8.resize(length * cyr::UTF8_PER_CP1251 + 1);
    const std::size_t written = cyr::Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(cp1251), length, utf8.data());
    utf8[written] = 0;
    return reinterpret_cast<const char*>(utf8.data());
}

const char* Unscrambled(std::uint32_t number) {
    static char buffer[cyr::TEXT_BUFFER_SIZE];
    cyr::UnscrambleText(buffer, number);
    return AsUtf8(buffer);
}

}  // namespace

extern "C" {

// Room for `length` bytes of UTF-8.
unsigned char* cyr_input(std::size_t length) {
    input.resize(length + 1);
    return input.data();
}

// Decodes the input as the Decode command does: 0 when decoded (the text is
// then at cyr_output), else the refusal kind, the input left as it was.
int cyr_decode(std::size_t length, int detector) {
    Prepare(length);
    const cyr::DecodeOutcome outcome = Choose(detector);
    lastScheme = outcome.scheme;
    if (outcome.refusal != cyr::Refusal::None) return static_cast<int>(outcome.refusal);
    cyr::ApplyScheme(text.bytes.data(), textLength, outcome.scheme);
    cyr::web::ToUtf8(text, textLength - 1, output);
    return 0;
}

// Detection alone, for the explanation: the refusal kind or 0, with the
// scheme at cyr_scheme, the sample's counts at cyr_sample, and the ordered
// search at cyr_trace or the ranking at cyr_rank.
int cyr_explain(std::size_t length, int detector) {
    Prepare(length);
    const cyr::DecodeOutcome outcome = Choose(detector);
    lastScheme = outcome.scheme;
    return static_cast<int>(outcome.refusal);
}

const unsigned char* cyr_output() { return output.data(); }
std::size_t cyr_output_length() { return output.size(); }
int cyr_scheme() { return lastScheme; }

// The sample's start, length, high-bit bytes, letters and word ends.
std::uint32_t cyr_sample(int field) {
    switch (field) {
        case 0: return static_cast<std::uint32_t>(sample.start);
        case 1: return static_cast<std::uint32_t>(sample.length);
        case 2: return sample.highBits;
        case 3: return sample.letters;
        case 4: return sample.wordEnds;
        default: return 0;
    }
}

// Scheme 1..17's N, L, W, S, H and verdict; scheme 0 gives the first scheme
// accepted, the MacCyrillic partner weighed and the evidence for and against it.
std::uint32_t cyr_trace(int scheme, int field) {
    if (scheme == 0) {
        switch (field) {
            case 0: return static_cast<std::uint32_t>(trace.firstAccepted);
            case 1: return static_cast<std::uint32_t>(trace.macPartner);
            case 2: return trace.capitalEvidence;
            case 3: return trace.counterEvidence;
            default: return 0;
        }
    }
    if (scheme < 1 || scheme > cyr::SCHEME_COUNT) return 0;
    const cyr::SchemeTrace& s = trace.schemes[scheme];
    switch (field) {
        case 0: return s.noLetters;
        case 1: return s.length;
        case 2: return s.words;
        case 3: return s.score;
        case 4: return s.hits;
        case 5: return static_cast<std::uint32_t>(s.verdict);
        default: return 0;
    }
}

// Place 0..16 of the ranking (best first): its scheme, score, margin, events,
// cost, N, S and inner capitals; place -1 gives the chosen scheme, the rival,
// the lead and the ranking's refusal.
std::int32_t cyr_rank(int place, int field) {
    if (place == -1) {
        switch (field) {
            case 0: return ranking.chosen;
            case 1: return ranking.rival;
            case 2: return ranking.lead;
            case 3: return static_cast<std::int32_t>(ranking.refusal);
            default: return 0;
        }
    }
    if (place < 0 || place >= cyr::SCHEME_COUNT) return 0;
    const cyr::SchemeRank& r = ranking.ranked[place];
    switch (field) {
        case 0: return r.scheme;
        case 1: return r.score;
        case 2: return r.margin;
        case 3: return static_cast<std::int32_t>(r.events);
        case 4: return static_cast<std::int32_t>(r.cost);
        case 5: return static_cast<std::int32_t>(r.noLetters);
        case 6: return static_cast<std::int32_t>(r.wordScore);
        case 7: return static_cast<std::int32_t>(r.innerCapitals);
        default: return 0;
    }
}

const char* cyr_scheme_description(int scheme) {
    if (scheme < 1 || scheme > cyr::SCHEME_COUNT) return "";
    return cyr::SCHEME_CHAINS[scheme].description;
}

const char* cyr_refusal_caption(int refusal) {
    return AsUtf8(cyr::MessageFor(static_cast<cyr::Refusal>(refusal)).caption);
}

const char* cyr_refusal_text(int refusal) {
    return AsUtf8(cyr::MessageFor(static_cast<cyr::Refusal>(refusal)).text);
}

const char* cyr_about_caption() { return Unscrambled(cyr::TEXT_ABOUT_CAPTION); }
const char* cyr_about_body() { return Unscrambled(cyr::TEXT_ABOUT_BODY); }
const char* cyr_help_text() { return AsUtf8(cyr::HelpText); }

}  // extern "C"
