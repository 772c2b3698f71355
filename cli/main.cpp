// cyrdecode: repairs text whose Cyrillic letters arrived in the wrong 8-bit
// encoding, as the Decode command of the Windows program does, for input of
// any length and any number of files.
//
// Each input is read as often as its decision needs (a regular file again
// from its start, other input from what was held of it): once for the
// charset rule when no --charset is given, once until the sample can be
// judged, and once to recode it in fixed-size pieces, so memory never grows
// with the input.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files.h"
#include "manual.h"
#include "options.h"
#include "output_encoding.h"
#include "platform.h"

int main(int argc, char** argv) {
    using namespace cyr::cli;
    PrepareProcess();
    Options options;
    // A terminal set up for one of the 8-bit encodings of Russian gets it; any other gets UTF-8.
    if (cyr::CodePage page; FindOutputEncoding(LocaleEncoding().c_str(), page)) options.to = page;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "cyrdecode: %s (see cyrdecode --help)\n", error.c_str());
        return 2;
    }
    if (options.help || options.version || options.listReadings) {
        const std::string text = options.help           ? HelpText()
                                 : options.listReadings ? ReadingList()
                                                        : "cyrdecode " CYR_VERSION "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        // A text longer than stdio's buffer is written past it: its failure shows in the error flag.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "cyrdecode: standard output: %s\n", std::strerror(errno));
            return 2;
        }
        return 0;
    }
    // Each FILE is repaired on its own; its fault is said here, and the run goes
    // on but where standard output is lost. The status is the worst of theirs.
    Run run(options);
    if (const Status check = run.Check(); ExitStatus(check) != 0) {
        std::fputs(Message(check, options.afterBareInPlace ? options.afterBareInPlace : "").c_str(), stderr);
        return ExitStatus(check);
    }
    static const char* const STANDARD_INPUT[] = {"-"};
    const char* const* names = options.files.empty() ? STANDARD_INPUT : options.files.data();
    const std::size_t count = options.files.empty() ? 1 : options.files.size();
    int worst = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Status status = run.RepairFile(names[i], count > 1 ? names[i] : nullptr);
        std::fputs(Message(status, ShownName(names[i])).c_str(), stderr);
        worst = std::max(worst, ExitStatus(status));
        if (status.code == Code::OutputFailed) break;
    }
    if (const Status flushed = run.Finish(); ExitStatus(flushed) == 2) {
        std::fputs(Message(flushed, "").c_str(), stderr);
        return 2;
    }
    return worst;
}
