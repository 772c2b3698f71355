// The few services of the operating system that the command needs; the only
// file of the command that tells the platforms apart.
#pragma once

#include <cstddef>
#include <cstdio>

namespace cyr::cli {

// Standard input and output carry bytes as they are (no newline translation).
void UseBinaryStdio();

// A file descriptor, or -1 with errno set.
int OpenForReading(const char* path);

// Bytes read, 0 at the end, or -1 with errno set.
long long ReadSome(int fd, unsigned char* buffer, std::size_t size);

enum class WriteStatus { Written, PipeClosed, Failed };

// Writes everything; on Failed errno tells why.
WriteStatus WriteAll(int fd, const unsigned char* bytes, std::size_t size);

// A file for bytes held back, removed when closed or when the process ends;
// nullptr with errno set on failure.
std::FILE* OpenScratchFile();

}  // namespace cyr::cli
