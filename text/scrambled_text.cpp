#include "scrambled_text.h"

namespace cyr {

namespace {

bool AtEndMark(const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0; }

}  // namespace

// Texts before the requested one are walked without being stored: for the
// decision at the end of a piece only whether the text has a byte yet and what
// its last byte is matter. So the buffer needs room for the requested text only.
std::int32_t UnscrambleTextFrom(const unsigned char* table, char* buffer, std::uint32_t number) {
    const unsigned char* read = table;
    for (std::uint32_t count = number;; --count) {  // number 0 wraps and walks to the end mark
        const bool keep = count == 1;
        std::int32_t written = 0;
        unsigned char last = 0;
        for (;;) {
            if (AtEndMark(read)) return 0;
            unsigned char chain = TEXT_CHAIN_START;
            for (;;) {
                const unsigned char ch = *read++ ^ chain;
                chain = ch;
                if (ch == 0) break;
                if (ch == '^') {
                    if (keep) {
                        buffer[written] = '\r';
                        buffer[written + 1] = '\n';
                    }
                    written += 2;
                    last = '\n';
                } else {
                    if (keep) buffer[written] = static_cast<char>(ch);
                    ++written;
                    last = ch;
                }
            }
            // The text goes on after a line break, or after a '~' that becomes a space.
            if (written == 0) break;
            if (last == '\n') continue;
            if (last != '~') break;
            if (keep) buffer[written - 1] = ' ';
            last = ' ';
        }
        if (keep) {
            buffer[written] = '\0';
            return written;
        }
    }
}

std::int32_t UnscrambleText(char* buffer, std::uint32_t number) {
    return UnscrambleTextFrom(ScrambledTextTable, buffer, number);
}

}  // namespace cyr
