// Choices a target makes from its input alone, so that a replay repeats them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

class InputRandom {
public:
    InputRandom(const std::uint8_t* data, std::size_t size) {
        // FNV-1a of the input seeds a xorshift generator.
        state_ = 0xCBF29CE484222325u;
        for (std::size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001B3u;
        if (state_ == 0) state_ = 1;
    }

    // A number from 0 to bound - 1; bound must be above 0.
    std::size_t Below(std::size_t bound) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::size_t>(state_ % bound);
    }

private:
    std::uint64_t state_;
};

}  // namespace fuzz
