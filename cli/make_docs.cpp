// Writes the manual page (man) or the bash completion script (bash) of the
// command to standard output, at build time.
#include <cstdio>
#include <cstring>

#include "manual.h"

int main(int argc, char** argv) {
    const bool man = argc == 2 && std::strcmp(argv[1], "man") == 0;
    if (!man && !(argc == 2 && std::strcmp(argv[1], "bash") == 0)) {
        std::fprintf(stderr, "usage: %s man|bash\n", argv[0]);
        return 2;
    }
    const std::string text = man ? cyr::cli::ManualPage(CYR_VERSION) : cyr::cli::BashCompletion();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
