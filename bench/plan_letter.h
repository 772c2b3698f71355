// The letter the plan's benchmarks plan: ten paragraphs of the business
// letter, KOI8-R shown as Windows-1251 and, where `mixed`, every other one
// UTF-8 shown as Windows-1251; in UTF-8.
#pragma once

#include <cstddef>

#include "bench_text.h"

namespace cyr::bench {

inline constexpr std::size_t LETTER_PARAGRAPHS = 10;

// `length` Windows-1251 bytes of the letter in all.
Bytes PlanLetter(std::size_t length, bool mixed);

}  // namespace cyr::bench
