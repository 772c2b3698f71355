// The accuracy floor: fixed samples of every kind the accuracy benchmark
// measures (accuracy_samples.txt, made by make_accuracy_samples.py from
// Python's codecs), each decided and repaired as every front end does, and
// the count repaired exactly per kind and length never below the one recorded
// here. A rule that goes wrong costs samples of some kind, however well the
// few hand-picked cases of the other tests still come out.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "repair.h"

namespace {

// The fewest samples of a kind and length that must come back exactly (for a
// text that must stay as it is: unchanged, a refusal included; and every such
// text must). Set from the counts measured when the samples were made; raise a
// floor when the engine repairs more, and give a kind new to the samples its
// row: `ctest -R AccuracyFloor -V` prints every measured count as a row.
struct Floor {
    const char* kind;
    int words;
    int exact;
};

constexpr Floor FLOORS[] = {
    {"scheme 1", 5, 100},
    {"scheme 2", 5, 100},
    {"scheme 3", 5, 100},
    {"scheme 4", 5, 100},
    {"scheme 5", 5, 100},
    {"scheme 6", 5, 100},
    {"scheme 7", 5, 100},
    {"scheme 8", 5, 100},
    {"scheme 9", 5, 100},
    {"scheme 10", 5, 100},
    {"scheme 11", 5, 100},
    {"scheme 12", 5, 100},
    {"scheme 13", 5, 100},
    {"scheme 14", 5, 98},
    {"scheme 15", 5, 100},
    {"scheme 16", 5, 100},
    {"scheme 17", 5, 98},
    {"correct Russian, small letters", 5, 100},
    {"scheme 1", 30, 25},
    {"scheme 2", 30, 25},
    {"scheme 3", 30, 25},
    {"scheme 4", 30, 25},
    {"scheme 5", 30, 25},
    {"scheme 6", 30, 25},
    {"scheme 7", 30, 25},
    {"scheme 8", 30, 25},
    {"scheme 9", 30, 25},
    {"scheme 10", 30, 25},
    {"scheme 11", 30, 25},
    {"scheme 12", 30, 25},
    {"scheme 13", 30, 25},
    {"scheme 14", 30, 25},
    {"scheme 15", 30, 25},
    {"scheme 16", 30, 25},
    {"scheme 17", 30, 25},
    {"correct Russian, small letters", 30, 25},
    {"utf8-as-cp1251", 5, 100},
    {"utf8-as-cp1251, 0x98 lost", 5, 100},
    {"utf8-as-cp1251-twice", 5, 100},
    {"utf8-as-cp1252", 5, 100},
    {"utf8-as-latin1", 5, 99},
    {"utf8-as-koi8r", 5, 100},
    {"utf8-as-cp866", 5, 100},
    {"cp1251-as-cp1252", 5, 100},
    {"cp1251-as-latin1", 5, 100},
    {"koi8r-as-cp1252", 5, 100},
    {"koi8r-as-latin1", 5, 100},
    {"cp866-as-cp437", 5, 100},
    {"maccyrillic-as-macroman", 5, 100},
    {"iso8859-5-as-latin1", 5, 100},
    {"Subject, =?koi8-r?B?", 5, 99},
    {"Subject, =?windows-1251?Q?", 5, 100},
    {"Subject, KOI8-R declared windows-1251", 5, 100},
    {"Subject, Windows-1251 declared koi8-r", 5, 100},
    {"KOI8-R quoted-printable body", 5, 100},
    {"correct Russian", 5, 100},
    {"English", 5, 100},
    {"English with non-ASCII", 5, 100},
    {"Russian, then as many words of English", 5, 100},
    {"German", 5, 100},
    {"German with non-ASCII", 5, 100},
    {"French", 5, 100},
    {"French with « » and no-break spaces", 5, 100},
    {"Russian, UTF-8 punctuation shown as Windows-1251", 5, 100},
    {"English, UTF-8 punctuation shown as Windows-1251", 5, 100},
    {"English, UTF-8 punctuation shown as Windows-1252", 5, 100},
    {"Russian file name, CP866 shown as CP437", 5, 100},
    {"Russian file name, Windows-1251 shown as Windows-1252", 5, 100},
    {"English with typeset quotes and dashes", 5, 100},
    {"kept: correct Russian with an emoji", 5, 100},
    {"kept: English with curly quotes", 5, 100},
    {"kept: German with „quotes“", 5, 100},
    {"utf8-as-cp1251", 30, 8},
    {"utf8-as-cp1251, 0x98 lost", 30, 8},
    {"utf8-as-cp1251-twice", 30, 8},
    {"utf8-as-cp1252", 30, 8},
    {"utf8-as-latin1", 30, 8},
    {"utf8-as-koi8r", 30, 8},
    {"utf8-as-cp866", 30, 8},
    {"cp1251-as-cp1252", 30, 8},
    {"cp1251-as-latin1", 30, 8},
    {"koi8r-as-cp1252", 30, 8},
    {"koi8r-as-latin1", 30, 8},
    {"cp866-as-cp437", 30, 8},
    {"maccyrillic-as-macroman", 30, 8},
    {"iso8859-5-as-latin1", 30, 8},
    {"Subject, =?koi8-r?B?", 30, 8},
    {"Subject, =?windows-1251?Q?", 30, 8},
    {"Subject, KOI8-R declared windows-1251", 30, 8},
    {"Subject, Windows-1251 declared koi8-r", 30, 8},
    {"KOI8-R quoted-printable body", 30, 8},
    {"correct Russian", 30, 8},
    {"English", 30, 8},
    {"English with non-ASCII", 30, 8},
    {"Russian, then as many words of English", 30, 8},
    {"German", 30, 8},
    {"German with non-ASCII", 30, 8},
    {"French", 30, 8},
    {"French with « » and no-break spaces", 30, 8},
    {"Russian, UTF-8 punctuation shown as Windows-1251", 30, 8},
    {"English, UTF-8 punctuation shown as Windows-1251", 30, 8},
    {"English, UTF-8 punctuation shown as Windows-1252", 30, 8},
    {"Russian file name, CP866 shown as CP437", 30, 8},
    {"Russian file name, Windows-1251 shown as Windows-1252", 30, 8},
    {"English with typeset quotes and dashes", 30, 8},
    {"kept: correct Russian with an emoji", 30, 8},
    {"kept: English with curly quotes", 30, 8},
    {"kept: German with „quotes“", 30, 8},
};

struct Section {
    std::string kind;
    int words;
    std::vector<std::pair<std::string, std::string>> samples;  // garbled, expected ("" for unchanged)
};

int HexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A sample's text with its escapes undone.
std::string Unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char e = field[++i];
        if (e == 'x' && i + 2 < field.size()) {
            out += static_cast<char>(HexDigit(field[i + 1]) * 16 + HexDigit(field[i + 2]));
            i += 2;
        } else {
            out += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        }
    }
    return out;
}

