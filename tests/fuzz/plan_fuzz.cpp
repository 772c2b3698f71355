// The plan of parts and the repair of a mail message on arbitrary bytes: the
// same plan whether the text comes whole or in pieces cut anywhere, parts that
// cover the text one after another, the repair from the plan the same in
// pieces as whole, valid UTF-8 out wherever the input was valid UTF-8; and a
// message repaired into one that has as many parts as it had.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "mail_walk.h"
#include "message_repair.h"
#include "random.h"
#include "text_plan.h"
#include "utf8_rule.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::size_t Piece(fuzz::InputRandom& random, std::size_t left) {
    return random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
}

bool SamePlan(const cyr::Plan& a, const cyr::Plan& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].begin != b[i].begin || a[i].end != b[i].end || a[i].outcome.reading != b[i].outcome.reading ||
            a[i].outcome.refusal != b[i].outcome.refusal || a[i].outcome.transfer != b[i].outcome.transfer)
            return false;
    return true;
}

void CheckPlan(const Bytes& in, fuzz::InputRandom& random) {
    const cyr::Plan plan = cyr::PlanText(in.data(), in.size(), cyr::Method::Decision);
    FUZZ_CHECK(!plan.empty() && plan.front().begin == 0 && plan.back().end == in.size());
    for (std::size_t i = 1; i < plan.size(); ++i) FUZZ_CHECK(plan[i].begin == plan[i - 1].end && plan[i].begin < plan[i].end);

    cyr::TextPlanner planner(cyr::Method::Decision);
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t piece = Piece(random, in.size() - at);
        planner.Feed(in.data() + at, piece);
        at += piece;
    }
    FUZZ_CHECK(SamePlan(planner.Finish(), plan));

    const auto room = std::make_unique<unsigned char[]>(cyr::RepairRoom(in.size()));
    const Bytes whole(room.get(), room.get() + cyr::RepairByPlan(plan, in.data(), in.size(), room.get()));
    cyr::PlanRepair repair(plan);
    Bytes pieces;
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t piece = Piece(random, in.size() - at);
        // Exactly the room promised, so that ASan catches a write past it.
        const auto out = std::make_unique<unsigned char[]>(cyr::RepairRoom(piece));
        const std::size_t n = repair.Feed(in.data() + at, piece, out.get());
        FUZZ_CHECK(n <= cyr::RepairRoom(piece));
        pieces.insert(pieces.end(), out.get(), out.get() + n);
        at += piece;
    }
    const auto out = std::make_unique<unsigned char[]>(cyr::RepairRoom(0));
    pieces.insert(pieces.end(), out.get(), out.get() + repair.Finish(out.get()));
    FUZZ_CHECK(pieces == whole);
    if (fuzz::IsWellFormed(in)) FUZZ_CHECK(fuzz::IsWellFormed(whole));
}

std::size_t CountEntities(const cyr::Entity& e) {
    std::size_t n = 1;
    for (const cyr::Entity& child : e.children) n += CountEntities(child);
    return n;
}

void CheckMessage(const Bytes& in) {
    const std::string_view mail(reinterpret_cast<const char*>(in.data()), in.size());
    const std::string repaired = cyr::RepairMessage(mail, cyr::Method::Decision);
    const std::vector<cyr::MailboxMessage> before = cyr::MailboxMessages(mail);
    FUZZ_CHECK(cyr::MailboxMessages(repaired).size() == before.size());
    if (before.empty())
        FUZZ_CHECK(CountEntities(cyr::WalkEntity(repaired, 0, repaired.size())) ==
                   CountEntities(cyr::WalkEntity(mail, 0, mail.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    const Bytes in(data, data + size);
    CheckPlan(in, random);
    CheckMessage(in);
    return 0;
}
