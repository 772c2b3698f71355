// Runs both detectors on many samples and says, for each, whether the text came
// back exactly. Reads lines "GARBLED EXPECTED" (Windows-1251 bytes in hex) and
// writes one line per sample:
//   ORDERED ORDERED_OK RANKED RANKED_OK FRONTED FRONTED_OK
// where ORDERED and RANKED are the scheme chosen or a refusal (-1 empty text,
// -2 too few letters, -3 no scheme found, -4 too little evidence), and FRONTED
// is the ranking's answer behind the Decode command's whole front. With
// --features, seventeen groups "EVENTS COST N S CAPITALS SAME OK ATTACHED" follow, one
// per scheme in number order: the ranking's measures (S for every scheme, not
// only those close enough to the best to be scored), the lowest scheme whose
// output on the sample is the same, and whether the scheme repairs the text.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decode.h"
#include "hex_lines.h"
#include "rank.h"

namespace {

using cyr_bench::Bytes;
using cyr_bench::ParseSampleLine;

int Kind(const cyr::DecodeOutcome& outcome) {
    switch (outcome.refusal) {
        case cyr::Refusal::None: return outcome.scheme;
        case cyr::Refusal::EmptyText: return -1;
        case cyr::Refusal::TooFewLetters: return -2;
        case cyr::Refusal::NoSchemeFound: return -3;
        case cyr::Refusal::TooLittleEvidence: return -4;
    }
    return 0;
}

bool Repairs(const Bytes& text, const Bytes& expected, int scheme) {
    if (scheme <= 0) return false;
    Bytes out(text.size());
    cyr::ApplyScheme(text.data(), out.data(), text.size(), scheme);
    return std::memcmp(out.data(), expected.data(), expected.size()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool features = argc > 1 && std::strcmp(argv[1], "--features") == 0;
    Bytes text, expected;
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        if (!ParseSampleLine(buffer, text, expected) || text.size() != expected.size()) {
            std::fprintf(stderr, "decode_samples: bad input line\n");
            return 2;
        }
        text.push_back(0);
        expected.push_back(0);

        const int ordered = Kind(cyr::ChooseScheme(text.data(), text.size()));
        cyr::Ranking ranking{};
        const int ranked = Kind(cyr::ChooseSchemeRanked(text.data(), text.size(), &ranking));
        // The ranking behind the whole front of the Decode command, which also
        // refuses words shorter than three letters on average.
        cyr::Sample sample{};
        const int fronted = cyr::PrepareSample(text.data(), text.size(), sample) == cyr::Refusal::TooFewLetters ? -2 : ranked;
        std::printf("%d %d %d %d %d %d", ordered, Repairs(text, expected, ordered), ranked, Repairs(text, expected, ranked),
                    fronted, Repairs(text, expected, fronted));
        if (features) {
            const bool cut = cyr::PrepareSample(text.data(), text.size(), sample, false) == cyr::Refusal::None;
            const unsigned char* s = text.data() + sample.start;
            for (int scheme = 1; scheme <= cyr::SCHEME_COUNT; ++scheme) {
                cyr::SchemeRank r{};
                for (const cyr::SchemeRank& entry : ranking.ranked)
                    if (entry.scheme == scheme) r = entry;
                int same = scheme;
                for (int t = 1; cut && t < scheme && same == scheme; ++t) {
                    bool equal = true;
                    for (std::size_t k = 0; k < sample.length && equal; ++k)
                        equal = s[k] < 0x80 || cyr::SCHEME_MAPS[t][s[k]] == cyr::SCHEME_MAPS[scheme][s[k]];
                    if (equal) same = t;
                }
                cyr::Candidate candidate;
                cyr::BuildCandidate(s, static_cast<std::uint32_t>(sample.length), scheme, candidate);
                cyr::CloseCandidate(candidate);
                const std::uint32_t words = cut ? cyr::ScoreCandidate(candidate).score : 0;
                std::printf(" %u %u %u %u %u %d %d %u", r.events, r.cost, r.noLetters, words, r.innerCapitals, same,
                            Repairs(text, expected, scheme), r.attached);
            }
        }
        std::printf("\n");
    }
    return 0;
}