std::vector<Section> ReadSamples(const char* path) {
    std::vector<Section> sections;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (line.rfind("= ", 0) == 0 && tab != std::string::npos) {
            sections.push_back({line.substr(2, tab - 2), std::stoi(line.substr(tab + 1)), {}});
        } else if (!line.empty() && line[0] != '#' && tab != std::string::npos && !sections.empty()) {
            sections.back().samples.emplace_back(Unescaped(line.substr(0, tab)), Unescaped(line.substr(tab + 1)));
        }
    }
    return sections;
}

// What the decision and its repair make of a text (the text itself when refused).
std::string Repaired(const std::string& text) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const cyr::RepairOutcome outcome = cyr::DecideText(data, text.size(), true, cyr::Method::Decision);
    if (outcome.refusal != cyr::Refusal::None) return text;
    std::string out(cyr::RepairRoom(text.size()), '\0');
    out.resize(cyr::RepairText(outcome, data, text.size(), reinterpret_cast<unsigned char*>(out.data())));
    return out;
}

TEST(AccuracyFloor, NoKindFallsBelowItsRecordedCount) {
    const std::vector<Section> sections = ReadSamples(CYR_ACCURACY_SAMPLES);
    ASSERT_FALSE(sections.empty()) << "no samples in " << CYR_ACCURACY_SAMPLES;
    std::map<std::pair<std::string, int>, int> floors;
    for (const Floor& f : FLOORS) floors[{f.kind, f.words}] = f.exact;
    for (const Section& s : sections) {
        int exact = 0;
        std::string missed;  // the first sample not repaired, to show
        for (const auto& [text, expected] : s.samples) {
            const std::string out = Repaired(text);
            const bool ok = out == (expected.empty() ? text : expected);
            exact += ok;
            if (!ok && missed.empty()) missed = text + "\n gave " + out;
            // Text that must stay as it is never changes, whatever the floor.
            EXPECT_TRUE(ok || !expected.empty()) << s.kind << ": changed " << text << "\n into " << out;
        }
        std::printf("    {\"%s\", %d, %d},  // of %zu\n", s.kind.c_str(), s.words, exact, s.samples.size());
        const auto floor = floors.find({s.kind, s.words});
        if (floor == floors.end()) {
            ADD_FAILURE() << s.kind << ", " << s.words << " words: no floor recorded (" << exact << " of "
                          << s.samples.size() << " exact)";
            continue;
        }
        EXPECT_GE(exact, floor->second) << s.kind << ", " << s.words << " words, of " << s.samples.size()
                                        << "; the first one missed:\n " << missed;
        floors.erase(floor);
    }
    for (const auto& [cell, exact] : floors)
        ADD_FAILURE() << cell.first << ", " << cell.second << " words: a floor without samples";
}

}  // namespace
