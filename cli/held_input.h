// Input that cannot be read twice (a pipe, a terminal), kept as it is read so
// that it can be read again from its start: in memory up to a limit, beyond
// it in a scratch file, so memory stays bounded however long the input runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cyr::cli {

inline constexpr std::size_t HELD_IN_MEMORY = 8u << 20;

struct HeldInput {
    HeldInput() = default;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;
    ~HeldInput();

    // False, with errno set, when the scratch file cannot be written or its
    // folder has no room left for it (ENOSPC).
    bool Append(const unsigned char* bytes, std::size_t length);

    // Up to `size` held bytes from `offset` on: their count, 0 past the end,
    // or -1 with errno set when the scratch file cannot be read back.
    long long ReadAt(std::uint64_t offset, unsigned char* buffer, std::size_t size) const;

    std::uint64_t Size() const { return inScratch_ + memory_.size(); }

    // Forgets everything held.
    void Release();

private:
    std::vector<unsigned char> memory_;  // the bytes after those in the scratch file
    int scratch_ = -1;
    std::uint64_t inScratch_ = 0;
};

}  // namespace cyr::cli
