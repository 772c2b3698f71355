#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <filesystem>
#include <io.h>
#else
#include <clocale>
#include <csignal>
#include <langinfo.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace cyr::cli {

namespace {

// The fault of the call that failed last, never 0.
int LastError() { return errno ? errno : EIO; }

Status Fault(int err) { return err ? Status{Code::Failed, 0, err} : Status{}; }

}  // namespace

#ifdef _WIN32

std::string LocaleEncoding() { return ""; }

void PrepareProcess() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

int OpenForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }
void CloseFile(int fd) { _close(fd); }

long long ReadSome(int fd, unsigned char* buffer, std::size_t size) {
    const unsigned int ask = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
    return _read(fd, buffer, ask);
}

long long ReadAt(int fd, unsigned char* buffer, std::size_t size, std::uint64_t offset) {
    if (_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
    return ReadSome(fd, buffer, size);
}

bool Rewind(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }

static long long WriteSome(int fd, const unsigned char* bytes, std::size_t size) {
    const unsigned int ask = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
    return _write(fd, bytes, ask);
}

FileIdentity IdentifyFile(int fd) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0) return {};
    // Windows gives no inode number: two files are never known to be one.
    return {true, (st.st_mode & _S_IFMT) == _S_IFREG, 0, 0, static_cast<std::uint64_t>(st.st_size)};
}

bool SameRegularFile(const FileIdentity&, const FileIdentity&) { return false; }

std::string ScratchFolder() {
    const char* folder = std::getenv("TMP");
    return folder && *folder ? folder : ".";
}

bool ScratchHasRoom(int, std::uint64_t) { return true; }

int OpenScratchFile() {
    char* name = _tempnam(nullptr, "cyrdecode");
    if (!name) return -1;
    const int fd = _open(name, _O_CREAT | _O_EXCL | _O_RDWR | _O_APPEND | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    std::free(name);
    return fd;
}

Status PrepareReplacement(const char* path, Replacement& replacement) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error) return Fault(error.default_error_condition().value());
    if (!std::filesystem::is_regular_file(target, error)) return {Code::NotRegular};
    replacement.target = target.string();
    return {};
}

Status OpenReplacement(Replacement& replacement) {
    const std::filesystem::path folder = std::filesystem::path(replacement.target).parent_path();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        replacement.temporary = (folder / (".cyrdecode-" + std::to_string(std::rand()))).string();
        replacement.fd = _open(replacement.temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (replacement.fd >= 0) return {};
        if (errno != EEXIST) break;
    }
    return Fault(LastError());
}

Status CommitReplacement(Replacement& replacement, const char* suffix) {
    int failure = 0;
    if (_commit(replacement.fd) != 0) failure = LastError();
    if (_close(replacement.fd) != 0 && failure == 0) failure = LastError();
    replacement.fd = -1;
    std::error_code error;
    if (failure == 0 && suffix) {
        std::filesystem::copy_file(replacement.target, replacement.target + suffix,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            AbandonReplacement(replacement);
            return {Code::CopyFailed, 0, error.default_error_condition().value()};
        }
    }
    if (failure == 0) {
        std::filesystem::rename(replacement.temporary, replacement.target, error);
        if (error) failure = error.default_error_condition().value();
    }
    if (failure != 0) AbandonReplacement(replacement);
    return Fault(failure);
}

void AbandonReplacement(Replacement& replacement) {
    if (replacement.fd >= 0) _close(replacement.fd);
    replacement.fd = -1;
    if (!replacement.temporary.empty()) _unlink(replacement.temporary.c_str());
    replacement.temporary.clear();
}

#else

void PrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

std::string LocaleEncoding() {
    // Asked of the user's locale and given back, so that nothing else of the
    // command depends on it.
    if (!std::setlocale(LC_CTYPE, "")) return "";
    const std::string name = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, "C");
    return name;
}

int OpenForReading(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }
void CloseFile(int fd) { close(fd); }

