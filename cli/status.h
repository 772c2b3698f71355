// What became of one input: the one result that the command's parts hand
// back, up to main, which alone turns it into a message and an exit status.
#pragma once

#include <cstdint>
#include <string>

namespace cyr::cli {

enum class Code : std::uint8_t {
    Decoded,            // repaired or kept
    Refused,            // written as it came; its line is said by the decision
    Failed,             // err: the input could not be opened, read or written
    SameFile,           // the input is the standard output
    ScratchFailed,      // err: the scratch file for held input
    InvalidUtf8,        // offset: under --charset=utf-8
    OutputFailed,       // err: standard output; the run stops
    NotRegular,         // -i of anything but a regular file
    ThroughDescriptor,  // -i of a name that reaches its file through an open descriptor
    CopyFailed,         // err: -i could not keep the copy of the original
    SuffixApart,        // -i .orig FILE, where no file .orig exists
};

struct Status {
    Code code = Code::Decoded;
    std::uint64_t offset = 0;  // where in the input
    int err = 0;               // errno of the fault
    bool fileKept = false;     // a file replaced in place is left as it was
};

// The exit status: 0 decoded or kept, 1 refused, 2 any failure.
int ExitStatus(const Status& status);

// The one line a failure gives on standard error, naming `name`; empty for an outcome.
std::string Message(const Status& status, const std::string& name);

}  // namespace cyr::cli
