// One input, read as many times as the decision needs: a regular file again
// from its start, any other input (a pipe, a terminal) from what was held of
// it and then on. UTF-16 and UTF-32 with a byte-order mark come out as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "held_input.h"
#include "platform.h"
#include "wide_input.h"

namespace cyr::cli {

// What ends the work on one input: a message naming it and the fault.
struct InputFailure {
    std::string message;
};

inline constexpr std::size_t READ_PIECE = 1 << 18;

struct Source {
    // Reads `fd`, named `name` in messages; `wide` says whether a byte-order
    // mark of UTF-16 or UTF-32 is looked for.
    Source(int fd, std::string name, bool wide);

    // The next piece of the input, or 0 at its end; throws InputFailure.
    std::size_t Read(const unsigned char*& data);
    // The next Read starts again at the start of the input.
    void Restart();
    // This reading is the last one, so nothing more need be held.
    void LastReading() { lastReading_ = true; }

    const std::string name;
    bool Wide() const { return form_ != WideForm::None; }
    // The size of a regular file, known before it is read; 0 for other input.
    std::uint64_t KnownSize() const { return knownSize_; }

private:
    Source(int fd, std::string name, bool wide, const FileIdentity& file);
    std::size_t ReadRaw(unsigned char* buffer, std::size_t size);
    std::size_t StartReading();
    [[noreturn]] void Failed(const std::string& what) const;

    int fd_;
    std::uint64_t knownSize_;
    bool seekable_;
    bool lookForMark_;
    WideForm form_ = WideForm::None;
    WideToUtf8 converter_{WideForm::None};
    bool started_ = false, ended_ = false, lastReading_ = false;
    HeldInput held_;
    std::uint64_t position_ = 0;  // of the next raw byte, from the start of the input
    std::unique_ptr<unsigned char[]> raw_{new unsigned char[READ_PIECE]};
    std::unique_ptr<unsigned char[]> converted_{new unsigned char[Utf8RoomFor(READ_PIECE)]};
};

}  // namespace cyr::cli
