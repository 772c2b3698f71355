#include "platform.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace cyr::cli {

#ifdef _WIN32

void UseBinaryStdio() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

int OpenForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }

long long ReadSome(int fd, unsigned char* buffer, std::size_t size) {
    const unsigned int ask = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
    return _read(fd, buffer, ask);
}

static long long WriteSome(int fd, const unsigned char* bytes, std::size_t size) {
    const unsigned int ask = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
    return _write(fd, bytes, ask);
}

std::FILE* OpenScratchFile() {
    char* name = _tempnam(nullptr, "cyrdecode");
    if (!name) return nullptr;
    const int fd = _open(name, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    std::free(name);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "w+b");
    if (!file) _close(fd);
    return file;
}

#else

void UseBinaryStdio() {}

int OpenForReading(const char* path) { return open(path, O_RDONLY); }

long long ReadSome(int fd, unsigned char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

static long long WriteSome(int fd, const unsigned char* bytes, std::size_t size) {
    for (;;) {
        const ssize_t put = write(fd, bytes, size);
        if (put >= 0 || errno != EINTR) return put;
    }
}

std::FILE* OpenScratchFile() { return std::tmpfile(); }

#endif

WriteStatus WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const long long put = WriteSome(fd, bytes, size);
        if (put < 0) return errno == EPIPE ? WriteStatus::PipeClosed : WriteStatus::Failed;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return WriteStatus::Written;
}

}  // namespace cyr::cli
