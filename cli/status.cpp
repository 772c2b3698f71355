/*
 * Turns a Status into an exit number and a line of text, reading the errno kept in err rather than
 * errno itself, which later calls may have changed.
 */
#include "status.h"

#include <cstring>

#include "platform.h"

namespace cyr::cli {

int ExitStatus(const Status& status) {
    // A Code added later counts as a failure, 2, unless it is named here.
    return status.code == Code::Decoded ? 0 : status.code == Code::Refused ? 1 : 2;
}

std::string Message(const Status& s, const std::string& name) {
    std::string what;
    switch (s.code) {
    case Code::Decoded:
    case Code::Refused: return "";
    case Code::Failed: what = std::strerror(s.err); break;
    case Code::SameFile: what = "input file is output file"; break;
    case Code::ScratchFailed: what = "scratch folder '" + ScratchFolder() + "': " + std::strerror(s.err); break;
    case Code::InvalidUtf8: what = "invalid UTF-8 at byte offset " + std::to_string(s.offset); break;
    // Returns at once because the fault is not the input's: neither name nor the fileKept ending
    // is added.
    case Code::OutputFailed: return std::string("cyrdecode: standard output: ") + std::strerror(s.err) + "\n";
    case Code::NotRegular: what = "not a regular file"; break;
    case Code::ThroughDescriptor:
        what = "not replaced: the name reaches a file through an open descriptor (standard input or /dev/fd)";
        break;
    case Code::CopyFailed: what = std::string("cannot keep a copy: ") + std::strerror(s.err); break;
    case Code::SuffixApart:
        // Here name is the suffix that was taken for a file: .orig gives the hint -i.orig or
        // --in-place=.orig.
        what = "no such file; a suffix of --in-place is attached to it: -i" + name + " or --in-place=" + name;
        break;
    }
    return "cyrdecode: " + name + ": " + what + (s.fileKept ? "; the file is left as it was" : "") + "\n";
}

}  // namespace cyr::cli
