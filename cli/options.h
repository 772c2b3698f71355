// The command line: options in their short (-s 3, -s3) and long (--scheme 3,
// --scheme=3, --sch=3) forms, and the FILEs. Each option is one row of
// OPTIONS, which also holds its help; --help, the manual page and the shell
// completion are all made from that table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "repair.h"
#include "views.h"

namespace cyr::cli {

// How input bytes are read.
enum class Charset { Cp1251, Utf8 };

struct Options {
    std::optional<Charset> charset;  // empty: decided from the input
    CodePage to = CodePage::Utf8;    // the encoding of what is written
    int reading = -1;                // given with --scheme: an index into READINGS
    Method method = Method::Decision;
    bool detect = false;
    bool explain = false;
    bool mail = false;               // the input is a mail message or mailbox, whatever its header block
    bool text = false;               // a message's readable text, not the message
    bool quiet = false;              // nothing on standard error of characters the output lacks
    bool inPlace = false;
    const char* suffix = nullptr;    // with --in-place: the copy of the original is FILE + suffix
    const char* afterBareInPlace = nullptr;  // the operand right after an --in-place without a suffix
    bool help = false;
    bool version = false;
    bool listReadings = false;
    std::vector<const char*> files;  // none: standard input; "-" is standard input too
};

enum class Value { None, Required, Optional };  // an optional value only as --name=VALUE or -nVALUE

struct OptionSpec {
    char shortName;  // 0: only the long name
    const char* longName;
    Value value;
    const char* valueName;  // as the help shows it: CHARSET, N...
    bool (*apply)(Options&, const char* value, std::string& error);
    std::string (*values)();  // the values it takes, space-separated, for completion; nullptr: any
    const char* help;         // one paragraph
};

extern const std::span<const OptionSpec> OPTIONS;

// Fills `options` from the arguments; on a usage error returns false and sets `error`.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

}  // namespace cyr::cli
