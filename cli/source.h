// One input, read as many times as the decision needs: a regular file again
// from its start, any other input (a pipe, a terminal) from what was held of
// it and then on. Input that opens with a byte-order mark comes out as the
// UTF-8 after it, an ill-formed unit as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "held_input.h"
#include "input_form.h"
#include "output.h"
#include "platform.h"
#include "status.h"

namespace cyr::cli {

inline constexpr std::size_t READ_PIECE = 1 << 18;

// A text of at most this many bytes is planned part by part; a longer one (a
// book, a log) is decided as one part on its start, as its reading seldom
// changes and a plan would cost a decision a paragraph. A regular file of at
// most this size is held as it is first read, so that the charset rule, the
// plan and the repair read it from the disk once.
inline constexpr std::uint64_t PLANNED_TEXT_MAX = 4 << 20;
// The plain bytes before the first other one that the decision still reads;
// the paragraphs before them are only plain text whatever it decides.
inline constexpr std::size_t PLAIN_HELD_BACK = 1 << 16;

struct Source {
    // Reads `fd`, named `name` in messages; `lookForMark` says whether a
    // byte-order mark is looked for.
    Source(int fd, std::string name, bool lookForMark);

    // The next piece of the input, or 0 at its end; a fault to read it throws its Status.
    std::size_t Read(const unsigned char*& data);
    // The next Read starts again at the start of the input.
    void Restart();
    // This reading is the last one, so nothing more need be held.
    void LastReading() { lastReading_ = true; }
    // For input that cannot be read twice, at the start of a reading: writes
    // its plain start (bytes below 0x80 but '=', the same in every outcome)
    // to `out` at once, but for the last PLAIN_HELD_BACK bytes before the
    // first other byte, and forgets it, so that an endless plain stream goes
    // through in constant memory; the input then starts after what was
    // written. A regular file is read again instead, and left as it is.
    void WritePlainStart(Output& out);
    // How many bytes of the start WritePlainStart wrote.
    std::uint64_t Written() const { return written_; }

    const std::string name;
    bool Marked() const { return HasMark(form_); }
    // How many ill-formed units after a mark the last reading replaced.
    std::uint64_t Replaced() const { return converter_.replaced; }
    // The size of a regular file, known before it is read; 0 for other input.
    std::uint64_t KnownSize() const { return knownSize_; }

private:
    Source(int fd, std::string name, bool lookForMark, const FileIdentity& file);
    std::size_t ReadRaw(unsigned char* buffer, std::size_t size);
    std::size_t StartReading();
    [[noreturn]] static void Failed(Code code);

    int fd_;
    std::uint64_t knownSize_;
    bool seekable_;
    bool rereads_;  // read again from its start, not held: a regular file beyond PLANNED_TEXT_MAX
    bool lookForMark_;
    InputForm form_ = InputForm::Utf8;
    MarkedToUtf8 converter_{InputForm::Utf8};
    bool started_ = false, ended_ = false, lastReading_ = false, convertedAll_ = false;
    HeldInput held_;
    std::uint64_t position_ = 0;  // of the next raw byte, from the start of the input
    std::uint64_t written_ = 0;   // bytes of the plain start written, before that start
    std::unique_ptr<unsigned char[]> raw_{new unsigned char[READ_PIECE]};
    std::unique_ptr<unsigned char[]> converted_{new unsigned char[Utf8RoomFor(READ_PIECE)]};
};

}  // namespace cyr::cli
