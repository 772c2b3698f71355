// Output through one fixed buffer, to standard output or to a file.
#pragma once

#include <cstddef>
#include <memory>

namespace cyr::cli {

struct Output {
    // To standard output a failure to write ends the program; to any other
    // file it is kept in `error`, and what follows is dropped.
    Output(int fd, bool standardOutput);
    void Put(const unsigned char* bytes, std::size_t length);
    void Flush();

    int error = 0;  // errno of the first failure to write a file

private:
    void Write(const unsigned char* bytes, std::size_t length);

    int fd_;
    bool standardOutput_;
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

// Ends the program with a message and status 2. A closed pipe reaches here
// only where SIGPIPE is ignored: what was not written is lost, so it is a failure.
[[noreturn]] void OutputFailed();

}  // namespace cyr::cli
