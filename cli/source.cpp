#include "source.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform.h"

namespace cyr::cli {

Source::Source(int fd, std::string name, bool lookForMark)
    : Source(fd, std::move(name), lookForMark, IdentifyFile(fd)) {}

Source::Source(int fd, std::string name, bool lookForMark, const FileIdentity& file)
    : name(std::move(name)), fd_(fd), knownSize_(file.regular ? file.size : 0), seekable_(file.regular && Rewind(fd)),
      rereads_(seekable_ && knownSize_ > PLANNED_TEXT_MAX), lookForMark_(lookForMark) {}

void Source::Failed(Code code) { throw Status{code, 0, errno}; }

std::size_t Source::ReadRaw(unsigned char* buffer, std::size_t size) {
    long long got = 0;
    if (!rereads_ && position_ < held_.Size()) {
        if ((got = held_.ReadAt(position_, buffer, size)) < 0) Failed(Code::ScratchFailed);
    } else if (!ended_) {
        if ((got = ReadSome(fd_, buffer, size)) < 0) Failed(Code::Failed);
        // A terminal gives more after its end; the input ends at the first.
        ended_ = got == 0 && !seekable_;
        if (!rereads_ && !lastReading_ && got > 0 && !held_.Append(buffer, static_cast<std::size_t>(got)))
            Failed(Code::ScratchFailed);
    }
    position_ += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

namespace {

bool Plain(unsigned char b) { return b < 0x80 && b != '='; }

}  // namespace

void Source::WritePlainStart(Output& out) {
    if (seekable_ || started_ || position_ != 0) return;
    // What was held already (a first piece read to tell mail) comes first.
    std::vector<unsigned char> back(static_cast<std::size_t>(held_.Size()));
    if (held_.ReadAt(0, back.data(), back.size()) != static_cast<long long>(back.size())) Failed(Code::ScratchFailed);
    held_.Release();
    std::size_t scanned = 0;
    for (;;) {
        while (scanned < back.size() && Plain(back[scanned])) ++scanned;
        if (scanned < back.size() || ended_) break;
        if (back.size() > PLAIN_HELD_BACK) {
            const std::size_t n = back.size() - PLAIN_HELD_BACK;
            out.Put(back.data(), n);
            out.Flush();
            back.erase(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(n));
            scanned -= n;
            written_ += n;
        }
        const std::size_t at = back.size();
        back.resize(at + READ_PIECE);
        const long long got = ReadSome(fd_, back.data() + at, READ_PIECE);
        if (got < 0) Failed(Code::Failed);
        back.resize(at + static_cast<std::size_t>(got));
        ended_ = got == 0;
    }
    // A byte-order mark opens only the input itself, never what follows its plain start.
    lookForMark_ = lookForMark_ && written_ == 0;
    if (!held_.Append(back.data(), back.size())) Failed(Code::ScratchFailed);
}

void Source::Restart() {
    if (rereads_ && !Rewind(fd_)) Failed(Code::Failed);
    position_ = 0;
    started_ = false;
}

// The first piece of a reading, after the byte-order mark if there is one.
std::size_t Source::StartReading() {
    started_ = true;
    std::size_t got = 0;
    if (!lookForMark_) return ReadRaw(raw_.get(), READ_PIECE);
    // A pipe may give fewer bytes than a mark has.
    while (got < 4) {
        const std::size_t more = ReadRaw(raw_.get() + got, READ_PIECE - got);
        if (more == 0) break;
        got += more;
    }
    std::size_t mark = 0;
    form_ = FormOfMark(raw_.get(), got, mark);
    converter_ = MarkedToUtf8(form_);
    convertedAll_ = false;
    std::memmove(raw_.get(), raw_.get() + mark, got - mark);
    return got - mark;
}

std::size_t Source::Read(const unsigned char*& data) {
    std::size_t got = started_ ? ReadRaw(raw_.get(), READ_PIECE) : StartReading();
    data = raw_.get();
    if (!HasMark(form_)) return got;
    data = converted_.get();
    // A piece may give no UTF-8 byte (half a unit); the input goes on.
    for (; got > 0; got = ReadRaw(raw_.get(), READ_PIECE))
        if (const std::size_t written = converter_.Convert(raw_.get(), got, converted_.get())) return written;
    if (convertedAll_) return 0;
    convertedAll_ = true;
    return converter_.Finish(converted_.get());
}

}  // namespace cyr::cli