long long ReadSome(int fd, unsigned char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

long long ReadAt(int fd, unsigned char* buffer, std::size_t size, std::uint64_t offset) {
    for (;;) {
        const ssize_t got = pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool Rewind(int fd) { return lseek(fd, 0, SEEK_SET) == 0; }

static long long WriteSome(int fd, const unsigned char* bytes, std::size_t size) {
    for (;;) {
        const ssize_t put = write(fd, bytes, size);
        if (put >= 0 || errno != EINTR) return put;
    }
}

FileIdentity IdentifyFile(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return {};
    return {true, S_ISREG(st.st_mode), static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size)};
}

bool SameRegularFile(const FileIdentity& a, const FileIdentity& b) {
    return a.regular && b.regular && a.device == b.device && a.inode == b.inode;
}

std::string ScratchFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : P_tmpdir;
}

bool ScratchHasRoom(int fd, std::uint64_t length) {
    struct statvfs fs;
    if (fstatvfs(fd, &fs) != 0) return true;  // nothing known: the write itself tells
    // A thirty-second of the file system is left to others, so that a long
    // pipe never fills the folder up.
    const std::uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    const std::uint64_t free = static_cast<std::uint64_t>(fs.f_bavail) * unit;
    const std::uint64_t reserve = static_cast<std::uint64_t>(fs.f_blocks) * unit / 32;
    if (free >= reserve && free - reserve >= length) return true;
    errno = ENOSPC;
    return false;
}

namespace {

// Temporary files of the replacement under way, removed when a signal ends
// the run; a kill -9 can leave one, never a half-written original.
constexpr std::size_t PENDING_SLOTS = 2, PENDING_PATH = 4096;
char pending[PENDING_SLOTS][PENDING_PATH];

void RemovePendingAndDie(int signal) {
    for (char* path : pending)
        if (path[0]) unlink(path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Every signal whose default is to end the process and that is sent rather
// than caused by the program itself. SIGXFSZ is ignored instead (PrepareProcess),
// so that a file-size limit is a failed write, said and cleaned up.
constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGXCPU, SIGVTALRM, SIGPROF};

sigset_t BlockEndingSignals() {
    sigset_t block, old;
    sigemptyset(&block);
    for (int s : ENDING_SIGNALS) sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &old);
    return old;
}

// Creates a file of a unique name from `pattern` (ending in XXXXXX) and
// records it as pending; signals that would end the run wait meanwhile, so
// that the file is never left unrecorded.
int CreatePending(std::string& pattern, std::size_t slot) {
    static bool handled = false;
    if (!handled) {
        for (int s : ENDING_SIGNALS)
            if (std::signal(s, RemovePendingAndDie) == SIG_IGN) std::signal(s, SIG_IGN);
        handled = true;
    }
    if (pattern.size() >= PENDING_PATH) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const sigset_t old = BlockEndingSignals();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) std::memcpy(pending[slot], pattern.c_str(), pattern.size() + 1);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return fd;
}

void ForgetPending(std::size_t slot) {
    const sigset_t old = BlockEndingSignals();
    pending[slot][0] = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Makes the renames in a folder last through a power cut.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

int CopyBytes(int from, int to) {
    static unsigned char buffer[1 << 16];
    for (;;) {
        const long long got = ReadSome(from, buffer, sizeof buffer);
        if (got < 0) return LastError();
        if (got == 0) return fsync(to) == 0 ? 0 : LastError();
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got))) return LastError();
    }
}

// The original, under its name with `suffix`: a second link to it where the
// file system allows, else a copy; both appear under that name at once.
int KeepCopy(const Replacement& replacement, const char* suffix) {
    std::string staging = FolderOf(replacement.target) + ".cyrdecode-XXXXXX";
    const int fd = CreatePending(staging, 1);
    if (fd < 0) return LastError();
    int failure = 0;
    unlink(staging.c_str());
    if (link(replacement.target.c_str(), staging.c_str()) != 0) {
        const int copy = open(staging.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        const int original = OpenForReading(replacement.target.c_str());
        if (copy < 0 || original < 0) failure = LastError();
        else failure = CopyBytes(original, copy);
        if (failure == 0 && fchmod(copy, replacement.mode) != 0) failure = LastError();
        if (copy >= 0 && close(copy) != 0 && failure == 0) failure = LastError();
        if (original >= 0) close(original);
    }
    close(fd);
    if (failure == 0 && rename(staging.c_str(), (replacement.target + suffix).c_str()) != 0) failure = LastError();
    if (failure != 0) unlink(staging.c_str());
    ForgetPending(1);
    return failure;
}

}  // namespace

