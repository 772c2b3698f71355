/*
 * Holds input in order across two stores: the scratch file has its front, memory its tail, and
 * inScratch_ is the border by which reads are split.
 */
#include "held_input.h"

#include <algorithm>
#include <cstring>

#include "platform.h"

namespace cyr::cli {

HeldInput::~HeldInput() { Release(); }

bool HeldInput::Append(const unsigned char* bytes, std::size_t length) {
    if (memory_.size() + length > HELD_IN_MEMORY) {
        if (scratch_ < 0 && (scratch_ = OpenScratchFile()) < 0) return false;
        if (!ScratchHasRoom(scratch_, memory_.size() + length)) return false;
        // What memory holds is older than the new bytes, so it goes to the file first; the order
        // of the input depends on it.
        if (!WriteAll(scratch_, memory_.data(), memory_.size())) return false;
        inScratch_ += memory_.size();
        memory_.clear();
        if (length > HELD_IN_MEMORY) {
            if (!WriteAll(scratch_, bytes, length)) return false;
            inScratch_ += length;
            return true;
        }
    }
    memory_.insert(memory_.end(), bytes, bytes + length);
    return true;
}

long long HeldInput::ReadAt(std::uint64_t offset, unsigned char* buffer, std::size_t size) const {
    // A read that begins in the file stops at the border, so it may return fewer bytes than asked
    // while more are held.
    if (offset < inScratch_) return cli::ReadAt(scratch_, buffer, std::min<std::uint64_t>(size, inScratch_ - offset), offset);
    const std::uint64_t inMemory = offset - inScratch_;
    if (inMemory >= memory_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, memory_.size() - inMemory);
    std::memcpy(buffer, memory_.data() + inMemory, count);
    return static_cast<long long>(count);
}

void HeldInput::Release() {
    if (scratch_ >= 0) CloseFile(scratch_);
    scratch_ = -1;
    inScratch_ = 0;
    std::vector<unsigned char>().swap(memory_);
}

}  // namespace cyr::cli
