/*
 * Finds the scheme that a garbled text went through and rewrites the text in place, or returns a
 * refusal that MessageFor turns into a caption and an explanation. A working copy with the escapes
 * undone is sampled from its first high-bit byte, the sample is checked and trimmed, and only that
 * sample goes to DetectScheme. The scheme found is then applied to the whole working copy, which
 * is copied back over the caller's text. Sampling has to come before PrepareCut, which relies on
 * the counts in the Sample.
 */
#include "decode.h"

#include <cstring>

#include "codepage.h"
#include "escapes.h"

namespace cyr {

namespace {

constexpr auto CAPTION_NO_TEXT = Cp1251("Отсутствует текст");
constexpr auto CAPTION_CANNOT_DECODE = Cp1251("Не удается выполнить расшифровку");

constexpr auto TEXT_EMPTY = Cp1251(
    "Текст для расшифровки отсутствует. Сначала нужно скопировать (вставить) текст в окно через буфер обмена."
    "\r\n\r\nСм. пояснения в разделе \"Справка\".");

// Belongs to the refusal PrepareCut gives on the sample's counts, before any scheme has been
// tried.
constexpr auto TEXT_TOO_FEW_LETTERS = Cp1251(
    "В введенном вами тексте русских букв нет или почти нет, а иная информация, которую можно было бы "
    "интерпретировать как русский текст в какой-то из обратимых схем кодирования, не обнаружена."
    "\r\n\r\nВозможно, что отправитель письма специально написал русский текст латинскими буквами методом "
    "транслитерации. Такой случай не поддерживается, поскольку не существует единого, точного и "
    "взаимно-однозначного способа обратной транслитерации. К тому же, такой текст и так должен поддаваться "
    "прочтению.\r\n\r\nДругая возможность связана с тем, что некоторые устаревшие почтовые системы за "
    "пределами России сбрасывают 8-й бит в русских буквах и транслируют их в ограниченный набор английских "
    "символов. То же самое может случиться, если в почтовой программе ОТПРАВИТЕЛЯ установлен 7-битный "
    "формат сообщений (US-ASCII) вместо 8-битного. Такой способ перекодирования рассчитан только на языки "
    "на основе латиницы и не позволяет провести восстановление русского текста.");

constexpr auto TEXT_NO_SCHEME = Cp1251(
    "Не удается определить схему перекодировки. Возможно, в введенном вами тексте слишком мало русских слов."
    "\r\n\r\nВесь текст должен быть в какой-то одной кодировке.\r\n\r\nСледует также иметь в виду, что "
    "попадание в текст некоторых служебных символов (например, рамки таблиц и др.) может затруднить "
    "распознавание кодировки.");

// Unlike the text for too few letters, this one follows a detection that ran and returned
// TOO_LITTLE_EVIDENCE.
constexpr auto TEXT_TOO_LITTLE_EVIDENCE = Cp1251(
    "Не удается определить схему перекодировки, поскольку введенный вами текст имеет недостаточную длину, "
    "либо в нем слишком мало русских слов. Необходимо, чтобы в тексте присутствовало хотя бы несколько "
    "русских слов.\r\n\r\nСлова, написанные английскими буквами, не считаются за русские слова при "
    "определении кодировки.\r\n\r\nНекоторые устаревшие почтовые системы за пределами России сбрасывают "
    "8-й бит в русских буквах и транслируют их в ограниченный набор английских символов. То же самое может "
    "случиться, если в почтовой программе отправителя задан 7-битный формат сообщений. Такой способ "
    "перекодирования рассчитан только на языки на основе латиницы и не позволяет провести восстановление "
    "русского текста.");

// A word cut by the 128-byte limit loses at most this many bytes.
constexpr std::size_t WORD_TRIM_LIMIT = 20;

}  // namespace

RefusalMessage MessageFor(Refusal refusal) {
    switch (refusal) {
        case Refusal::EmptyText: return {CAPTION_NO_TEXT.c_str(), TEXT_EMPTY.c_str()};
        case Refusal::TooFewLetters: return {CAPTION_CANNOT_DECODE.c_str(), TEXT_TOO_FEW_LETTERS.c_str()};
        case Refusal::NoSchemeFound: return {CAPTION_CANNOT_DECODE.c_str(), TEXT_NO_SCHEME.c_str()};
        case Refusal::TooLittleEvidence: return {CAPTION_CANNOT_DECODE.c_str(), TEXT_TOO_LITTLE_EVIDENCE.c_str()};
        case Refusal::None: break;
    }
    return {"", ""};
}

// Takes everything from the first high-bit byte until the limit of high-bit bytes or the end of
// the text; low bytes between words add to the length but not to that limit. The bytes E0 E0 20 E1
// give length 4, highBits 3, letters 2 and wordEnds 1.
Sample CutSample(const unsigned char* text, std::size_t textLength) {
    Sample s{0, 0, 0, 0, 0};
    while (s.start < textLength && !IsHighBit(text[s.start])) ++s.start;
    while (s.start + s.length < textLength && s.highBits < SAMPLE_HIGH_BIT_LIMIT) {
        const std::size_t at = s.start + s.length;
        const unsigned char b = text[at];
        if (IsHighBit(b)) {
            ++s.highBits;
            // A run of one repeated byte counts as a single letter, so a ruled line of one symbol
            // does not pass for a long word. Testing the length first keeps the look at the
            // previous byte inside the sample.
            if (s.length == 0 || text[at - 1] != b) ++s.letters;
        } else if (s.highBits && IsHighBit(text[at - 1])) {
            ++s.wordEnds;
        }
        ++s.length;
    }
    return s;
}

Refusal PrepareSample(const unsigned char* text, std::size_t textLength, Sample& s, bool threeLettersAWord) {
    // The length counts the terminating zero, so 1 means an empty text. The sample is left
    // unwritten in that case.
    if (textLength <= 1) return Refusal::EmptyText;
    s = CutSample(text, textLength);
    return PrepareCut(text, textLength, s, threeLettersAWord);
}

Refusal PrepareCut(const unsigned char* text, std::size_t textLength, Sample& s, bool threeLettersAWord) {
    if (textLength <= 1) return Refusal::EmptyText;
    std::uint32_t wordEnds = s.wordEnds;
    // A word end is counted only at a low byte after a high one, so a sample that stops inside its
    // only word has none. It still holds one word; without high-bit bytes the count stays 0 and
    // the text is refused.
    if (s.highBits && wordEnds == 0) wordEnds = 1;
    // Refuses a sample without words, one with too few letters for its words if the caller asks
    // for that test, and one where the letters are spread too thinly among other bytes.
    if (wordEnds == 0 || (threeLettersAWord && LETTERS_A_WORD * wordEnds > s.letters) ||
        BYTES_A_LETTER * static_cast<std::size_t>(s.letters) < s.length)
        return Refusal::TooFewLetters;

    // Do not let the 128-byte limit leave a cut-off word at the end of the sample.
    std::size_t end = s.start + s.length;
    if (end < textLength) {
        std::size_t dropped = 0;
        // Looks at the byte just past the sample and steps back while it is a high one. If bytes 9
        // and 10 are high and byte 8 is a space, a length of 10 shrinks to 8, and the step below
        // makes it 9 to take the space back in. Only the length changes; the counts still describe
        // the sample before the trim.
        while (dropped < WORD_TRIM_LIMIT && s.length > 0 && IsHighBit(text[s.start + s.length])) {
            --s.length;
            ++dropped;
        }
        if (!IsHighBit(text[s.start + s.length])) ++s.length;
    }
    return Refusal::None;
}

DecodeOutcome ChooseScheme(const unsigned char* text, std::size_t textLength, DetectTrace* trace) {
    return ChooseScheme(text, textLength, CutSample(text, textLength), trace);
}

// The sample is taken by value, so the trimming in PrepareCut does not reach the caller's own
// copy.
DecodeOutcome ChooseScheme(const unsigned char* text, std::size_t textLength, Sample s, DetectTrace* trace) {
    if (const Refusal refusal = PrepareCut(text, textLength, s); refusal != Refusal::None) return {refusal, 0};
    const SchemeResult result = DetectScheme(text + s.start, static_cast<std::uint32_t>(s.length), trace);
    // Both special results must be sorted out here, since any other value is passed on as a scheme
    // number to apply.
    if (result == NO_SCHEME_FOUND) return {Refusal::NoSchemeFound, 0};
    if (result == TOO_LITTLE_EVIDENCE) return {Refusal::TooLittleEvidence, 0};
    return {Refusal::None, result};
}

namespace {

// The text of the buffer with its escapes undone and a terminating zero; returns its length with the zero.
std::size_t WorkingCopy(const char* text, unsigned char* working) {
    const auto* input = reinterpret_cast<const unsigned char*>(text);
    // The buffer holds at most 32767 bytes; a longer text is never read past them.
    const std::size_t inputLength = strnlen(text, TEXT_CAPACITY);
    std::size_t length = UndoAllEscapes(input, inputLength, working);
    // The zero is counted in the length, so it is copied back with the text and ends it: three
    // bytes of text give a length of 4.
    working[length++] = 0;
    return length;
}

}  // namespace

DecodeOutcome DecodeInPlace(char* text) {
    unsigned char working[TEXT_BUFFER_SIZE];
    const std::size_t length = WorkingCopy(text, working);
    const DecodeOutcome outcome = ChooseScheme(working, length, nullptr);
    // Nothing has been written to the caller's buffer yet, so a refused text keeps its escapes and
    // every byte as it was.
    if (outcome.refusal != Refusal::None) return outcome;
    ApplyScheme(working, length, outcome.scheme);
    std::memcpy(text, working, length);
    return outcome;
}

// Applies a scheme the caller has already picked, with no detection and no refusal. It starts from
// the same working copy as DecodeInPlace, so the escapes are undone here too and the buffer is
// always overwritten.
void ApplyToBuffer(char* text, int scheme) {
    unsigned char working[TEXT_BUFFER_SIZE];
    const std::size_t length = WorkingCopy(text, working);
    ApplyScheme(working, length, scheme);
    std::memcpy(text, working, length);
}

}  // namespace cyr
