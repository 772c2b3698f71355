/*
 * Checks that a text made of differently garbled parts is split into a plan, one outcome per part,
 * and that repairing by that plan restores the original. The helpers do the same work at once and
 * in pieces: TextPlanner builds a plan from fed pieces, PlanRepair applies one the same way, and
 * SamePlan compares two plans. The tests then hold the pieced results against PlanText,
 * RepairByPlan, DecideText and DecisionWindow working on the whole text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plan_cases.h"
#include "repair.h"
#include "repair_text.h"
#include "text_blocks.h"
#include "text_plan.h"

namespace {

using cyr_test::Data;

// RepairByPlan fills the buffer and returns the count of bytes written, which becomes the string's
// length. Being an argument, the call is complete before the string's constructor reads the
// buffer.
std::string Repaired(const cyr::Plan& plan, const std::string& text) {
    std::vector<unsigned char> out(cyr::RepairRoom(text.size()));
    return std::string(reinterpret_cast<const char*>(out.data()),
                       cyr::RepairByPlan(plan, Data(text), text.size(), out.data()));
}

// The last piece is cut to what is left: 10 bytes in pieces of 7 are fed as 7 and 3. An empty text
// feeds nothing and goes straight to Finish. A piece of 0 would never advance the loop.
cyr::Plan PlannedInPieces(const std::string& text, std::size_t piece) {
    cyr::TextPlanner planner(cyr::Method::Decision);
    for (std::size_t at = 0; at < text.size(); at += piece)
        planner.Feed(Data(text) + at, std::min(piece, text.size() - at));
    return planner.Finish();
}

std::string RepairedInPieces(const cyr::Plan& plan, const std::string& text, std::size_t piece) {
    cyr::PlanRepair repair(plan);
    std::string result;
    // Room for one piece, not for the whole text. Each Feed writes from the start of this buffer
    // again, so its output has to be appended before the next call.
    std::vector<unsigned char> out(cyr::RepairRoom(piece));
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::size_t n = repair.Feed(Data(text) + at, std::min(piece, text.size() - at), out.data());
        result.append(reinterpret_cast<const char*>(out.data()), n);
    }
    return result.append(reinterpret_cast<const char*>(out.data()), repair.Finish(out.data()));
}

// Two plans are the same when their parts have equal bounds, reading, refusal and transfer. The
// sizes are compared first, so that the loop may index b by a's count.
bool SamePlan(const cyr::Plan& a, const cyr::Plan& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].begin != b[i].begin || a[i].end != b[i].end || a[i].outcome.reading != b[i].outcome.reading ||
            a[i].outcome.refusal != b[i].outcome.refusal || a[i].outcome.transfer != b[i].outcome.transfer)
            return false;
    return true;
}

TEST(Plan, EachPartOfALetterComesBackInItsOwnReading) {
    for (const auto& c : plan_cases::LETTERS) {
        const std::string seen = c.seen;
        const cyr::Plan plan = cyr::PlanText(Data(seen), seen.size(), cyr::Method::Decision);
        EXPECT_EQ(Repaired(plan, seen), c.original) << c.name;
        EXPECT_EQ(plan.size(), c.parts) << c.name;
        // The parts cover the text, one after another.
        ASSERT_FALSE(plan.empty()) << c.name;
        EXPECT_EQ(plan.front().begin, 0u) << c.name;
        EXPECT_EQ(plan.back().end, seen.size()) << c.name;
        for (std::size_t i = 1; i < plan.size(); ++i) EXPECT_EQ(plan[i].begin, plan[i - 1].end) << c.name;
        // Where each part ends in the repair: between two ends lies that part repaired alone.
        std::vector<std::size_t> ends;
        std::vector<unsigned char> out(cyr::RepairRoom(seen.size()));
        // The ends are offsets into the repaired output, not into the seen text, and the last one
        // must equal the count of bytes written.
        const std::size_t written = cyr::RepairByPlan(plan, Data(seen), seen.size(), out.data(), &ends);
        ASSERT_EQ(ends.size(), plan.size()) << c.name;
        EXPECT_EQ(ends.back(), written) << c.name;
        // The step sets from to the end of the part just checked and then moves i on. With ends 40
        // and 95, part 0 is compared with output bytes 0 to 40 and part 1 with 40 to 95.
        for (std::size_t i = 0, from = 0; i < plan.size(); from = ends[i++]) {
            // The copy keeps the part's outcome but is moved to start at 0, because the substring
            // it is applied to starts there: a part from 120 to 300 becomes one from 0 to 180.
            cyr::PlanPart alone = plan[i];
            alone.begin = 0;
            alone.end = plan[i].end - plan[i].begin;
            EXPECT_EQ(Repaired({alone}, seen.substr(plan[i].begin, alone.end)),
                      std::string(out.begin() + from, out.begin() + ends[i]))
                << c.name << ", part " << i;
        }
    }
}

TEST(Plan, PiecesOfAnySizeGiveTheWholeTextsPlanAndRepair) {
    for (const auto& c : plan_cases::LETTERS) {
        const std::string seen = c.seen;
        const cyr::Plan whole = cyr::PlanText(Data(seen), seen.size(), cyr::Method::Decision);
        // Pieces of one byte split each two-byte Cyrillic letter, so state must survive from one
        // Feed to the next.
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 97u, 4096u}) {
            EXPECT_TRUE(SamePlan(PlannedInPieces(seen, piece), whole)) << c.name << ", pieces of " << piece;
            // The repair uses the plan of the whole text, so a failure here lies in the pieced
            // repair and not in the pieced planning.
            EXPECT_EQ(RepairedInPieces(whole, seen, piece), c.original) << c.name << ", pieces of " << piece;
        }
    }
}

TEST(Plan, ATextOfOnePartIsDecidedAsTheOneDecisionDecidesIt) {
    const std::string texts[] = {
        plan_cases::LETTERS[0].original,  // right as it is
        "\xd0\xa1\xd0\xbf\xd0\xb0\xd1\x81\xd0\xb8\xd0\xb1\xd0\xbe",  // one word
        "", "Hello, world.\n", "> quoted\n>\n> lines\n",
    };
    for (const std::string& text : texts) {
        const cyr::Plan plan = cyr::PlanText(Data(text), text.size(), cyr::Method::Decision);
        const cyr::RepairOutcome one = cyr::DecideText(Data(text), text.size(), true, cyr::Method::Decision);
        // The empty text must give one part too. The assertion stops the test before plan[0] is
        // read from a plan of another size.
        ASSERT_EQ(plan.size(), 1u) << text;
        EXPECT_EQ(plan[0].outcome.refusal, one.refusal) << text;
        EXPECT_EQ(plan[0].outcome.reading, one.reading) << text;
    }
}

// The start of the last line may still be held, its shape unknown (quote
// marks, white space): the window is asked about as if it had taken it. So
// for one paragraph and for many, whose own parts the whole text's window no
// longer keeps tokens for.
TEST(Plan, TheWholeTextFillsTheWindowWhereTheOneDecisionsWindowIsFull) {
    std::string line;
    for (int i = 0; i < 63; ++i) line += "\xd0\xb6";  // ж
    for (const char* between : {"\n", "\n\n"}) {
        // Characters up to 60 short of the window, then the start of a line.
        std::string body;
        std::size_t characters = 0;
        // The count is of characters, not bytes. A step adds at most 65 and the condition asks for
        // 66, so the subtraction after the loop cannot wrap below zero. Were the target 1000,
        // lines of 64 would stop at 960, and 39 x's with a newline would make exactly 1000.
        while (characters + 64 + 2 <= cyr::WINDOW_TOKENS - 60) {
            body += line + between;
            characters += 63 + std::strlen(between);
        }
        body += std::string(cyr::WINDOW_TOKENS - 60 - characters - 1, 'x') + '\n';
        for (const char mark : {'>', ' '}) {
            for (std::size_t held = 1; held < cyr::LINE_START_MAX; held += 3) {
                const std::string text = body + std::string(held, mark);
                const auto window = std::make_unique<cyr::DecisionWindow>();
                // The expected answer comes from a window fed the whole text at once, not from a
                // number written here.
                const bool full = window->Feed(Data(text), text.size());
                for (const std::size_t piece : {1u, 7u, 4096u, 1u << 20}) {
                    cyr::TextPlanner planner(cyr::Method::Decision);
                    for (std::size_t at = 0; at < text.size(); at += piece)
                        planner.Feed(Data(text) + at, std::min(piece, text.size() - at));
                    // Finish has not been called, so the start of the last line may still be
                    // pending when the planner is asked.
                    EXPECT_EQ(planner.WindowFull(), full)
                        << held << " of '" << mark << "' after lines apart by " << std::strlen(between) << ", pieces of " << piece;
                }
            }
        }
    }
}

}  // namespace
