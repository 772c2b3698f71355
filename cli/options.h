// The command line: options in their short (-s 3, -s3) and long (--scheme 3,
// --scheme=3, --sch=3) forms, and at most one FILE.
#pragma once

#include <optional>
#include <string>

#include "detection.h"
#include "working_stream.h"

namespace cyr::cli {

struct Options {
    std::optional<Charset> charset;  // empty: decided from the input
    int scheme = 0;                  // 1..17 given with --scheme, else 0
    Method method = Method::Ordered;
    bool detect = false;
    bool explain = false;
    bool help = false;
    bool version = false;
    const char* file = nullptr;      // nullptr or "-": standard input
};

// Fills `options` from the arguments; on a usage error returns false and sets `error`.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

extern const char USAGE[];

}  // namespace cyr::cli
