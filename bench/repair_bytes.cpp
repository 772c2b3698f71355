// The engine's repair of a file of Windows-1251 bytes into UTF-8 on standard
// output, as a front end that writes UTF-8 makes it: the decision on the start
// of the file, then the reading's table over every byte. Timed beside iconv on
// the same file.
//   cyr_repair_bytes FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "byte_repair.h"
#include "repair.h"

namespace {

constexpr std::size_t PIECE = 1 << 20;

bool WriteAll(const unsigned char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, length);
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cyr_repair_bytes FILE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    const std::unique_ptr<unsigned char[]> in(new unsigned char[PIECE]);
    const std::unique_ptr<unsigned char[]> out(new unsigned char[PIECE * cyr::UTF8_PER_CP1251]);
    const auto window = std::make_unique<cyr::DecisionWindow>();
    bool full = false;
    ssize_t got = 0;
    while (!full && (got = read(fd, in.get(), PIECE)) > 0)
        full = window->Feed(out.get(), cyr::Cp1251ToUtf8(in.get(), static_cast<std::size_t>(got), out.get()));
    const cyr::RepairOutcome outcome = cyr::Decide(*window, !full, cyr::Method::Decision);
    if (outcome.refusal != cyr::Refusal::None || !cyr::IsByteReading(outcome.reading) || outcome.transfer != 0) {
        std::fprintf(stderr, "cyr_repair_bytes: %s: not a repair of one table\n", argv[1]);
        return 1;
    }
    const cyr::Utf8Table table = cyr::Utf8RepairOf(outcome.reading);
    lseek(fd, 0, SEEK_SET);
    while ((got = read(fd, in.get(), PIECE)) > 0)
        if (!WriteAll(out.get(), cyr::BytesToUtf8(table, in.get(), static_cast<std::size_t>(got), out.get()))) return 2;
    std::fprintf(stderr, "cyr_repair_bytes: %s\n", cyr::READINGS[outcome.reading].name);
    return got < 0 ? 2 : 0;
}
