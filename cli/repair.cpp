#include "repair.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cp1251_utf8.h"
#include "explain.h"
#include "utf8_check.h"

namespace cyr::cli {

namespace {

struct CharsetChoice {
    Charset charset;
    bool cutEnd = false;    // UTF-8 whose last character is cut off; its bytes are kept as they are
    bool fellBack = false;  // not valid UTF-8, so read as Windows-1251 bytes
};

// The default charset rule: UTF-8 when the whole input is valid UTF-8 (pure
// ASCII included), else Windows-1251 bytes, so that no stray byte, wherever it
// sits, makes the outcome differ. A text of UTF-8 characters whose last one is
// cut off (a message clipped at a size limit) is still UTF-8; after nothing
// but ASCII the same bytes are a Windows-1251 letter as likely.
CharsetChoice ChooseCharset(Source& in) {
    Utf8Check check;
    const unsigned char* data = nullptr;
    while (const std::size_t got = in.Read(data)) {
        if (in.Wide()) return {Charset::Utf8};
        if (!check.Feed(data, got)) return {Charset::Cp1251, false, true};
    }
    if (check.pending == 0) return {Charset::Utf8};
    if (check.multibyte) return {Charset::Utf8, true};
    return {Charset::Cp1251, false, true};
}

[[noreturn]] void InvalidUtf8(const Source& in, const WorkingStream& stream) {
    throw InputFailure{in.name + ": invalid UTF-8 at byte offset " + std::to_string(stream.invalidAt)};
}

WorkingStream StreamFor(const CharsetChoice& choice) {
    WorkingStream stream(choice.charset);
    stream.keepCutEnd = choice.cutEnd;
    return stream;
}

// Reads until the scheme can be decided, and decides.
DecodeOutcome DecideOn(Source& in, const CharsetChoice& choice, DetectionSink& detection, const Options& options,
                       DetectTrace* trace, Ranking* ranking) {
    WorkingStream stream = StreamFor(choice);
    const unsigned char* data = nullptr;
    while (!detection.done) {
        const std::size_t got = in.Read(data);
        if (got == 0) break;
        if (!stream.Feed(data, got, detection)) InvalidUtf8(in, stream);
    }
    if (!detection.done && !stream.Finish(detection)) InvalidUtf8(in, stream);
    return Decide(detection, true, options.method, trace, ranking);
}

// Recodes the whole input, from its start, piece by piece.
void Recode(Source& in, const CharsetChoice& choice, int scheme, Output& output) {
    in.Restart();
    in.LastReading();
    RecodingSink sink(output, choice.charset, scheme);
    WorkingStream stream = StreamFor(choice);
    const unsigned char* data = nullptr;
    while (const std::size_t got = in.Read(data))
        if (!stream.Feed(data, got, sink)) InvalidUtf8(in, stream);
    if (!stream.Finish(sink)) InvalidUtf8(in, stream);
    output.Flush();
}

void PrintRefusal(Refusal refusal, const CharsetChoice& choice, const char* label) {
    if (label) std::fprintf(stderr, "cyrdecode: %s: refused\n", label);
    const RefusalMessage message = MessageFor(refusal);
    std::string text = std::string(message.caption) + "\n" + message.text + "\n";
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    std::string utf8(plain.size() * UTF8_PER_CP1251, '\0');
    const std::size_t size = Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                          reinterpret_cast<unsigned char*>(utf8.data()));
    std::fwrite(utf8.data(), 1, size, stderr);
    if (choice.fellBack) std::fputs("cyrdecode: the input is not valid UTF-8 and was read as Windows-1251 bytes\n", stderr);
}

}  // namespace

Status Repair(Source& in, const Options& options, Destination& destination, const char* label) {
    CharsetChoice choice{options.charset.value_or(Charset::Cp1251)};
    if (!options.charset) {
        choice = ChooseCharset(in);
        in.Restart();
    }
    if (options.scheme) {
        Recode(in, choice, options.scheme, destination.Open());
        if (options.explain) ExplainGivenScheme(stderr, options.scheme);
        return Status::Decoded;
    }
    const auto detection = std::make_unique<DetectionSink>();
    DetectTrace trace{};
    Ranking ranking{};
    const DecodeOutcome outcome = DecideOn(in, choice, *detection, options, options.explain ? &trace : nullptr,
                                           options.explain ? &ranking : nullptr);
    if (outcome.refusal != Refusal::None) {
        PrintRefusal(outcome.refusal, choice, label);
    } else if (options.detect) {
        const std::string line = (label ? std::string(label) + "\t" : std::string()) + std::to_string(outcome.scheme) +
                                 "\t" + SCHEME_CHAINS[outcome.scheme].description + "\n";
        Output& output = destination.Open();
        output.Put(reinterpret_cast<const unsigned char*>(line.data()), line.size());
    } else {
        Recode(in, choice, outcome.scheme, destination.Open());
    }
    if (options.explain && options.method == Method::Ranked) ExplainRanking(stderr, *detection, ranking, outcome);
    else if (options.explain) ExplainDecision(stderr, *detection, trace, outcome);
    return outcome.refusal == Refusal::None ? Status::Decoded : Status::Refused;
}

}  // namespace cyr::cli
