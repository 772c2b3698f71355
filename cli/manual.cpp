/*
 * Builds the help, the manual page, the completion script and the list of readings as strings,
 * which the callers print. The prose comes mostly from the tables below, the rest from OPTIONS and
 * READINGS, so a row added there reaches the texts that loop over its table. The help is laid out
 * here, with Wrap counting columns; the manual page leaves filling to roff and has its text
 * escaped by Roff instead.
 */
#include "manual.h"

#include "options.h"
#include "readings.h"

namespace cyr::cli {

namespace {

constexpr const char* SYNOPSIS = "cyrdecode [OPTION]... [FILE]...";
constexpr const char* SUMMARY = "Repair text whose Cyrillic letters arrived in the wrong 8-bit encoding.";

// Paragraphs of the description; the help shows the first ones only.
constexpr const char* DESCRIPTION[] = {
    ("Reads each FILE, or standard input when there is none or it is '-', undoes its mail transfer encodings "
    "(quoted-printable escapes, MIME encoded-words), finds the reading that turns the text back into Russian "
    "(one of the seventeen recoding schemes of the Windows program, or Russian seen through a wrong view of "
    "UTF-8 or of a Western code page) and writes the whole text through it to standard output, in UTF-8 "
    "(or the locale's encoding where it is an 8-bit one of Russian) unless --to names another, whatever the "
    "input's was. A text with no sign of garbling (correct "
    "Russian, English, German, ASCII, an empty text) is kept: written out as it reads, byte for byte when it "
    "is already in the output encoding. A text that looks garbled and has no reading is refused, and written "
    "out as it came, so that a pipe loses nothing. Each FILE is decided on its own, and the results follow one another; a refused or "
    "unreadable FILE does not stop the others."),
    ("The whole input is the text: there is no limit on its length, and NUL bytes are ordinary bytes. The "
    "input is decided before the first byte of output: a regular FILE is read again from its start, other "
    "input is held in memory and, beyond 8 MiB, in a scratch file. The plain start of a pipe (ASCII but '='), "
    "the same in every outcome, is written at once instead, but for its last 64 KiB, so that an endless "
    "plain stream goes through in constant memory."),
    ("A FILE that is also the standard output, as in cyrdecode F >> F, is refused with the error \"input file "
    "is output file\" and left as it is."),
};
constexpr std::size_t DESCRIPTION_IN_HELP = 1;

// A heading and its text. In EXAMPLES the term is the sentence that leads in and the text is the
// command itself.
struct Item {
    const char* term;
    const char* text;
};

constexpr Item EXIT_STATUS[] = {
    {"0", "every text was decoded or kept"},
    {"1", "a text was refused: it is written out as it came, and one line, cyrdecode: FILE: refused: reason, "
          "goes to standard error (with --explain the Windows program's own caption and text follow, in UTF-8)"},
    {"2", "a usage error, or an error reading or writing a FILE, with a one-line message"},
};
constexpr const char* EXIT_STATUS_RULE = "With more than one FILE the status is the worst of theirs.";

constexpr Item ENVIRONMENT[] = {
    {"TMPDIR", "the folder for the scratch file that holds long input read from a pipe (default: the system's "
               "folder for temporary files); the file grows only while a thirty-second of the folder's file "
               "system stays free, and a fault of it names the folder"},
};

constexpr Item EXAMPLES[] = {
    {"Repair a letter saved from a mail program:", "cyrdecode letter.txt > repaired.txt"},
    {"Repair every letter of a folder where it lies, keeping each original with .orig appended to its name:",
     "cyrdecode --in-place=.orig *.txt"},
    {"Show which scheme each letter needs:", "cyrdecode --detect *.eml"},
    {"Repair KOI8-R bytes on a pipe and show them on a UTF-8 terminal:",
     "printf '\\xf3\\xd0\\xc1\\xd3\\xc9\\xc2\\xcf\\n' | cyrdecode"},
    {"Repair a letter and keep it in Windows-1251, as the Windows program gives it:",
     "cyrdecode --to=windows-1251 letter.txt > repaired.txt"},
};

constexpr std::size_t HELP_WIDTH = 80, HELP_TEXT_COLUMN = 25;

// Appends `text` wrapped to the help's width: its first line starts at
// `column` of a line already begun, the others are indented by `indent`.
void Wrap(std::string& out, const std::string& text, std::size_t indent, std::size_t column) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.size();
        // The rest fits only if the line stays under 80 characters. Otherwise it is cut at the
        // last space within reach: with column 25 that is at most 54 bytes after start, which
        // makes a line of 79.
        if (column + (end - start) >= HELP_WIDTH) {
            end = text.rfind(' ', start + (HELP_WIDTH - 1 - column));
            // No space within reach means a word longer than the line: it is not split but runs
            // over, up to the next space or the end.
            if (end == std::string::npos || end <= start) end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
        }
        out.append(text, start, end - start);
        out += '\n';
        // Steps over the space at the cut, so the next line does not begin with it; at the end of
        // the text there is none to skip.
        start = end + (end < text.size());
        // column takes the value of indent here, so that from the second line on the width is
        // measured from the indent.
        if (start < text.size()) out.append(column = indent, ' ');
    }
}

