// The input read before the scheme is known. Nothing may be written before
// then, since a refusal writes nothing; the bytes are kept in memory up to a
// limit and beyond it in a scratch file, so memory stays bounded however long
// the text runs before its sample can be judged.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace cyr::cli {

inline constexpr std::size_t HELD_IN_MEMORY = 8u << 20;

struct HeldInput {
    HeldInput() = default;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;
    ~HeldInput();

    // False, with errno set, when the scratch file cannot be written.
    bool Append(const unsigned char* bytes, std::size_t length);

    // Hands every byte held, in order, to `take` until it returns false; false,
    // with errno set, when the scratch file cannot be read back.
    template <class Take>
    bool Replay(Take&& take);

    // Forgets everything held.
    void Release();

private:
    std::vector<unsigned char> memory_;
    std::FILE* scratch_ = nullptr;
};

template <class Take>
bool HeldInput::Replay(Take&& take) {
    bool more = true;
    if (scratch_) {
        std::rewind(scratch_);
        std::vector<unsigned char> piece(1 << 18);
        bool failed = false;
        while (more) {
            const std::size_t got = std::fread(piece.data(), 1, piece.size(), scratch_);
            if (got > 0) more = take(piece.data(), got);
            if (got < piece.size()) {
                failed = std::ferror(scratch_) != 0;
                break;
            }
        }
        std::fseek(scratch_, 0, SEEK_END);  // later appends go to the end
        if (failed) return false;
    }
    if (more && !memory_.empty()) take(memory_.data(), memory_.size());
    return true;
}

}  // namespace cyr::cli
