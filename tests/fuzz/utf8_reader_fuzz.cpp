// The command's input reader on arbitrary bytes, fed in pieces cut anywhere.
// Read as UTF-8, valid input comes back exactly, escapes aside, through the
// Windows-1251 working text; invalid input is reported at the offset of the
// first ill-formed sequence. Read as Windows-1251, only escapes change.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "check.h"
#include "codepage.h"
#include "cp1251_utf8.h"
#include "escape_rule.h"
#include "random.h"
#include "utf8_rule.h"
#include "working_stream.h"

namespace {

using Bytes = std::vector<unsigned char>;
using cyr::cli::Charset;

int Cp1251ByteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int i = 0; i < 128; ++i)
        if (cyr::CP1251_UNICODE[i] == cp) return 0x80 + i;
    return -1;
}

void AppendUtf8(Bytes& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<unsigned char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<unsigned char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<unsigned char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
    }
}

struct Expected {
    bool valid = true;
    std::size_t invalidAt = 0;
    bool multibyte = false;
    std::size_t escapes = 0;
    Bytes out;
};

// Characters Windows-1251 lacks stand apart: they end the stretch of working
// text before them, whose escapes are undone on their own.
Expected ReadUtf8(const Bytes& in) {
    Expected e;
    Bytes stretch, work;
    auto endStretch = [&] {
        work.clear();
        e.escapes += fuzz::AppendUndoingEscapes(work, stretch.data(), stretch.size());
        for (const unsigned char b : work) AppendUtf8(e.out, b < 0x80 ? b : cyr::CP1251_UNICODE[b - 0x80]);
        stretch.clear();
    };
    for (std::size_t at = 0; at < in.size();) {
        char32_t cp = 0;
        const std::size_t length = fuzz::WellFormedLength(in, at, cp);
        if (length == 0) {
            e.valid = false;
            e.invalidAt = at;
            return e;
        }
        e.multibyte = e.multibyte || cp >= 0x80;
        const int byte = Cp1251ByteOf(cp);
        if (byte >= 0) {
            stretch.push_back(static_cast<unsigned char>(byte));
        } else {
            endStretch();
            e.out.insert(e.out.end(), in.begin() + static_cast<std::ptrdiff_t>(at),
                         in.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        at += length;
    }
    endStretch();
    return e;
}

struct Collect final : cyr::cli::WorkingSink {
    explicit Collect(Charset charset) : charset(charset) {}
    void Working(unsigned char* bytes, std::size_t length) override {
        if (charset == Charset::Cp1251) {
            out.insert(out.end(), bytes, bytes + length);
            return;
        }
        const std::size_t at = out.size();
        out.resize(at + cyr::UTF8_PER_CP1251 * length);
        out.resize(at + cyr::Cp1251ToUtf8(bytes, length, out.data() + at));
    }
    void Foreign(const unsigned char* utf8, std::size_t length) override {
        FUZZ_CHECK(charset == Charset::Utf8);
        out.insert(out.end(), utf8, utf8 + length);
    }
    Charset charset;
    Bytes out;
};

// Feeds the input in pieces of random lengths; false when the reader refused it.
bool Stream(cyr::cli::WorkingStream& stream, const Bytes& in, Collect& sink, fuzz::InputRandom& random) {
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t left = in.size() - at;
        const std::size_t piece = random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
        // An exactly sized copy of the piece, so that a read past it is caught.
        const Bytes copy(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + piece));
        if (!stream.Feed(copy.data(), copy.size(), sink)) return false;
        at += piece;
    }
    return stream.Finish(sink);
}

void CheckUtf8(const Bytes& in, fuzz::InputRandom& random) {
    const Expected expected = ReadUtf8(in);
    cyr::cli::WorkingStream stream(Charset::Utf8);
    Collect sink(Charset::Utf8);
    const bool read = Stream(stream, in, sink, random);
    FUZZ_CHECK(read == expected.valid);
    if (!read) {
        FUZZ_CHECK(stream.invalidAt == expected.invalidAt);
        return;
    }
    FUZZ_CHECK(stream.sawMultibyte == expected.multibyte);
    FUZZ_CHECK(sink.out == expected.out);
    if (expected.escapes == 0) FUZZ_CHECK(sink.out == in);
}

void CheckCp1251(const Bytes& in, fuzz::InputRandom& random) {
    Bytes expected;
    fuzz::AppendUndoingEscapes(expected, in.data(), in.size());
    cyr::cli::WorkingStream stream(Charset::Cp1251);
    Collect sink(Charset::Cp1251);
    FUZZ_CHECK(Stream(stream, in, sink, random));
    FUZZ_CHECK(sink.out == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    Bytes in(data, data + size);
    CheckUtf8(in, random);
    CheckCp1251(in, random);

    // Now and then the same bytes, repeated past the reader's own piece size.
    if (size > 0 && random.Below(64) == 0) {
        while (in.size() <= cyr::cli::STREAM_PIECE + 16) in.insert(in.end(), data, data + size);
        CheckUtf8(in, random);
        CheckCp1251(in, random);
    }
    return 0;
}
