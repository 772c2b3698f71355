/*
 * Gathers small pieces in one buffer and passes them on in order; bytes still held at the end are
 * lost unless the caller flushes.
 */
#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform.h"

namespace cyr::cli {

namespace {

constexpr std::size_t OUTPUT_BUFFER = 1 << 20;

}  // namespace

Output::Output(int fd, Code failure) : fd_(fd), failure_(failure), buffer_(new unsigned char[OUTPUT_BUFFER]) {}

void Output::Write(const unsigned char* bytes, std::size_t length) {
    if (!WriteAll(fd_, bytes, length)) throw Status{failure_, 0, errno};
}

void Output::Flush() {
    const std::size_t used = used_;
    // Emptied before the write, so that a Flush after a failed one does not send the same bytes
    // twice.
    used_ = 0;
    if (used) Write(buffer_.get(), used);
}

void Output::Put(const unsigned char* bytes, std::size_t length) {
    if (length > OUTPUT_BUFFER - used_) {
        Flush();
        if (length >= OUTPUT_BUFFER / 2) return Write(bytes, length);
    }
    std::memcpy(buffer_.get() + used_, bytes, length);
    used_ += length;
}

}  // namespace cyr::cli
