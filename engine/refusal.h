// Why a text is not repaired: the Decode command's refusals, which every
// decision gives too.
#pragma once

#include <cstdint>

namespace cyr {

enum class Refusal : std::uint8_t {
    None,
    EmptyText,
    TooFewLetters,
    NoSchemeFound,
    TooLittleEvidence,
};

}  // namespace cyr
