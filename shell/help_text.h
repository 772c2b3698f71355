// The instructions shown in the help window, in Windows-1251.
#pragma once

#include <cstddef>

namespace cyr {

// Eight paragraphs joined by CR LF CR LF, zero-terminated. The fifth is a
// practice sample: a Russian sentence in CP866 bytes, which the edit box shows
// as unreadable characters until the Decode command repairs it.
extern const char* const HelpText;
extern const std::size_t HELP_TEXT_LENGTH;  // bytes before the zero

}  // namespace cyr
