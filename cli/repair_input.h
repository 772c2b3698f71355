// Deciding on one input and writing its repair: the one place where the
// command meets the engine's decision and its recoding.
#pragma once

#include "options.h"
#include "output.h"
#include "source.h"

namespace cyr::cli {

// Ordered so that the worst of several is the greatest; the values are the exit status.
enum class Status { Decoded = 0, Refused = 1, Failed = 2 };

// Decides on `in` as `options` say and writes its repair, or with --detect
// the reading's line, to the destination. A refusal and --explain go to
// standard error; with more than one input, a refusal is headed by the
// input's name, and `label` starts its --detect line. Throws InputFailure when the input cannot be read (or
// is invalid UTF-8 under --charset=utf-8); what was written stays written.
Status Repair(Source& in, const Options& options, Destination& destination, const char* label);

}  // namespace cyr::cli
