#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"

namespace cyr::cli {

namespace {

void Report(const std::string& message) { std::fprintf(stderr, "cyrdecode: %s\n", message.c_str()); }

struct StandardOutput final : Destination {
    Output output{1, true};
    Output& Open() override { return output; }
    Output* Unchanged() override { return &output; }
};

// The repair goes to a temporary file beside the original, created when the
// input is decided; it takes the original's name only when it is whole.
struct Replacing final : Destination {
    explicit Replacing(const char* name) : name(name) {}
    Output& Open() override {
        const std::string failure = OpenReplacement(replacement);
        if (!failure.empty()) throw InputFailure{std::string(name) + ": " + failure};
        output = std::make_unique<Output>(replacement.fd, false);
        return *output;
    }
    Output* Unchanged() override { return nullptr; }

    const char* name;
    Replacement replacement;
    std::unique_ptr<Output> output;
};

bool IsStandardInput(const char* name) { return std::strcmp(name, "-") == 0; }

Status RepairToOutput(const char* name, const Options& options, StandardOutput& out, const char* label) {
    const bool standardInput = IsStandardInput(name);
    const std::string shown = standardInput ? "standard input" : name;
    const int fd = standardInput ? 0 : OpenForReading(name);
    if (fd < 0) {
        Report(shown + ": " + std::strerror(errno));
        return Status::Failed;
    }
    Status status = Status::Failed;
    const FileIdentity input = IdentifyFile(fd);
    if (!input.valid) {
        Report(shown + ": " + std::strerror(errno));
    } else if (SameRegularFile(input, IdentifyFile(1))) {
        // Reading its own output back would grow it until the disk is full.
        Report(shown + ": input file is output file");
    } else {
        try {
            Source source(fd, shown, options.charset != Charset::Cp1251);
            status = Repair(source, options, out, label);
        } catch (const InputFailure& failure) {
            out.output.Flush();
            Report(failure.message);
        }
    }
    if (!standardInput) CloseFile(fd);
    return status;
}

// Every failure leaves the original as it was, and says so.
Status RepairInPlace(const char* name, const Options& options) {
    Replacing destination(name);
    std::string failure = PrepareReplacement(name, destination.replacement);
    const int fd = failure.empty() ? OpenForReading(destination.replacement.target.c_str()) : -1;
    if (failure.empty() && fd < 0) failure = std::strerror(errno);
    if (!failure.empty()) {
        Report(std::string(name) + ": " + failure);
        return Status::Failed;
    }
    Status status = Status::Failed;
    try {
        Source source(fd, name, options.charset != Charset::Cp1251);
        status = Repair(source, options, destination, nullptr);
        const bool replaced = status == Status::Decoded && destination.output;
        if (replaced && destination.output->error) failure = std::strerror(destination.output->error);
        else if (replaced) failure = CommitReplacement(destination.replacement, options.suffix);
        if (!failure.empty()) failure = std::string(name) + ": " + failure;
    } catch (const InputFailure& problem) {
        failure = problem.message;
    }
    CloseFile(fd);
    if (status != Status::Decoded || !failure.empty()) AbandonReplacement(destination.replacement);
    if (failure.empty()) return status;
    Report(failure + "; the file is left as it was");
    return Status::Failed;
}

}  // namespace

namespace {

// `-i .bak FILE` names ".bak" as a FILE: said before any file is touched, where
// no such file exists and the name reads as a suffix.
bool SuffixGivenApart(const Options& options) {
    const char* name = options.afterBareInPlace;
    if (!name || (name[0] != '.' && name[0] != '~') || std::strchr(name, '/')) return false;
    const int fd = OpenForReading(name);
    if (fd >= 0) {
        CloseFile(fd);
        return false;
    }
    if (errno != ENOENT) return false;
    Report(std::string(name) + ": no such file; a suffix of --in-place is attached to it: -i" + name +
           " or --in-place=" + name);
    return true;
}

}  // namespace

Status RepairAll(const Options& options) {
    if (SuffixGivenApart(options)) return Status::Failed;
    // Checked before any FILE is opened, since a FILE would take its place.
    if (!options.inPlace && !IdentifyFile(1).valid) {
        Report(std::string("standard output: ") + std::strerror(errno));
        return Status::Failed;
    }
    StandardOutput out;
    static const char* const STANDARD_INPUT[] = {"-"};
    const char* const* names = options.files.empty() ? STANDARD_INPUT : options.files.data();
    const std::size_t count = options.files.empty() ? 1 : options.files.size();
    Status worst = Status::Decoded;
    for (std::size_t i = 0; i < count; ++i) {
        const char* label = count > 1 ? names[i] : nullptr;
        const Status status = options.inPlace ? RepairInPlace(names[i], options) : RepairToOutput(names[i], options, out, label);
        worst = std::max(worst, status);
    }
    out.output.Flush();
    return worst;
}

}  // namespace cyr::cli
