// What --explain prints on standard error: how the ordered search judged each
// scheme on its sample, how the ranking scored the schemes and the readings
// beyond them, which rule decided, and the result.
#pragma once

#include <cstdio>
#include <string>

#include "repair.h"
#include "repair_trace.h"

namespace cyr::cli {

// A refusal in a few words.
std::string RefusalText(Refusal refusal);

void ExplainRepair(std::FILE* out, const RepairTrace& trace, const RepairOutcome& outcome, Method method);

void ExplainGivenReading(std::FILE* out, int reading);

}  // namespace cyr::cli
