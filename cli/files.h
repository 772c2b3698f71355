// The inputs of one run: each FILE repaired on its own, to standard output or
// in place, with its errors reported and the run going on to the next.
#pragma once

#include "repair_input.h"

namespace cyr::cli {

// Repairs every FILE of `options` (standard input when there is none) and
// returns the worst status of them.
Status RepairAll(const Options& options);

}  // namespace cyr::cli
