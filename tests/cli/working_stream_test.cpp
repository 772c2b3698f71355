/*
 * Checks that UTF-8 and Windows-1251 input becomes the same working text wherever it is cut in
 * two. FeedCut runs a new stream over both pieces into a Recorder, which joins working bytes and
 * foreign characters in the order they arrive, and returns that text with the verdict and the
 * place of an error. A second test feeds the Windows-1251 characters whole, as UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "codepage.h"
#include "cp1251_utf8.h"
#include "working_stream.h"

namespace cyr::cli {
namespace {

// Records the working text, with each foreign character in brackets.
struct Recorder final : WorkingSink {
    void Working(unsigned char* bytes, std::size_t length) override { text.append(reinterpret_cast<char*>(bytes), length); }
    void Foreign(const unsigned char* utf8, std::size_t length) override {
        text += '[';
        text.append(reinterpret_cast<const char*>(utf8), length);
        text += ']';
    }
    std::string text;
};

template <std::size_t N>
std::string Bytes(const EncodedText<N>& text) {
    return std::string(text.bytes, text.size);
}

struct Fed {
    bool ok;
    std::uint64_t invalidAt;
    std::string text;
};

// Feeds `input` cut at `cut` (or whole when cut is its size).
Fed FeedCut(Charset charset, const std::string& input, std::size_t cut) {
    WorkingStream stream(charset);
    Recorder sink;
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    // The first failure stops the chain, so the text holds only what came out before it. Finish
    // must come last: only there can a character cut off at the end, as in ab\xE2\x9C, be refused.
    bool ok = stream.Feed(bytes, cut, sink) && stream.Feed(bytes + cut, input.size() - cut, sink) && stream.Finish(sink);
    return {ok, stream.invalidAt, sink.text};
}

struct Case {
    Charset charset;
    std::string input;
    Fed expected;
};

TEST(WorkingStream, GivesTheSameAtEveryCut) {
    // An escape is decoded only when complete and unbroken: =E0 becomes the byte E0, while =3D, a
    // final =E and an =E parted from its 0 by a foreign character stay as text.
    const Case cases[] = {
        {Charset::Cp1251, "a=E0b=3D=e=", {true, 0, "a\xE0" "b=3D=e="}},
        {Charset::Cp1251, "==E0=E", {true, 0, "=\xE0=E"}},
        {Charset::Utf8, "мир =E0", {true, 0, Bytes(Cp1251("мир ")) + "\xE0"}},
        {Charset::Utf8, "№—€\xC2\x98", {true, 0, Bytes(Cp1251("№—€")) + "\x98"}},  // U+0098 is 0x98
        {Charset::Utf8, "=E✓0 д中", {true, 0, "=E[✓]0 " + Bytes(Cp1251("д")) + "[中]"}},
        {Charset::Utf8, "=✓E0", {true, 0, "=[✓]E0"}},
        {Charset::Utf8, "ab\xFF" "cd", {false, 2, "ab"}},
        {Charset::Utf8, "ab\xE2\x9C", {false, 2, "ab"}},
        {Charset::Utf8, "a=E\xE2\x9C" "x", {false, 3, "a=E"}},
        {Charset::Utf8, "\xED\xA0\x80", {false, 0, ""}},  // a surrogate
    };
    for (const Case& c : cases) {
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            const Fed fed = FeedCut(c.charset, c.input, cut);
            EXPECT_EQ(fed.ok, c.expected.ok) << c.input << " cut at " << cut;
            EXPECT_EQ(fed.text, c.expected.text) << c.input << " cut at " << cut;
            if (!c.expected.ok) {
                EXPECT_EQ(fed.invalidAt, c.expected.invalidAt) << c.input << " cut at " << cut;
            }
        }
    }
}

// Every Windows-1251 character read from UTF-8 gives its byte, and comes back.
TEST(Cp1251Utf8, EveryByteRoundTrips) {
    std::string all;
    // Byte 0 is left out. In this rising order = (0x3D) is followed by > (0x3E), so no escape can
    // form.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8(all.size() * UTF8_PER_CP1251, '\0');
    utf8.resize(Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(all.data()), all.size(),
                             reinterpret_cast<unsigned char*>(utf8.data())));
    const Fed fed = FeedCut(Charset::Utf8, utf8, utf8.size());
    EXPECT_TRUE(fed.ok);
    // The only escape-shaped bytes are =, 8..F and a digit; there are none here.
    EXPECT_EQ(fed.text, all);
}

}  // namespace
}  // namespace cyr::cli
