// cyrdecode: repairs text whose Cyrillic letters arrived in the wrong 8-bit
// encoding, as the Decode command of the Windows program does, for input of
// any length.
//
// The input is held back (in memory, then in a scratch file) only until the
// decision can be made: until the working text reaches one byte past the
// 128th high-bit byte from its first, or a bound beyond which the sample is
// refused anyway. Then the held input and the rest are recoded in fixed-size
// pieces, so memory no longer grows with the input.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cp1251_utf8.h"
#include "detection.h"
#include "explain.h"
#include "held_input.h"
#include "options.h"
#include "output.h"
#include "platform.h"

namespace cyr::cli {

namespace {

constexpr std::size_t READ_PIECE = 1 << 18;
// Without --charset, UTF-8 input is recognised from what is read up to this
// far past its first character above U+007F (or to its end).
constexpr std::uint64_t CHARSET_LOOKAHEAD = 1 << 20;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "cyrdecode: %s\n", message.c_str());
    std::exit(2);
}

struct Input {
    int fd = 0;
    std::string name;
    bool atEnd = false;
    std::unique_ptr<unsigned char[]> buffer{new unsigned char[READ_PIECE]};

    // The next piece of input, or 0 at its end.
    std::size_t Read() {
        if (atEnd) return 0;
        const long long got = ReadSome(fd, buffer.get(), READ_PIECE);
        if (got < 0) Fail(name + ": " + std::strerror(errno));
        atEnd = got == 0;
        return static_cast<std::size_t>(got);
    }
};

struct NoSink final : WorkingSink {
    void Working(unsigned char*, std::size_t) override {}
    void Foreign(const unsigned char*, std::size_t) override {}
};

void Hold(HeldInput& held, const unsigned char* bytes, std::size_t length) {
    if (!held.Append(bytes, length)) Fail(std::string("scratch file: ") + std::strerror(errno));
}

// Reads (and holds) enough input to apply the default charset rule.
Charset ChooseCharset(Input& in, HeldInput& held) {
    WorkingStream probe(Charset::Utf8);
    NoSink none;
    std::uint64_t sinceMultibyte = 0;
    while (const std::size_t got = in.Read()) {
        Hold(held, in.buffer.get(), got);
        if (!probe.Feed(in.buffer.get(), got, none)) return Charset::Cp1251;
        if (probe.sawMultibyte && (sinceMultibyte += got) >= CHARSET_LOOKAHEAD) return Charset::Utf8;
    }
    if (!probe.Finish(none)) return Charset::Cp1251;
    return probe.sawMultibyte ? Charset::Utf8 : Charset::Cp1251;
}

void PrintRefusal(Refusal refusal) {
    const RefusalMessage message = MessageFor(refusal);
    std::string text = std::string(message.caption) + "\n" + message.text + "\n";
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    std::string utf8(plain.size() * UTF8_PER_CP1251, '\0');
    const std::size_t size = Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                          reinterpret_cast<unsigned char*>(utf8.data()));
    std::fwrite(utf8.data(), 1, size, stderr);
}

// One run of the command: its input, what is held of it, and its output.
struct Job {
    Input in;
    HeldInput held;
    Charset charset = Charset::Cp1251;
    bool charsetGiven = false;
    Output output;
};

[[noreturn]] void InvalidUtf8(Job& job, const WorkingStream& stream) {
    job.output.Flush();
    Fail(job.in.name + ": invalid UTF-8 at byte offset " + std::to_string(stream.invalidAt) +
         (job.charsetGiven ? "" : " (read it byte for byte with --charset=cp1251)"));
}

// Reads and holds input until the scheme can be decided, and decides.
DecodeOutcome DecideOnInput(Job& job, DetectionSink& detection, Method method, DetectTrace* trace, Ranking* ranking) {
    WorkingStream stream(job.charset);
    const bool replayed = job.held.Replay([&](const unsigned char* bytes, std::size_t length) {
        if (!stream.Feed(bytes, length, detection)) InvalidUtf8(job, stream);
        return !detection.done;
    });
    if (!replayed) Fail(std::string("scratch file: ") + std::strerror(errno));
    while (!detection.done) {
        const std::size_t got = job.in.Read();
        if (got == 0) break;
        Hold(job.held, job.in.buffer.get(), got);
        if (!stream.Feed(job.in.buffer.get(), got, detection)) InvalidUtf8(job, stream);
    }
    if (!detection.done && !stream.Finish(detection)) InvalidUtf8(job, stream);
    return Decide(detection, true, method, trace, ranking);
}

// Recodes the held input and then the rest, piece by piece.
void Recode(Job& job, int scheme) {
    RecodingSink sink(job.output, job.charset, scheme);
    WorkingStream stream(job.charset);
    const bool replayed = job.held.Replay([&](const unsigned char* bytes, std::size_t length) {
        if (!stream.Feed(bytes, length, sink)) InvalidUtf8(job, stream);
        return true;
    });
    if (!replayed) Fail(std::string("scratch file: ") + std::strerror(errno));
    job.held.Release();
    while (const std::size_t got = job.in.Read())
        if (!stream.Feed(job.in.buffer.get(), got, sink)) InvalidUtf8(job, stream);
    if (!stream.Finish(sink)) InvalidUtf8(job, stream);
    job.output.Flush();
}

int Run(const Options& options) {
    Job job;
    const bool fromFile = options.file && std::strcmp(options.file, "-") != 0;
    job.in.name = fromFile ? options.file : "standard input";
    if (fromFile && (job.in.fd = OpenForReading(options.file)) < 0) Fail(job.in.name + ": " + std::strerror(errno));
    job.charsetGiven = options.charset.has_value();
    job.charset = job.charsetGiven ? *options.charset : ChooseCharset(job.in, job.held);

    if (options.scheme) {
        Recode(job, options.scheme);
        if (options.explain) ExplainGivenScheme(stderr, options.scheme);
        return 0;
    }
    static DetectionSink detection;
    DetectTrace trace{};
    Ranking ranking{};
    const DecodeOutcome outcome = DecideOnInput(job, detection, options.method, options.explain ? &trace : nullptr,
                                                options.explain ? &ranking : nullptr);
    if (outcome.refusal != Refusal::None) {
        PrintRefusal(outcome.refusal);
    } else if (options.detect) {
        const std::string line = std::to_string(outcome.scheme) + "\t" + SCHEME_CHAINS[outcome.scheme].description + "\n";
        job.output.Put(reinterpret_cast<const unsigned char*>(line.data()), line.size());
        job.output.Flush();
    } else {
        Recode(job, outcome.scheme);
    }
    if (options.explain && options.method == Method::Ranked) ExplainRanking(stderr, detection, ranking, outcome);
    else if (options.explain) ExplainDecision(stderr, detection, trace, outcome);
    return outcome.refusal == Refusal::None ? 0 : 1;
}

}  // namespace

}  // namespace cyr::cli

int main(int argc, char** argv) {
    using namespace cyr::cli;
    UseBinaryStdio();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "cyrdecode: %s (see cyrdecode --help)\n", error.c_str());
        return 2;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? USAGE : "cyrdecode " CYR_VERSION "\n", stdout);
        if (std::fflush(stdout) != 0 && errno != EPIPE) Fail(std::string("standard output: ") + std::strerror(errno));
        return 0;
    }
    return Run(options);
}