std::string OptionForm(const OptionSpec& o) {
    // Four spaces stand in for "-c, " where there is no short name, which keeps the long names in
    // one column.
    std::string form = (o.shortName ? std::string("-") + o.shortName + ", --" : std::string("    --")) + o.longName;
    if (o.value == Value::Required) form += std::string("=") + o.valueName;
    if (o.value == Value::Optional) form += std::string("[=") + o.valueName + "]";
    return form;
}

// A line of roff text: backslashes and hyphens escaped, and not taken for a
// request when it starts with a dot or an apostrophe.
std::string Roff(const std::string& text) {
    // Only the first character is guarded, so text must be a single line: a dot after a line break
    // inside it would be read as a request. The guard itself prints nothing.
    std::string out = !text.empty() && (text[0] == '.' || text[0] == '\'') ? "\\&" : "";
    for (char c : text) {
        // \xf3 in an example becomes \exf3 and prints as typed; a bare backslash would start a
        // roff escape.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

// The charset row gives \fB\-c\fR, \fB\-\-charset\fR=\fICHARSET\fR, bold names and an italic
// value. valueName is not escaped, so it has to stay free of backslashes and hyphens.
std::string RoffOption(const OptionSpec& o) {
    std::string form = (o.shortName ? std::string("\\fB\\-") + o.shortName + "\\fR, " : std::string()) + "\\fB\\-\\-" +
                       Roff(o.longName) + "\\fR";
    if (o.value == Value::Required) form += std::string("=\\fI") + o.valueName + "\\fR";
    if (o.value == Value::Optional) form += std::string("[=\\fI") + o.valueName + "\\fR]";
    return form;
}

void RoffItems(std::string& out, const Item* items, std::size_t count, bool bold) {
    for (std::size_t i = 0; i < count; ++i)
        out += std::string(".TP\n") + (bold ? ".B " : "") + Roff(items[i].term) + "\n" + Roff(items[i].text) + "\n";
}

}  // namespace

std::string ReadingList() {
    std::string out;
    for (const Reading& r : READINGS) out += std::string(r.name) + "\t" + r.description + "\n";
    return out;
}

std::string HelpText() {
    std::string out = std::string("Usage: ") + SYNOPSIS + "\n" + SUMMARY + "\n";
    for (std::size_t i = 0; i < DESCRIPTION_IN_HELP; ++i) Wrap(out, DESCRIPTION[i], 0, 0);
    out += '\n';
    for (const OptionSpec& o : OPTIONS) {
        const std::string form = "  " + OptionForm(o);
        out += form;
        std::size_t column = form.size();
        // At least two spaces must part the form from its text. "  -c, --charset=CHARSET" has 23
        // characters and just fits before column 25; "  -i, --in-place[=SUFFIX]" has 25, so its
        // text starts on the next line.
        if (column + 2 > HELP_TEXT_COLUMN) {
            out += '\n';
            column = 0;
        }
        out.append(HELP_TEXT_COLUMN - column, ' ');
        Wrap(out, o.help, HELP_TEXT_COLUMN, HELP_TEXT_COLUMN);
    }
    out += "\nExit status:";
    std::string status;
    for (const Item& item : EXIT_STATUS) status += std::string(" ") + item.term + " " + item.text + ";";
    // Turns the semicolon after the last item into the full stop, which is why the texts of
    // EXIT_STATUS end without one; back() needs at least one row.
    status.back() = '.';
    // 12 is the length of "Exit status:", already on the line.
    Wrap(out, status + " " + EXIT_STATUS_RULE, 0, 12);
    return out;
}

std::string ManualPage(const char* version) {
    // The date is left empty, so the page depends only on the tables and the version. The version
    // goes in unescaped between quotes.
    std::string out = std::string(".TH CYRDECODE 1 \"\" \"cyrdecode ") + version + "\" \"User Commands\"\n";
    out += ".SH NAME\ncyrdecode \\- " + Roff("repair text whose Cyrillic letters arrived in the wrong encoding") + "\n";
    out += ".SH SYNOPSIS\n.B cyrdecode\n[\\fIOPTION\\fR]... [\\fIFILE\\fR]...\n";
    out += ".SH DESCRIPTION\n" + Roff(SUMMARY) + "\n";
    for (const char* paragraph : DESCRIPTION) out += ".PP\n" + Roff(paragraph) + "\n";
    out += ".SH OPTIONS\n";
    for (const OptionSpec& o : OPTIONS) out += ".TP\n" + RoffOption(o) + "\n" + Roff(o.help) + ".\n";
    out += ".PP\n" + Roff("Options take their values as --scheme 3, --scheme=3, -s 3 or -s3 (the suffix of "
                          "--in-place only as --in-place=SUFFIX or -iSUFFIX); long names may be shortened while "
                          "they stay unambiguous.") + "\n";
    out += ".SH EXIT STATUS\n";
    RoffItems(out, EXIT_STATUS, std::size(EXIT_STATUS), true);
    out += ".PP\n" + Roff(EXIT_STATUS_RULE) + "\n";
    out += ".SH READINGS\n" + Roff("The readings, as --detect names them and --scheme takes them: the seventeen "
                                   "recoding schemes by their numbers, which read the text as Windows-1251 "
                                   "shows it, and the others by their names.") + "\n";
    for (const Reading& r : READINGS) out += ".TP\n.B " + Roff(r.name) + "\n" + Roff(r.description) + "\n";
    out += ".SH ENVIRONMENT\n";
    RoffItems(out, ENVIRONMENT, std::size(ENVIRONMENT), true);
    out += ".SH EXAMPLES\n";
    for (const Item& example : EXAMPLES)
        out += ".PP\n" + Roff(example.term) + "\n.PP\n.RS\n.EX\n" + Roff(example.text) + "\n.EE\n.RE\n";
    out += ".SH SEE ALSO\n.BR iconv (1)\n";
    return out;
}

std::string BashCompletion() {
    std::string values, words;
    for (const OptionSpec& o : OPTIONS) {
        const std::string shortForm = o.shortName ? std::string("-") + o.shortName : std::string();
        const std::string names = (o.shortName ? shortForm + "|" : std::string()) + "--" + o.longName;
        // The equals sign marks an option that needs a value; the script looks for it and then
        // adds no space, so the value can be typed right after.
        words += (o.shortName ? " " + shortForm : std::string()) + " --" + o.longName +
                 (o.value == Value::Required ? "=" : "");
        // The charset row gives the arm -c|--charset) with the words cp1251 and utf-8. A row with
        // no list of values only returns, and -o default then offers file names.
        if (o.value == Value::Required)
            values += "        " + names + ") " +
                      (o.values ? "COMPREPLY=($(compgen -W '" + o.values() + "' -- \"$cur\")); " : std::string()) +
                      "return ;;\n";
        // A suffix can only follow an equals sign, so the arm returns only then; after a bare
        // --in-place the next word is completed as usual.
        if (o.value == Value::Optional) values += std::string("        --") + o.longName + ") $split && return ;;\n";
    }
    // For --charset=cp the words are --charset, = and cp, so the script steps back two words to
    // find the option. words begins with a space, which substr drops; with an empty option table
    // substr would throw.
    return "# bash completion for cyrdecode, made from its option table\n"
           "_cyrdecode() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} split=false\n"
           "    # bash cuts --name=value at the equals sign\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur= split=true\n"
           "    elif [[ $prev == = ]]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD-2]} split=true\n"
           "    fi\n"
           "    case $prev in\n" +
           values +
           "    esac\n"
           "    $split && return\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W '" + words.substr(1) + "' -- \"$cur\"))\n"
           "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
           "    fi\n"
           "}\n"
           "complete -o default -F _cyrdecode cyrdecode\n";
}

}  // namespace cyr::cli
