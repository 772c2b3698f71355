/*
 * Turns the command line into an Options by way of one table, whose rows give each option its
 * names, its kind of value, the function that stores it and its help. ParseOptions goes through
 * the arguments from left to right, finds the row with FindLong or FindShort, and calls the row's
 * apply with the value or null. The first fault ends the parse with a message in error; only when
 * all arguments are read are the combinations checked. FILE names are kept as pointers into argv,
 * which must outlive the options.
 */
#include "options.h"

#include <cstring>

#include "output_encoding.h"
#include "readings.h"

namespace cyr::cli {

namespace {

// Like the others that check a value, it reports success by error being empty, so error must come
// in empty. Names are compared exactly: UTF-8 in capitals is refused. The last of several
// --charset wins.
bool ApplyCharset(Options& o, const char* value, std::string& error) {
    if (std::strcmp(value, "cp1251") == 0) o.charset = Charset::Cp1251;
    else if (std::strcmp(value, "utf-8") == 0) o.charset = Charset::Utf8;
    else error = std::string("invalid charset '") + value + "' (cp1251 or utf-8)";
    return error.empty();
}

bool ApplyTo(Options& o, const char* value, std::string& error) {
    if (!FindOutputEncoding(value, o.to))
        error = std::string("invalid encoding '") + value + "' (utf-8, windows-1251, koi8-r, cp866, iso-8859-5 or maccyrillic)";
    return error.empty();
}

bool ApplyScheme(Options& o, const char* value, std::string& error) {
    o.reading = FindReading(value);
    // A negative index means no such reading; CheckCombination likewise takes 0 or more as a sign
    // that --scheme was given.
    if (o.reading < 0) error = std::string("invalid scheme '") + value + "' (1..17 or a reading's name)";
    return error.empty();
}

bool ApplyMethod(Options& o, const char* value, std::string& error) {
    if (std::strcmp(value, "decision") == 0) o.method = Method::Decision;
    else if (std::strcmp(value, "ordered") == 0) o.method = Method::Ordered;
    else if (std::strcmp(value, "ranked") == 0) o.method = Method::Ranked;
    else error = std::string("invalid method '") + value + "' (decision, ordered or ranked)";
    return error.empty();
}

bool ApplyInPlace(Options& o, const char* value, std::string& error) {
    o.inPlace = true;
    // Null for a bare -i, which keeps no original; it also clears a suffix given earlier, as in
    // -i.orig -i. An empty suffix, from --in-place=, is refused: with it the original would be
    // kept under the FILE's own name.
    o.suffix = value;
    if (value && !*value) error = "the suffix of --in-place is empty";
    return error.empty();
}

// The flags from here on return the value of the assignment, which is true, and leave error alone;
// ParseOptions lets none of them get a value.
bool ApplyDetect(Options& o, const char*, std::string&) { return o.detect = true; }
bool ApplyExplain(Options& o, const char*, std::string&) { return o.explain = true; }
bool ApplyMail(Options& o, const char*, std::string&) { return o.mail = true; }
bool ApplyText(Options& o, const char*, std::string&) { return o.text = true; }
bool ApplyQuiet(Options& o, const char*, std::string&) { return o.quiet = true; }
bool ApplyHelp(Options& o, const char*, std::string&) { return o.help = true; }
bool ApplyVersion(Options& o, const char*, std::string&) { return o.version = true; }
bool ApplyListReadings(Options& o, const char*, std::string&) { return o.listReadings = true; }

// Lists for the completion script, parted by spaces, so a name may hold no space. This one and
// Methods are written by hand and must follow what ApplyCharset and ApplyMethod accept; the other
// two are read from their tables.
std::string Charsets() { return "cp1251 utf-8"; }
std::string Encodings() {
    std::string all;
    for (const EncodingName& e : OUTPUT_ENCODINGS) {
        if (!all.empty()) all += ' ';
        all += e.name;
    }
    return all;
}
std::string Methods() { return "decision ordered ranked"; }
std::string Readings() {
    std::string all;
    for (const Reading& r : READINGS) {
        if (!all.empty()) all += ' ';
        all += r.name;
    }
    return all;
}

}  // namespace

// The order of the rows is their order in the help, the manual page and the completion. A short
// name of 0 means long form only. A new row can make an abbreviation ambiguous that worked before:
// --me is method, but --m also fits mail. Help texts end without a full stop, which the manual
// page adds.
constexpr OptionSpec OPTION_ROWS[] = {
    {'c', "charset", Value::Required, "CHARSET", ApplyCharset, Charsets,
     "how input is read: cp1251 (Windows-1251 bytes) or utf-8 (a character that the reading's view lacks is "
     "kept as it is). Default: utf-8 when the whole input is valid UTF-8, pure ASCII included, UTF-16 and "
     "UTF-32 by their byte-order mark, else cp1251"},
    {'t', "to", Value::Required, "ENCODING", ApplyTo, Encodings,
     "the encoding of a repaired or kept text: utf-8, windows-1251 (or cp1251), koi8-r, cp866, iso-8859-5 or "
     "maccyrillic; a character it lacks is written as '?'. Default: the locale's encoding where it is one of "
     "these (a KOI8-R terminal gets KOI8-R), else utf-8. A refused text and a mail message "
     "are written as they are whatever it says, and a kept text is written byte for byte when it is already "
     "in it"},
    {'d', "detect", Value::None, nullptr, ApplyDetect, nullptr,
     "print the reading that would be applied, as N<TAB>description with a scheme's number N or a reading's "
     "name, kept for a text that needs nothing, or refused: reason (each headed by FILE<TAB> when more than "
     "one FILE is named), and decode nothing"},
    {'s', "scheme", Value::Required, "N", ApplyScheme, Readings,
     "apply scheme N (1..17) or the reading named N without detection; escapes of high-bit bytes are still "
     "undone, and nothing is refused"},
    {'m', "method", Value::Required, "METHOD", ApplyMethod, Methods,
     "how the reading is found: decision (the default: the ordered search, overruled by the ranking of every "
     "reading only where it is plainly wrong), ordered (the Windows program's own search alone: the first "
     "scheme whose reading passes) or ranked (every reading scored by a model of Russian, the best taken if "
     "it is clearly ahead)"},
    {'i', "in-place", Value::Optional, "SUFFIX", ApplyInPlace, nullptr,
     "replace each FILE by its repair, keeping the original as FILE with SUFFIX appended when one is given. "
     "A kept or refused FILE is left untouched; the others are replaced at once, never half-written: the repair goes "
     "to a temporary file beside the FILE, flushed to the disk and given its mode and owner, which then takes "
     "its name. Symbolic links are followed; a name that reaches its file through an open descriptor "
     "(/dev/stdin, /dev/fd/N) is refused. The SUFFIX is attached to the option: -i.orig or --in-place=.orig"},
    {0, "mail", Value::None, nullptr, ApplyMail, nullptr,
     "read the input as a mail message or mailbox even where its header block is not recognised (a message is "
     "recognised by two fields that mail always carries, From, Date, Received, Message-ID and the like, or a "
     "mailbox by its first \"From \" line) and write it back as a message: each text part and each header "
     "field decided on its own, what was repaired written as UTF-8, everything else byte for byte"},
    {0, "text", Value::None, nullptr, ApplyText, nullptr,
     "for a mail message or mailbox, write its readable text instead: the From, To, Cc, Date and Subject "
     "fields, each text part repaired (HTML without its tags, the plain form of alternatives) and a line for "
     "each attachment with its name, type and size"},
    {'e', "explain", Value::None, nullptr, ApplyExplain, nullptr,
     "then print on standard error, for each part, what was found and why in plain words (the reading, the "
     "rule that decided it, how sure and which reading came next), then how the ordered search judged each "
     "scheme, how the ranking scored the schemes and the readings beyond them; a refusal first gives the "
     "Windows program's own caption and text"},
    {0, "list-readings", Value::None, nullptr, ApplyListReadings, nullptr,
     "print every reading, one a line: the name --scheme takes, a tab and what the reading repairs, and exit"},
    {'q', "quiet", Value::None, nullptr, ApplyQuiet, nullptr,
     "say nothing of the characters that the output encoding lacks, nor of the ill-formed units after a "
     "byte-order mark; without it, one line on standard error says how many were written as '?', and one how "
     "many were read as U+FFFD"},
    {'h', "help", Value::None, nullptr, ApplyHelp, nullptr, "print this help and exit"},
    {'V', "version", Value::None, nullptr, ApplyVersion, nullptr, "print the version and exit"},
};
const std::span<const OptionSpec> OPTIONS(OPTION_ROWS);

namespace {

// The option named exactly, or else the only one the name abbreviates.
const OptionSpec* FindLong(const std::string& name, std::string& error) {
    const OptionSpec* found = nullptr;
    for (const OptionSpec& option : OPTIONS) {
        if (name == option.longName) return &option;
        // Compares just as many characters as were typed. --de finds detect; an empty name, from
        // --=x, fits every row and so ends as ambiguous.
        if (std::strncmp(option.longName, name.c_str(), name.size()) != 0) continue;
        if (found) {
            error = "option '--" + name + "' is ambiguous";
            return nullptr;
        }
        found = &option;
    }
    if (!found) error = "unrecognized option '--" + name + "'";
    return found;
}

// Rows without a short name hold 0 and cannot match, since ParseOptions stops a cluster at its
// closing NUL.
const OptionSpec* FindShort(char name, std::string& error) {
    for (const OptionSpec& option : OPTIONS)
        if (option.shortName == name) return &option;
    error = std::string("invalid option -- '") + name + "'";
    return nullptr;
}

// Runs after the whole command line is read, so the order of the options does not matter. The
// first conflict found is the one reported, and it stops the run even beside --help.
bool CheckCombination(const Options& options, std::string& error) {
    if (options.detect && options.reading >= 0) error = "--detect and --scheme cannot be used together";
    else if (options.detect && options.inPlace) error = "--detect and --in-place cannot be used together";
    else if (options.text && options.inPlace) error = "--text and --in-place cannot be used together";
    else if (options.inPlace && options.files.empty()) error = "--in-place needs a FILE";
    else if (options.inPlace)
        for (const char* file : options.files)
            if (std::strcmp(file, "-") == 0) error = "--in-place cannot replace standard input";
    return error.empty();
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    bool operandsOnly = false;
    const OptionSpec* previous = nullptr;  // the option of the argument before, if it was one whole option
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // previous lasts for one argument only. In -i .orig FILE, -i sets it, .orig finds it in
        // before and, with no suffix stored, is noted in afterBareInPlace as well as taken for a
        // FILE; by FILE it is null again.
        const OptionSpec* before = previous;
        previous = nullptr;
        // A lone "-" is an operand, and so is an empty argument; arg[0] is tested first, so arg[1]
        // is not read past the end of an empty one.
        if (operandsOnly || arg[0] != '-' || arg[1] == '\0') {
            if (before && before->apply == ApplyInPlace && !options.suffix) options.afterBareInPlace = arg;
            options.files.push_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            operandsOnly = true;
            continue;
        }
        if (arg[1] == '-') {
            const char* equals = std::strchr(arg + 2, '=');
            const std::string name = equals ? std::string(arg + 2, equals) : std::string(arg + 2);
            const OptionSpec* option = FindLong(name, error);
            if (!option) return false;
            // Null and empty differ: --charset= passes an empty string to apply, while --charset
            // takes the next argument.
            const char* value = equals ? equals + 1 : nullptr;
            if (option->value == Value::Required && !value) {
                if (i + 1 == argc) {
                    error = std::string("option '--") + option->longName + "' requires an argument";
                    return false;
                }
                // Takes the next argument whatever it looks like: in --scheme --detect the word
                // --detect is the value. An optional value is never sought there, since the word
                // may be a FILE.
                value = argv[++i];
            } else if (option->value == Value::None && value) {
                error = std::string("option '--") + option->longName + "' doesn't allow an argument";
                return false;
            }
            if (!option->apply(options, value, error)) return false;
            previous = option;
            continue;
        }
        // A cluster of short options; one that takes a value takes the rest.
        for (const char* p = arg + 1; *p; ++p) {
            const OptionSpec* option = FindShort(*p, error);
            if (!option) return false;
            const char* value = nullptr;
            if (option->value != Value::None) {
                // The rest of the cluster is the value, not more options: -qs3 sets quiet and
                // scheme 3, and -iq keeps originals with the suffix q, where -qi means both
                // options.
                if (p[1]) {
                    value = p + 1;
                } else if (option->value == Value::Required && i + 1 < argc) {
                    value = argv[++i];
                } else if (option->value == Value::Required) {
                    error = std::string("option requires an argument -- '") + *p + "'";
                    return false;
                }
            }
            if (!option->apply(options, value, error)) return false;
            // An option with characters after it in the cluster is not remembered, so -i.orig
            // leaves previous null, while -qi sets it.
            if (!p[1]) previous = option;
            if (option->value != Value::None) break;
        }
    }
    return CheckCombination(options, error);
}

}  // namespace cyr::cli
