#include "options.h"

#include <cstring>

#include "recode.h"

namespace cyr::cli {

const char USAGE[] =
    "Usage: cyrdecode [OPTION]... [FILE]\n"
    "Repair text whose Cyrillic letters arrived in the wrong 8-bit encoding.\n"
    "Reads FILE, or standard input when FILE is absent or '-', undoes quoted-printable\n"
    "escapes of high-bit bytes, finds the recoding scheme that turns a sample of the\n"
    "text back into Russian and writes the whole text through it to standard output.\n"
    "\n"
    "  -c, --charset=CHARSET  how input is read and output written: cp1251 (the bytes\n"
    "                         as they are) or utf-8 (converted to Windows-1251 and back;\n"
    "                         a character Windows-1251 lacks is kept as it is). Default:\n"
    "                         utf-8 when the input is valid UTF-8 holding a byte above\n"
    "                         0x7F, else cp1251\n"
    "  -d, --detect           print the scheme that would be applied and decode nothing\n"
    "  -s, --scheme=N         apply scheme N (1..17) without detection\n"
    "  -m, --method=METHOD    how the scheme is found: ordered (the default, as the Windows\n"
    "                         program does: the first scheme whose reading passes) or\n"
    "                         ranked (every scheme scored by a model of Russian, the best\n"
    "                         taken if it is clearly ahead)\n"
    "  -e, --explain          then print on standard error how each scheme was judged\n"
    "  -h, --help             print this help and exit\n"
    "  -V, --version          print the version and exit\n"
    "\n"
    "Exit status: 0 decoded, 1 refused (the reason on standard error),\n"
    "2 a usage or input/output error.\n";

namespace {

using Apply = bool (*)(Options&, const char* value, std::string& error);

struct OptionSpec {
    char shortName;
    const char* longName;
    bool takesValue;
    Apply apply;
};

bool ApplyCharset(Options& o, const char* value, std::string& error) {
    if (std::strcmp(value, "cp1251") == 0) o.charset = Charset::Cp1251;
    else if (std::strcmp(value, "utf-8") == 0) o.charset = Charset::Utf8;
    else error = std::string("invalid charset '") + value + "' (cp1251 or utf-8)";
    return error.empty();
}

bool ApplyScheme(Options& o, const char* value, std::string& error) {
    int scheme = 0;
    for (const char* p = value; *p && scheme <= SCHEME_COUNT; ++p)
        scheme = *p >= '0' && *p <= '9' ? scheme * 10 + (*p - '0') : SCHEME_COUNT + 1;
    if (scheme < 1 || scheme > SCHEME_COUNT) {
        error = std::string("invalid scheme '") + value + "' (1..17)";
        return false;
    }
    o.scheme = scheme;
    return true;
}

bool ApplyMethod(Options& o, const char* value, std::string& error) {
    if (std::strcmp(value, "ordered") == 0) o.method = Method::Ordered;
    else if (std::strcmp(value, "ranked") == 0) o.method = Method::Ranked;
    else error = std::string("invalid method '") + value + "' (ordered or ranked)";
    return error.empty();
}

bool ApplyDetect(Options& o, const char*, std::string&) { return o.detect = true; }
bool ApplyExplain(Options& o, const char*, std::string&) { return o.explain = true; }
bool ApplyHelp(Options& o, const char*, std::string&) { return o.help = true; }
bool ApplyVersion(Options& o, const char*, std::string&) { return o.version = true; }

constexpr OptionSpec OPTIONS[] = {
    {'c', "charset", true, ApplyCharset},
    {'d', "detect", false, ApplyDetect},
    {'s', "scheme", true, ApplyScheme},
    {'m', "method", true, ApplyMethod},
    {'e', "explain", false, ApplyExplain},
    {'h', "help", false, ApplyHelp},
    {'V', "version", false, ApplyVersion},
};

// The option named exactly, or else the only one the name abbreviates.
const OptionSpec* FindLong(const std::string& name, std::string& error) {
    const OptionSpec* found = nullptr;
    for (const OptionSpec& option : OPTIONS) {
        if (name == option.longName) return &option;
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

const OptionSpec* FindShort(char name, std::string& error) {
    for (const OptionSpec& option : OPTIONS)
        if (option.shortName == name) return &option;
    error = std::string("invalid option -- '") + name + "'";
    return nullptr;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (operandsOnly || arg[0] != '-' || arg[1] == '\0') {
            if (options.file) {
                error = std::string("extra operand '") + arg + "'";
                return false;
            }
            options.file = arg;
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
            const char* value = equals ? equals + 1 : nullptr;
            if (option->takesValue && !value) {
                if (i + 1 == argc) {
                    error = std::string("option '--") + option->longName + "' requires an argument";
                    return false;
                }
                value = argv[++i];
            } else if (!option->takesValue && value) {
                error = std::string("option '--") + option->longName + "' doesn't allow an argument";
                return false;
            }
            if (!option->apply(options, value, error)) return false;
            continue;
        }
        // A cluster of short options; one that takes a value takes the rest.
        for (const char* p = arg + 1; *p; ++p) {
            const OptionSpec* option = FindShort(*p, error);
            if (!option) return false;
            const char* value = nullptr;
            if (option->takesValue) {
                if (p[1]) {
                    value = p + 1;
                } else if (i + 1 < argc) {
                    value = argv[++i];
                } else {
                    error = std::string("option requires an argument -- '") + *p + "'";
                    return false;
                }
            }
            if (!option->apply(options, value, error)) return false;
            if (option->takesValue) break;
        }
    }
    if (options.detect && options.scheme) {
        error = "--detect and --scheme cannot be used together";
        return false;
    }
    return true;
}

}  // namespace cyr::cli
