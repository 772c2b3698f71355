// The few services of the operating system that the command needs; the only
// file of the command that tells the platforms apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "status.h"

namespace cyr::cli {

// At the start: standard input and output carry bytes as they are (no newline
// translation), and a write past the file-size limit fails instead of ending
// the process.
void PrepareProcess();

// The name of the character encoding of the user's locale (LC_ALL, LC_CTYPE,
// LANG), as the C library gives it ("KOI8-R", "UTF-8"); empty where unknown.
std::string LocaleEncoding();

// A file descriptor, or -1 with errno set.
int OpenForReading(const char* path);
void CloseFile(int fd);

// Bytes read, 0 at the end, or -1 with errno set.
long long ReadSome(int fd, unsigned char* buffer, std::size_t size);
// The same from a given offset, without moving the file's position.
long long ReadAt(int fd, unsigned char* buffer, std::size_t size, std::uint64_t offset);
// Moves back to the start of a regular file; false with errno set.
bool Rewind(int fd);

// Writes everything; false with errno set on failure.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size);

// What is known of an open file: whether it is a regular file, which one, and its size.
struct FileIdentity {
    bool valid = false;  // fstat succeeded
    bool regular = false;
    std::uint64_t device = 0, inode = 0;
    std::uint64_t size = 0;
};
FileIdentity IdentifyFile(int fd);
// The same file: both regular and one inode, as `cyrdecode F >> F` gives.
bool SameRegularFile(const FileIdentity& a, const FileIdentity& b);

// The folder for scratch files: TMPDIR when set, else the system's.
std::string ScratchFolder();
// A file for bytes held back, in ScratchFolder(), removed when closed or
// when the process ends; -1 with errno set on failure.
int OpenScratchFile();
// Whether the scratch file's folder has room for `length` more bytes and a
// share of its file system left to others; false with errno ENOSPC if not.
bool ScratchHasRoom(int fd, std::uint64_t length);

// Replacing a file at once: its new content goes to a temporary file beside
// it, which is flushed to the disk and given the original's mode and owner
// before it takes the original's name.
struct Replacement {
    std::string target;  // the file replaced, symbolic links resolved
    std::string temporary;
    int fd = -1;
    std::uint32_t mode = 0, owner = 0, group = 0;  // the original's
};

// Resolves `path` to the regular file it names; Decoded, else why not.
Status PrepareReplacement(const char* path, Replacement& replacement);
// Creates the temporary file in the target's folder; the same answer.
Status OpenReplacement(Replacement& replacement);
// Keeps a copy of the original under target + suffix, then puts the new
// content in its place; Decoded, else why not (the original is then as it
// was, and the temporary file removed).
Status CommitReplacement(Replacement& replacement, const char* suffix);
// Removes the temporary file; the original stays as it was.
void AbandonReplacement(Replacement& replacement);

}  // namespace cyr::cli
