#include "decode_text.h"

#include "decode.h"

int DecodeText(HWND owner, char* text) {
    const cyr::DecodeOutcome outcome = cyr::DecodeInPlace(text);
    if (outcome.refusal == cyr::Refusal::None) return 1;
    const cyr::RefusalMessage message = cyr::MessageFor(outcome.refusal);
    MessageBoxA(owner, message.text, message.caption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}
