#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "byte_repair.h"
#include "completion_cases.h"
#include "decode.h"
#include "reading_pass.h"
#include "repair.h"

namespace {

using completion_cases::COMPLETIONS;
using completion_cases::LATE;

constexpr bool IsCyrillicLetter(char32_t c) { return c >= 0x400 && c <= 0x4FF; }

char32_t ReadOne(int reading, char32_t shown) {
    cyr::ReadingState state;
    cyr::StartReading(state, reading);
    cyr::Token out[cyr::PASS_OUTPUT_MAX];
    EXPECT_EQ(cyr::ReadToken(state, shown, out), 1u);
    return out[0];
}

// Every reading that completes a scheme is checked against Python's codecs.
TEST(Completion, EachCompletingReadingHasItsCodecs) {
    int completing = 0;
    for (const cyr::Reading& r : cyr::READINGS) completing += r.completes != 0;
    EXPECT_EQ(completing, static_cast<int>(std::size(COMPLETIONS)));
    for (const int scheme : {1, 3, 7, 12, 14}) {
        int found = 0;
        for (const cyr::Reading& r : cyr::READINGS) found += r.completes == scheme;
        EXPECT_EQ(found, 1) << "scheme " << scheme;
    }
}

// A completion reads each byte that its scheme makes a letter as that letter,
// and every other byte as the code page it was written in: so it is never
// worse than its scheme, and may be taken wherever the scheme is.
TEST(Completion, KeepsEveryLetterOfItsSchemeAndReadsTheRestThroughTheWholeCodePage) {
    for (const auto& c : COMPLETIONS) {
        const int reading = cyr::FindReading(c.reading);
        ASSERT_GE(reading, 0) << c.reading;
        const int scheme = cyr::READINGS[reading].completes;
        ASSERT_GT(scheme, 0) << c.reading;
        int added = 0;
        for (int b = 0; b < 128; ++b) {
            const char32_t byScheme = ReadOne(cyr::ReadingOfScheme(scheme), c.shown[b]);
            const char32_t completed = ReadOne(reading, c.shown[b]);
            if (IsCyrillicLetter(byScheme)) {
                EXPECT_EQ(completed, byScheme) << c.reading << ": byte 0x" << std::hex << 0x80 + b;
            } else {
                EXPECT_EQ(completed, c.read[b]) << c.reading << ": byte 0x" << std::hex << 0x80 + b;
                added += IsCyrillicLetter(completed);
            }
        }
        EXPECT_GT(added, 0) << c.reading << " adds no letter to scheme " << scheme;
    }
}

std::string Repeated(const char* piece, std::size_t times, const char* tail) {
    std::string text;
    for (std::size_t k = 0; k < times; ++k) text += piece;
    return text + tail;
}

// The letters a scheme's tables lack, first seen a mebibyte in, long after
// the decision: the whole text comes out as Python's codecs decode it.
TEST(Completion, LettersFirstSeenAMebibyteInComeOut) {
    for (const auto& c : LATE) {
        const std::size_t times = completion_cases::LEAD_BYTES / std::strlen(c.lead) + 1;
        const std::string seen = Repeated(c.seenLead, times, c.seenTail);
        const std::string original = Repeated(c.lead, times, c.tail);
        const auto* data = reinterpret_cast<const unsigned char*>(seen.data());
        for (const cyr::Method method : {cyr::Method::Decision, cyr::Method::Ranked}) {
            const cyr::RepairOutcome outcome = cyr::DecideText(data, seen.size(), true, method);
            ASSERT_EQ(outcome.refusal, cyr::Refusal::None) << c.reading;
            EXPECT_STREQ(cyr::READINGS[outcome.reading].name, c.reading);
            std::vector<unsigned char> out(cyr::RepairRoom(seen.size()));
            const std::size_t n = cyr::RepairText(outcome, data, seen.size(), out.data());
            const std::string repaired(reinterpret_cast<const char*>(out.data()), n);
            std::size_t same = 0;
            while (same < repaired.size() && same < original.size() && repaired[same] == original[same]) ++same;
            EXPECT_EQ(same, original.size()) << c.reading << ": from " << repaired.substr(same, 80) << "\n instead of "
                                             << original.substr(same, 80);
        }
    }
}

}  // namespace

namespace {

std::string RepairOfCp1251(const cyr::RepairOutcome& outcome, const std::string& cp1251) {
    std::vector<unsigned char> utf8(cp1251.size() * cyr::UTF8_PER_CP1251 + 1);
    const std::size_t length =
        cyr::Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(cp1251.data()), cp1251.size(), utf8.data());
    std::vector<unsigned char> out(cyr::RepairRoom(length));
    return std::string(reinterpret_cast<const char*>(out.data()), cyr::RepairText(outcome, utf8.data(), length, out.data()));
}

