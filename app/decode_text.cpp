#include "decode_text.h"

#include "main_window.h"
#include "repair.h"
#include "text_plan.h"
#include "ui_text.h"
#include "wide_text.h"

namespace {

// The edit box text as UTF-8 (at most three bytes a unit), and a repair of it.
char Utf8Text[3 * cyr::TEXT_CAPACITY + 1];
unsigned char Utf8Repair[cyr::RepairRoom(sizeof Utf8Text) + 1];
static_assert(sizeof Utf8Repair >= cyr::RepairRoom(cyr::TEXT_BUFFER_SIZE));

constexpr int TEXT_ROOM = static_cast<int>(cyr::TEXT_BUFFER_SIZE);

int Refuse(HWND owner, cyr::Refusal refusal) {
    const cyr::RefusalMessage message = cyr::MessageFor(refusal);
    MessageBox1251(owner, message.text, message.caption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// A text that needs nothing stays as it is, and the user is told so.
int Keep(HWND owner) {
    MessageBox1251(owner, cyr::ui::NOTHING_TO_REPAIR.c_str(), cyr::ui::NOTHING_TO_REPAIR_CAPTION.c_str(),
                   MB_OK | MB_ICONINFORMATION);
    return 0;
}

// The repair, which never has more characters than the text it came from,
// replaces the text only when it fits whole.
int Replace(wchar_t* text, UINT codePage, const char* repaired) {
    return WideFrom(codePage, repaired, text, TEXT_ROOM) >= 0;
}

// A letter of several parts, each repaired by its own reading; a part that
// could not be read is said after the rest is repaired.
int RepairParts(HWND owner, wchar_t* text, const cyr::Plan& plan, const unsigned char* utf8, std::size_t length) {
    const cyr::PlanSummary summary = cyr::SummaryOf(plan);
    if (!summary.repaired) return summary.refusal != cyr::Refusal::None ? Refuse(owner, summary.refusal) : Keep(owner);
    Utf8Repair[cyr::RepairByPlan(plan, utf8, length, Utf8Repair)] = 0;
    const int replaced = Replace(text, CP_UTF8, reinterpret_cast<const char*>(Utf8Repair));
    if (summary.refusal != cyr::Refusal::None) Refuse(owner, summary.refusal);
    return replaced;
}

}  // namespace

int DecodeText(HWND owner, wchar_t* text) {
    // An empty edit box is told to take a text from the clipboard first.
    if (text[0] == L'\0') return Refuse(owner, cyr::Refusal::EmptyText);
    const int length = Utf8From(text, Utf8Text, static_cast<int>(sizeof Utf8Text));
    if (length < 0) return 0;  // cannot happen: every unit fits in three bytes
    const auto* utf8 = reinterpret_cast<const unsigned char*>(Utf8Text);
    const cyr::Plan plan = cyr::PlanText(utf8, static_cast<std::size_t>(length), cyr::Method::Decision);
    if (plan.size() > 1) return RepairParts(owner, text, plan, utf8, static_cast<std::size_t>(length));
    const cyr::RepairOutcome outcome = plan[0].outcome;
    if (outcome.refusal != cyr::Refusal::None) return Refuse(owner, outcome.refusal);
    if (outcome.kept) return Keep(owner);
    // One part of the Decode command's own kind, in a text that Windows-1251
    // holds whole: its repair of the Windows-1251 buffer.
    if (cyr::AppliesInPlace(outcome) && Cp1251From(text, TextBuffer, TEXT_ROOM)) {
        cyr::ApplyToBuffer(TextBuffer, cyr::READINGS[outcome.reading].scheme);
        return Replace(text, WINDOWS_1251, TextBuffer);
    }
    Utf8Repair[cyr::RepairText(outcome, utf8, static_cast<std::size_t>(length), Utf8Repair)] = 0;
    return Replace(text, CP_UTF8, reinterpret_cast<const char*>(Utf8Repair));
}
