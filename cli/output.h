// Standard output, through one fixed buffer, and the sink that recodes the
// working text through the chosen scheme on its way there.
#pragma once

#include <cstddef>
#include <memory>

#include "working_stream.h"

namespace cyr::cli {

struct Output {
    Output();
    void Put(const unsigned char* bytes, std::size_t length);
    void PutAsUtf8(const unsigned char* cp1251, std::size_t length);
    void Flush();

private:
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t used_ = 0;
};

struct RecodingSink final : WorkingSink {
    RecodingSink(Output& output, Charset charset, int scheme) : output(output), charset(charset), scheme(scheme) {}
    void Working(unsigned char* bytes, std::size_t length) override;
    void Foreign(const unsigned char* utf8, std::size_t length) override;

    Output& output;
    Charset charset;
    int scheme;
};

// Ends the program: quietly when standard output is a closed pipe, else with
// a message and status 2.
[[noreturn]] void OutputFailed(bool pipeClosed);

}  // namespace cyr::cli
