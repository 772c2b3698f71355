// Deciding on one input and writing its repair: the one place where the
// command meets the engine's decision and its recoding.
#pragma once

#include "options.h"
#include "output.h"
#include "source.h"
#include "status.h"

namespace cyr::cli {

// Decides on `in` as `options` say and writes its repair, or with --detect
// the reading's line, to the destination. A refusal and --explain go to
// standard error; with more than one input, a refusal is headed by the
// input's name, and `label` starts its --detect line. Returns Decoded or Refused; a fault to read the
// input (or invalid UTF-8 under --charset=utf-8) or to write throws its Status, what was written staying written.
Status Repair(Source& in, const Options& options, Destination& destination, const char* label);

}  // namespace cyr::cli