// The tables of a byte reading give what its repair of the characters gives,
// and a scheme's Windows-1251 table is its byte map, byte for byte.
TEST(ByteRepair, TablesGiveWhatTheRepairGives) {
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    // Runs of ASCII long and short, between high-bit bytes, cut anywhere.
    const std::string text = everyByte + "plain ASCII text of some length\xe0\xe1 ab\xff" + everyByte + "tail";
    for (int reading = 0; reading < cyr::READING_COUNT; ++reading) {
        if (!cyr::IsByteReading(reading)) continue;
        const cyr::RepairOutcome outcome{cyr::Refusal::None, reading, 0};
        const std::string name = cyr::READINGS[reading].name;
        const cyr::Utf8Table utf8 = cyr::Utf8RepairOf(reading);
        const cyr::Cp1251Repair cp1251 = cyr::Cp1251RepairOf(reading);
        for (std::size_t cut = 0; cut < 24; ++cut) {
            const std::string piece = text.substr(cut);
            std::vector<unsigned char> out(piece.size() * cyr::UTF8_PER_CP1251);
            const std::size_t n =
                cyr::BytesToUtf8(utf8, reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), out.data());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), n), RepairOfCp1251(outcome, piece)) << name;
        }
        std::size_t lacking = 0;
        for (int b = 0; b < 256; ++b) {
            const std::string repaired = RepairOfCp1251(outcome, std::string(1, static_cast<char>(b)));
            char32_t cp = 0;
            ASSERT_EQ(cyr::DecodeUtf8(reinterpret_cast<const unsigned char*>(repaired.data()), repaired.size(), cp),
                      static_cast<int>(repaired.size()));
            const int byte = cyr::Cp1251Byte(cp);
            EXPECT_EQ(cp1251.bytes[b], byte < 0 ? '?' : byte) << name << ": byte " << b;
            EXPECT_EQ(cp1251.lacking[b], byte < 0 ? cyr::LACKING : 0) << name << ": byte " << b;
            lacking += byte < 0;
        }
        EXPECT_EQ(cp1251.lacks, lacking > 0) << name;
        // Every byte but zero, three times over: the counting in pieces and its tail.
        const std::string thrice = everyByte + everyByte + everyByte;
        EXPECT_EQ(cyr::CountLacking(cp1251, reinterpret_cast<const unsigned char*>(thrice.data()), thrice.size()),
                  3 * lacking) << name;
        const int scheme = cyr::READINGS[reading].scheme;
        if (scheme) {
            EXPECT_TRUE(cp1251.bytes == cyr::SCHEME_MAPS[scheme]) << name;
        }
    }
}

}  // namespace

namespace {

// The Windows program's Decode on its Windows-1251 buffer: a KOI8-R letter
// whose first ё stands after the decision window comes out whole, as UTF-8,
// and the buffer stays as it was.
TEST(Completion, TheDecodeBufferGivesLettersPastTheWindow) {
    const auto& koi8 = LATE[0];
    ASSERT_STREQ(koi8.reading, "koi8r-as-cp1251");
    auto cp1251 = [](const std::string& utf8) {
        std::string bytes;
        for (std::size_t i = 0; i < utf8.size();) {
            char32_t cp = 0;
            const int n = cyr::DecodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()) + i, utf8.size() - i, cp);
            bytes += n > 0 ? static_cast<char>(cyr::Cp1251Byte(cp)) : '\0';
            i += n > 0 ? static_cast<std::size_t>(n) : 1;
        }
        return bytes;
    };
    const std::size_t times = (cyr::TEXT_CAPACITY - 200) / cp1251(koi8.seenLead).size();
    const std::string lead = cp1251(Repeated(koi8.seenLead, times, ""));
    const std::string buffer = lead + cp1251(koi8.seenTail);
    ASSERT_LE(buffer.size(), cyr::TEXT_CAPACITY);
    ASSERT_GT(lead.size(), cyr::WINDOW_TOKENS);
    std::vector<char> text(buffer.begin(), buffer.end());
    text.push_back(0);
    std::vector<unsigned char> utf8(cyr::RepairRoom(cyr::TEXT_BUFFER_SIZE));
    const cyr::RepairOutcome outcome = cyr::DecodeBuffer(text.data(), cyr::Method::Decision, utf8.data());
    ASSERT_EQ(outcome.refusal, cyr::Refusal::None);
    EXPECT_FALSE(cyr::AppliesInPlace(outcome));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(utf8.data())), Repeated(koi8.lead, times, koi8.tail));
    EXPECT_EQ(std::string(text.data()), buffer);
}

}  // namespace
