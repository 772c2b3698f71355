// The inputs of one run: each FILE repaired on its own, to standard output or
// in place; what became of it goes back to main, which says it.
#pragma once

#include <memory>

#include "repair_input.h"

namespace cyr::cli {

struct StandardOutput;

struct Run {
    explicit Run(const Options& options);
    ~Run();

    // Before any FILE is touched: a fault that no FILE can mend (`-i .orig
    // FILE`, where no file .orig exists; a closed standard output).
    Status Check() const;
    // Repairs one FILE ("-" is standard input) to standard output or in place;
    // `label` heads its --detect line and names its notes when many are named.
    Status RepairFile(const char* name, const char* label);
    // At the end: what is held for standard output is written.
    Status Finish();

private:
    Status ToOutput(const char* name, const char* label);
    Status InPlace(const char* name);

    const Options& options_;
    std::unique_ptr<StandardOutput> out_;
};

// The name a FILE is shown by: "standard input" for "-".
std::string ShownName(const char* name);

}  // namespace cyr::cli