int OpenScratchFile() {
    std::string pattern = ScratchFolder() + "/cyrdecode-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_APPEND | O_CLOEXEC);
    if (fd >= 0) unlink(pattern.c_str());
    return fd;
}

namespace {

// Whether a name reaches its file through an open descriptor (/dev/stdin,
// /dev/fd/N, /proc/self/fd/N): replacing what such a link points at would
// rewrite whatever file standard input or the descriptor happens to be.
bool ThroughDescriptor(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        char* folder = realpath(FolderOf(path).empty() ? "." : FolderOf(path).c_str(), nullptr);
        if (!folder) return false;
        const std::string where = folder;
        std::free(folder);
        // /proc/PID/fd or /proc/PID/task/TID/fd: the folders of a process's descriptors.
        if (where.rfind("/proc/", 0) == 0 && where.size() > 3 && where.compare(where.size() - 3, 3, "/fd") == 0)
            return true;
        char target[PENDING_PATH];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return false;
        target[length] = 0;
        path = target[0] == '/' ? std::string(target) : where + "/" + target;
    }
    return false;
}

}  // namespace

Status PrepareReplacement(const char* path, Replacement& replacement) {
    if (ThroughDescriptor(path)) return {Code::ThroughDescriptor};
    char* real = realpath(path, nullptr);
    if (!real) return Fault(LastError());
    replacement.target = real;
    std::free(real);
    struct stat st;
    if (stat(replacement.target.c_str(), &st) != 0) return Fault(LastError());
    if (!S_ISREG(st.st_mode)) return {Code::NotRegular};
    replacement.mode = st.st_mode & 07777;
    replacement.owner = st.st_uid;
    replacement.group = st.st_gid;
    return {};
}

Status OpenReplacement(Replacement& replacement) {
    replacement.temporary = FolderOf(replacement.target) + ".cyrdecode-XXXXXX";
    replacement.fd = CreatePending(replacement.temporary, 0);
    return replacement.fd < 0 ? Fault(LastError()) : Status{};
}

Status CommitReplacement(Replacement& replacement, const char* suffix) {
    int failure = 0;
    // The owner first: changing it clears the set-user-ID bits that fchmod then sets.
    if (fchown(replacement.fd, geteuid() == 0 ? replacement.owner : static_cast<uid_t>(-1), replacement.group) != 0 &&
        geteuid() == 0)
        failure = LastError();
    if (failure == 0 && fchmod(replacement.fd, replacement.mode) != 0) failure = LastError();
    if (failure == 0 && fsync(replacement.fd) != 0) failure = LastError();
    if (close(replacement.fd) != 0 && failure == 0) failure = LastError();
    replacement.fd = -1;
    const int copy = failure == 0 && suffix ? KeepCopy(replacement, suffix) : 0;
    if (failure == 0 && copy == 0 && rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0)
        failure = LastError();
    if (failure != 0 || copy != 0) {
        AbandonReplacement(replacement);
        return copy != 0 ? Status{Code::CopyFailed, 0, copy} : Fault(failure);
    }
    ForgetPending(0);
    SyncFolder(FolderOf(replacement.target));
    return {};
}

void AbandonReplacement(Replacement& replacement) {
    if (replacement.fd >= 0) close(replacement.fd);
    replacement.fd = -1;
    if (!replacement.temporary.empty()) unlink(replacement.temporary.c_str());
    replacement.temporary.clear();
    ForgetPending(0);
}

#endif

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const long long put = WriteSome(fd, bytes, size);
        if (put < 0) return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace cyr::cli
