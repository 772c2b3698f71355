// Output through one fixed buffer, to standard output or to a file.
#pragma once

#include <cstddef>
#include <memory>

#include "status.h"

namespace cyr::cli {

struct Output {
    // A failure to write throws the Status of `failure` with its errno: for
    // standard output, where SIGPIPE is ignored, a closed pipe is one too,
    // since what was not written is lost.
    Output(int fd, Code failure);
    void Put(const unsigned char* bytes, std::size_t length);
    void Flush();

private:
    void Write(const unsigned char* bytes, std::size_t length);

    int fd_;
    Code failure_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t used_ = 0;
};

// Where a repair goes; opened only once its input is decided.
struct Destination {
    virtual ~Destination() = default;
    virtual Output& Open() = 0;
    // Where a text left as it is (kept or refused) goes, or nullptr where it
    // already is (a file replaced in place is then left untouched).
    virtual Output* Unchanged() = 0;
};

}  // namespace cyr::cli
