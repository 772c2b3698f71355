#include "files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform.h"

namespace cyr::cli {

struct StandardOutput final : Destination {
    Output output{1, Code::OutputFailed};
    Output& Open() override { return output; }
    Output* Unchanged() override { return &output; }
};

namespace {

// The repair goes to a temporary file beside the original, created when the
// input is decided; it takes the original's name only when it is whole.
struct Replacing final : Destination {
    Output& Open() override {
        if (const Status opened = OpenReplacement(replacement); opened.code != Code::Decoded) throw Kept(opened);
        output = std::make_unique<Output>(replacement.fd, Code::Failed);
        return *output;
    }
    Output* Unchanged() override { return nullptr; }

    static Status Kept(Status status) {
        status.fileKept = true;
        return status;
    }

    Replacement replacement;
    std::unique_ptr<Output> output;
};

bool IsStandardInput(const char* name) { return std::strcmp(name, "-") == 0; }

bool IsFailure(const Status& status) { return ExitStatus(status) == 2; }

}  // namespace

std::string ShownName(const char* name) { return IsStandardInput(name) ? "standard input" : name; }

Run::Run(const Options& options) : options_(options), out_(std::make_unique<StandardOutput>()) {}
Run::~Run() = default;

Status Run::Check() const {
    // `-i .bak FILE` names ".bak" as a FILE: said where no such file exists and the name reads as a suffix.
    const char* name = options_.afterBareInPlace;
    if (name && (name[0] == '.' || name[0] == '~') && !std::strchr(name, '/')) {
        const int fd = OpenForReading(name);
        if (fd >= 0) CloseFile(fd);
        else if (errno == ENOENT) return {Code::SuffixApart};
    }
    // Checked before any FILE is opened, since a FILE would take its place.
    if (!options_.inPlace && !IdentifyFile(1).valid) return {Code::OutputFailed, 0, errno};
    return {};
}

Status Run::RepairFile(const char* name, const char* label) {
    return options_.inPlace ? InPlace(name) : ToOutput(name, label);
}

Status Run::Finish() {
    try {
        out_->output.Flush();
    } catch (const Status& failure) {
        return failure;
    }
    return {};
}

Status Run::ToOutput(const char* name, const char* label) {
    const bool standardInput = IsStandardInput(name);
    const int fd = standardInput ? 0 : OpenForReading(name);
    if (fd < 0) return {Code::Failed, 0, errno};
    Status status;
    const FileIdentity input = IdentifyFile(fd);
    if (!input.valid) {
        status = {Code::Failed, 0, errno};
    } else if (SameRegularFile(input, IdentifyFile(1))) {
        // Reading its own output back would grow it until the disk is full.
        status = {Code::SameFile};
    } else {
        try {
            Source source(fd, ShownName(name), options_.charset != Charset::Cp1251);
            status = Repair(source, options_, *out_, label);
            // What was written goes out before what standard error says of it.
            if (IsFailure(status)) out_->output.Flush();
        } catch (const Status& failure) {
            status = failure;
            // What was written before the fault goes out before its line.
            if (const Status flushed = Finish(); failure.code != Code::OutputFailed && IsFailure(flushed)) status = flushed;
        }
    }
    if (!standardInput) CloseFile(fd);
    return status;
}

// Every failure leaves the original as it was, and says so.
Status Run::InPlace(const char* name) {
    Replacing destination;
    const Status prepared = PrepareReplacement(name, destination.replacement);
    if (prepared.code != Code::Decoded) return prepared;
    const int fd = OpenForReading(destination.replacement.target.c_str());
    if (fd < 0) return {Code::Failed, 0, errno};
    Status status;
    try {
        Source source(fd, name, options_.charset != Charset::Cp1251);
        status = Repair(source, options_, destination, nullptr);
        if (status.code == Code::Decoded && destination.output) {
            destination.output->Flush();
            status = Replacing::Kept(CommitReplacement(destination.replacement, options_.suffix));
            if (status.code == Code::Decoded) status.fileKept = false;
        }
    } catch (const Status& failure) {
        status = Replacing::Kept(failure);
    }
    CloseFile(fd);
    if (status.code != Code::Decoded) AbandonReplacement(destination.replacement);
    return status;
}

}  // namespace cyr::cli
