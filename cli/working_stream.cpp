/*
 * Windows-1251 input goes straight through UndoEscapes to the sink; UTF-8 input is first turned
 * into Windows-1251 bytes in converted_. Escapes and characters cut by the end of a piece are held
 * in escapes_ and carry_, so Finish must follow the last Feed to release them. Working text is
 * handed over in work_, which is reused, so a sink must use or copy it before returning.
 */
#include "working_stream.h"

#include <algorithm>

#include "codepage.h"
#include "cp1251_utf8.h"

namespace cyr::cli {

WorkingStream::WorkingStream(Charset charset)
    : charset(charset),
      converted_(new unsigned char[STREAM_PIECE]),
      work_(new unsigned char[STREAM_PIECE + 2]) {}

bool WorkingStream::Feed(const unsigned char* input, std::size_t length, WorkingSink& sink) {
    while (length > 0) {
        const std::size_t piece = std::min(length, STREAM_PIECE);
        if (charset == Charset::Utf8) {
            if (!FeedUtf8(input, piece, sink)) return false;
        } else {
            sink.Working(work_.get(), UndoEscapes(escapes_, input, piece, work_.get()));
        }
        consumed_ += piece;
        input += piece;
        length -= piece;
    }
    return true;
}

bool WorkingStream::Finish(WorkingSink& sink) {
    // What the escapes hold came before the cut character, so it goes out first.
    PassAll(sink);
    if (carryCount_ == 0) return true;
    if (keepCutEnd) {
        sink.Foreign(carry_, carryCount_);
        carryCount_ = 0;
        return true;
    }
    invalidAt = consumed_ - carryCount_;
    return false;
}

void WorkingStream::PassConverted(WorkingSink& sink) {
    if (convertedCount_ == 0) return;
    sink.Working(work_.get(), UndoEscapes(escapes_, converted_.get(), convertedCount_, work_.get()));
    convertedCount_ = 0;
}

void WorkingStream::PassAll(WorkingSink& sink) {
    // Converted bytes may continue a held escape, so they go through UndoEscapes before the flush.
    PassConverted(sink);
    const std::size_t held = FlushEscapes(escapes_, work_.get());
    if (held) sink.Working(work_.get(), held);
}

void WorkingStream::Take(char32_t codePoint, const unsigned char* utf8, std::size_t length, WorkingSink& sink) {
    const int byte = Cp1251Byte(codePoint);
    if (byte >= 0) {
        converted_[convertedCount_++] = static_cast<unsigned char>(byte);
        return;
    }
    // A character without a Windows-1251 byte breaks any escape around it.
    PassAll(sink);
    sink.Foreign(utf8, length);
}

bool WorkingStream::FeedUtf8(const unsigned char* input, std::size_t length, WorkingSink& sink) {
    std::size_t i = 0;
    if (carryCount_ > 0) {
        // Complete the character cut off at the end of the previous piece.
        const auto need = static_cast<std::size_t>(Utf8SequenceLength(carry_[0]));
        while (carryCount_ < need && i < length) carry_[carryCount_++] = input[i++];
        if (carryCount_ < need) return true;
        char32_t codePoint = 0;
        if (DecodeUtf8(carry_, need, codePoint) == 0) {
            // Of the carryCount_ bytes, i came from this piece and the rest from before it: 100 -
            // (3 - 1) = 98.
            invalidAt = consumed_ - (carryCount_ - i);
            PassAll(sink);
            return false;
        }
        carryCount_ = 0;
        Take(codePoint, carry_, need, sink);
    }
    while (i < length) {
        // Take does not check for room, so a full converted_ is emptied here first.
        if (convertedCount_ == STREAM_PIECE) PassConverted(sink);
        const unsigned char lead = input[i];
        if (lead < 0x80) {
            const std::size_t end = std::min(length, i + (STREAM_PIECE - convertedCount_));
            while (i < end && input[i] < 0x80) converted_[convertedCount_++] = input[i++];
            continue;
        }
        // Such a pair is never overlong or a surrogate, so DecodeUtf8 is not needed: D0 9F gives
        // 0x10 << 6 | 0x1F = U+041F, stored as CF.
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < length && (input[i + 1] & 0xC0) == 0x80) {
            // Two bytes, as every Cyrillic letter takes.
            Take(static_cast<char32_t>(((lead & 0x1F) << 6) | (input[i + 1] & 0x3F)), input + i, 2, sink);
            i += 2;
            continue;
        }
        char32_t codePoint = 0;
        const int size = DecodeUtf8(input + i, length - i, codePoint);
        if (size == 0) {
            const auto need = static_cast<std::size_t>(Utf8SequenceLength(lead));
            // DecodeUtf8 returns 0 for a cut character too; with all the bytes its lead asks for
            // at hand, the sequence is really invalid.
            if (need == 0 || length - i >= need) {
                invalidAt = consumed_ + i;
                PassAll(sink);
                return false;
            }
            // Perhaps a character that the next piece completes.
            carryCount_ = length - i;
            std::copy(input + i, input + length, carry_);
            break;
        }
        Take(codePoint, input + i, static_cast<std::size_t>(size), sink);
        i += static_cast<std::size_t>(size);
    }
    // Leaves converted_ empty, so the next piece starts with all its room.
    PassConverted(sink);
    return true;
}

}  // namespace cyr::cli
