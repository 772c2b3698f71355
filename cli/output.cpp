#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace cyr::cli {

namespace {

constexpr std::size_t OUTPUT_BUFFER = 1 << 20;

}  // namespace

void OutputFailed() {
    std::fprintf(stderr, "cyrdecode: standard output: %s\n", std::strerror(errno));
    std::_Exit(2);
}

Output::Output(int fd, bool standardOutput) : fd_(fd), standardOutput_(standardOutput), buffer_(new unsigned char[OUTPUT_BUFFER]) {}

void Output::Write(const unsigned char* bytes, std::size_t length) {
    if (error) return;
    if (WriteAll(fd_, bytes, length)) return;
    if (standardOutput_) OutputFailed();
    error = errno;
}

void Output::Flush() {
    if (used_) Write(buffer_.get(), used_);
    used_ = 0;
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
