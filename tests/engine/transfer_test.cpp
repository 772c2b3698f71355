/*
 * Checks how quoted-printable and encoded-words are undone, from whole repairs down to the single
 * stage. The first two tests pass a text to Decide and hand its outcome to Repaired or
 * RepairedInPieces, so finding, deciding and rewriting have to agree. The later ones go below the
 * decision: one feeds the stage character by character under flags it sets itself, the other asks
 * FindTransfers which flags a text calls for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "repair.h"
#include "repair_text.h"
#include "repair_trace.h"
#include "tokens.h"
#include "transfer.h"
#include "transfer_cases.h"

namespace {

using cyr::Method;
using cyr::Refusal;
using cyr::RepairOutcome;
using cyr_test::Decide;
using cyr_test::Repaired;
using cyr_test::RepairedInPieces;

TEST(Transfer, MailComesBackExactlyWithEachEncodedWordDecodedOnce) {
    for (const auto& c : transfer_cases::REPAIRED) {
        // Both methods must lead to the same original, so a case that only one of them solves
        // fails.
        for (const Method method : {Method::Decision, Method::Ranked}) {
            const RepairOutcome outcome = Decide(c.seen, method);
            ASSERT_EQ(outcome.refusal, Refusal::None) << c.name;
            EXPECT_EQ(Repaired(outcome, c.seen), c.original) << c.name;
            // Pieces of one byte cut every escape and encoded-word between calls, so this fails if
            // any state is lost from one piece to the next.
            for (const std::size_t piece : {1, 2, 7, 64})
                EXPECT_EQ(RepairedInPieces(outcome, c.seen, piece), c.original) << c.name << " in pieces of " << piece;
        }
    }
}

TEST(Transfer, AnEqualsSignEndingABoundaryLineIsNoSoftLineBreak) {
    for (const char* text : transfer_cases::NOT_QUOTED_PRINTABLE) {
        const auto trace = std::make_unique<cyr::RepairTrace>();
        const RepairOutcome outcome = Decide(text, Method::Decision, trace.get());
        EXPECT_EQ(trace->transfer & cyr::TRANSFER_QUOTED_PRINTABLE, 0) << text;
        // A refusal is fine here, since it leaves the text alone. An accepted outcome must give
        // the text back unchanged.
        if (outcome.refusal == Refusal::None) {
            EXPECT_EQ(Repaired(outcome, text), text);
        }
    }
}

// The transfer stage itself, on ASCII; what an encoded-word gave is marked.
std::vector<cyr::Token> Transferred(const std::string& text, std::uint8_t transfer) {
    cyr::TransferState state;
    cyr::StartTransfer(state, transfer);
    std::vector<cyr::Token> out;
    cyr::Token room[cyr::TRANSFER_OUTPUT_MAX];
    for (const char c : text) {
        // One character may give no token, while an '=' waits for what follows it, or several at
        // once, so n is used and not assumed to be 1.
        const std::size_t n = cyr::TransferToken(state, static_cast<unsigned char>(c), room);
        out.insert(out.end(), room, room + n);
    }
    // Releases what is still undecided when the text ends; without it a held tail would be lost.
    const std::size_t n = cyr::FinishTransfer(state, room);
    out.insert(out.end(), room, room + n);
    return out;
}

// Tokens as text: ASCII as itself, a marked token in brackets, any other as '#'.
std::string Shown(const std::vector<cyr::Token>& tokens) {
    std::string out;
    for (const cyr::Token t : tokens) {
        const cyr::Token c = cyr::WithoutMark(t);
        const char shown = c < 0x80 ? static_cast<char>(c) : '#';
        out += cyr::FromEncodedWord(t) ? std::string("[") + shown + "]" : std::string(1, shown);
    }
    return out;
}

// In "=3D=\r=41" the first escape gives '=', the soft break vanishes and "=41" gives 'A'. A
// doubled '=' stays literal under QP, while under HIGH its second half may still start an escape.
// White space goes only between two encoded-words, and the '=' closing a word before a line end is
// no soft break.
TEST(Transfer, TheRulesOfTheStage) {
    constexpr std::uint8_t QP = cyr::TRANSFER_QUOTED_PRINTABLE, WORDS = cyr::TRANSFER_ENCODED_WORDS;
    constexpr std::uint8_t HIGH = cyr::TRANSFER_HIGH_ESCAPES;
    const struct {
        const char* in;
        std::uint8_t transfer;
        const char* out;
    } cases[] = {
        {"a=\r\nb=\nc=\rd= \re=\t\r\nf", QP, "abcdef"},
        {"end=\r", QP, "end"},
        {"end=\r\n", QP, "end"},
        {"=3D=\r=41", QP, "=A"},
        {"--==\r\nx", QP, "--==\r\nx"},
        {"a ==\nb ==41 ==E0", QP, "a ==\nb ==41 ==E0"},
        {"==E0", HIGH, "=#"},  // the Decode command's own rule
        {"=?utf-8?Q?ab?= =?utf-8?B?Y2Q=?= e", WORDS, "[a][b][c][d] e"},
        {"=?utf-8?Q?a?=\r\n=41", WORDS | QP, "[a]\r\nA"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(Transferred(c.in, c.transfer)), c.out) << c.in;
}

// The flags must match exactly, so the "==" padding inside a base64 word may not add QP.
TEST(Transfer, WhatTheTextShows) {
    constexpr std::uint8_t QP = cyr::TRANSFER_QUOTED_PRINTABLE, WORDS = cyr::TRANSFER_ENCODED_WORDS;
    const struct {
        const char* text;
        std::uint8_t found;
    } cases[] = {
        {"soft=\r\nbreak", QP},
        {"soft=\nbreak", QP},
        {"soft=\rbreak", QP},
        {"soft= \t\rbreak", QP},
        {"=E0=E1", QP},
        {"Comment=Access", 0},
        {"--===============1234567890==\nline", 0},
        {"a ==\r\nb ==E0=E1", 0},
        {"=?utf-8?B?YQ==?=", WORDS},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        // The cases are pure ASCII, so widening a possibly signed char cannot change its value.
        const std::vector<cyr::Token> tokens(text.begin(), text.end());
        EXPECT_EQ(cyr::FindTransfers(tokens.data(), tokens.size()), c.found) << c.text;
    }
}

}  // namespace
