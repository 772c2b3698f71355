// The command's own documentation, made from the option table: the text of
// --help, the manual page in roff, and the completion script for bash; and
// the list of readings that --list-readings prints.
#pragma once

#include <string>

namespace cyr::cli {

std::string HelpText();
std::string ManualPage(const char* version);
std::string BashCompletion();
std::string ReadingList();

}  // namespace cyr::cli
