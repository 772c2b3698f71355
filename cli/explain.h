// What --explain prints on standard error: the sample, each scheme tried with
// its counts and verdict, the MacCyrillic partner weighed, and the result.
#pragma once

#include <cstdio>

#include "detection.h"

namespace cyr::cli {

void ExplainDecision(std::FILE* out, const DetectionSink& held, const DetectTrace& trace, DecodeOutcome outcome);

// The same under --method=ranked: every scheme in the ranking's order with its
// measures, score and margin, and the verdict.
void ExplainRanking(std::FILE* out, const DetectionSink& held, const Ranking& ranking, DecodeOutcome outcome);

void ExplainGivenScheme(std::FILE* out, int scheme);

}  // namespace cyr::cli
