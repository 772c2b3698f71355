// Turns raw input, read piece by piece, into the working text: Windows-1251
// bytes with the escapes of high-bit bytes undone. A piece of input may end
// anywhere, even inside an escape or a UTF-8 character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "escapes.h"

namespace cyr::cli {

enum class Charset { Cp1251, Utf8 };

// Receives the working text as it is made. In UTF-8 input a character that
// Windows-1251 cannot hold stands apart from the working text: it ends any
// escape around it and comes as Foreign, in its own UTF-8 bytes.
struct WorkingSink {
    virtual ~WorkingSink() = default;
    virtual void Working(unsigned char* bytes, std::size_t length) = 0;  // may be changed in place
    virtual void Foreign(const unsigned char* utf8, std::size_t length) = 0;
};

struct WorkingStream {
    explicit WorkingStream(Charset charset);

    // False on invalid UTF-8, whose offset in the input is then invalidAt; the
    // text before it has been passed on.
    bool Feed(const unsigned char* input, std::size_t length, WorkingSink& sink);
    // At the end of the input: passes on what is held back. A character cut
    // off at the end is invalid UTF-8, or with keepCutEnd passed on as Foreign.
    bool Finish(WorkingSink& sink);

    Charset charset;
    bool keepCutEnd = false;
    std::uint64_t invalidAt = 0;

private:
    bool FeedUtf8(const unsigned char* input, std::size_t length, WorkingSink& sink);
    void Take(char32_t codePoint, const unsigned char* utf8, std::size_t length, WorkingSink& sink);
    void PassConverted(WorkingSink& sink);
    void PassAll(WorkingSink& sink);  // also what the escapes hold back

    EscapeState escapes_{};
    std::uint64_t consumed_ = 0;  // input bytes fed before the current piece
    unsigned char carry_[4] = {};
    std::size_t carryCount_ = 0;
    std::unique_ptr<unsigned char[]> converted_;
    std::size_t convertedCount_ = 0;
    std::unique_ptr<unsigned char[]> work_;
};

// The input is handed on in pieces of at most this many bytes.
inline constexpr std::size_t STREAM_PIECE = 1 << 18;

}  // namespace cyr::cli
