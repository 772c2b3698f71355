// The command's own documentation, made from the option table: the text of
// --help, the manual page in roff, and the completion script for bash.
#pragma once

#include <string>

namespace cyr::cli {

std::string HelpText();
std::string ManualPage(const char* version);
std::string BashCompletion();

}  // namespace cyr::cli
