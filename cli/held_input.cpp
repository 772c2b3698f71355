#include "held_input.h"

#include "platform.h"

namespace cyr::cli {

HeldInput::~HeldInput() { Release(); }

bool HeldInput::Append(const unsigned char* bytes, std::size_t length) {
    if (memory_.size() + length > HELD_IN_MEMORY) {
        if (!scratch_ && !(scratch_ = OpenScratchFile())) return false;
        if (std::fwrite(memory_.data(), 1, memory_.size(), scratch_) != memory_.size()) return false;
        memory_.clear();
        if (length > HELD_IN_MEMORY) return std::fwrite(bytes, 1, length, scratch_) == length;
    }
    memory_.insert(memory_.end(), bytes, bytes + length);
    return true;
}

void HeldInput::Release() {
    if (scratch_) std::fclose(scratch_);
    scratch_ = nullptr;
    std::vector<unsigned char>().swap(memory_);
}

}  // namespace cyr::cli
