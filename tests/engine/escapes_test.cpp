#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp1251_utf8.h"
#include "escapes.h"
#include "mail_codecs.h"
#include "repair.h"
#include "test_text.h"
#include "transfer.h"

namespace {

// Undoes the escapes of `in` fed in pieces that end at the given offsets.
std::string Undo(const std::string& in, const std::vector<std::size_t>& cuts) {
    cyr::EscapeState state{};
    std::string out;
    std::size_t begin = 0;
    for (std::size_t end : cuts) {
        std::vector<unsigned char> piece(end - begin + 2);
        piece.resize(cyr::UndoEscapes(state, cyr_test::Bytes(in) + begin, end - begin, piece.data()));
        out.append(piece.begin(), piece.end());
        begin = end;
    }
    unsigned char rest[2];
    out.append(rest, rest + cyr::FlushEscapes(state, rest));
    return out;
}

struct EscapeCase {
    std::string in, out;
};

const EscapeCase CASES[] = {
    {"=E0", "\xE0"},
    {"=e0", "\xE0"},
    {"=eA", "\xEA"},
    {"=80=FF=8f", "\x80\xFF\x8F"},
    {"=3D =20 =7F =G0 =9g =E", "=3D =20 =7F =G0 =9g =E"},
    {"==E0", "=\xE0"},
    {"=E=E0", "=E\xE0"},
    {"=\r\nsoft=\r\n=CF=F0", "=\r\nsoft=\r\n\xCF\xF0"},
    {"a=E0b=", "a\xE0" "b="},
    {"", ""},
};

TEST(UndoEscapes, OnlyHighBitEscapesAreUndone) {
    for (const auto& c : CASES) EXPECT_EQ(Undo(c.in, {c.in.size()}), c.out) << c.in;
}

TEST(UndoEscapes, PiecesGiveTheSameBytesAsTheWhole) {
    for (const auto& c : CASES) {
        for (std::size_t cut = 0; cut <= c.in.size(); ++cut)
            EXPECT_EQ(Undo(c.in, {cut, c.in.size()}), c.out) << c.in << " cut at " << cut;
        std::vector<std::size_t> bytes;
        for (std::size_t end = 1; end <= c.in.size(); ++end) bytes.push_back(end);
        EXPECT_EQ(Undo(c.in, bytes), c.out) << c.in << " byte by byte";
    }
}

TEST(UndoEscapes, InPlaceOnAFreshState) {
    for (const auto& c : CASES) {
        std::string buffer = c.in + "  ";
        auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
        cyr::EscapeState state{};
        std::size_t length = cyr::UndoEscapes(state, bytes, c.in.size(), bytes);
        length += cyr::FlushEscapes(state, bytes + length);
        EXPECT_EQ(buffer.substr(0, length), c.out) << c.in;
    }
}

// A quoted-printable text as the decision's transfer stage reads it, each
// token back as the Windows-1251 byte it stands for.
std::string TransferRead(const std::string& text) {
    cyr::TransferState state;
    cyr::StartTransfer(state, cyr::TRANSFER_QUOTED_PRINTABLE);
    std::vector<cyr::Token> tokens(text.size() + cyr::TRANSFER_OUTPUT_MAX);
    std::size_t n = 0;
    for (const unsigned char c : text) n += cyr::TransferToken(state, c, tokens.data() + n);
    n += cyr::FinishTransfer(state, tokens.data() + n);
    std::string out;
    for (std::size_t k = 0; k < n; ++k) out += static_cast<char>(cyr::Cp1251Byte(tokens[k]));
    return out;
}

// One decoder serves a mail body, the decision's transfer stage and the
// Decode command's escapes: where their rules meet, they read a text alike.
TEST(QuotedPrintable, BodyTransferAndDecodeCommandReadAnEscapeAlike) {
    const std::string texts[] = {
        "=CF=F0=E8=E2=E5=F2", "=cf=f0=E8", "=E0=\r\n=E1", "a =  \nb=E0", "=\rx", "=3D=E0", "=G0=E", "=8=E0z",
    };
    for (const std::string& text : texts) {
        const std::string body = cyr::DecodeQuotedPrintable(text);
        EXPECT_EQ(TransferRead(text), body) << text;
        // Escapes of high-bit bytes alone, with nothing else to undo.
        if (text.find_first_of("\r\n") == std::string::npos && text.find("=3D") == std::string::npos) {
            EXPECT_EQ(Undo(text, {text.size()}), body) << text;
        }
    }
}

}  // namespace
