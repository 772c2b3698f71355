/*
 * Builds the constant table that tells the other engine code how to undo each known garbling, and
 * finds a row by its command-line name. The recoding schemes fill the first rows in their order,
 * because ReadingOfScheme(scheme) is plain subtraction; moving a row there would pair a scheme
 * with the wrong repair. Later rows are tried in table order by RankReadings, where a reading with
 * the same output as an earlier eligible one is marked as its duplicate. The Russian texts are
 * named constants with static lifetime, since the table keeps only pointers to them.
 */
#include "readings.h"

#include "codepage.h"
#include "recode.h"

namespace cyr {

namespace {

using CP = CodePage;

// Russian descriptions, for the web page and the Windows program.
constexpr auto RU_1 = Cp1251("Windows-1251, принятый за KOI8-R и перекодированный в Windows-1251");
// Undone by KOI8R_TO_CP1251 taken twice: KOI8-R а (0xC1) was read as Б and stored as 0xE2, so the
// repair goes 0xE2, 0xC1, 0xE0, which is а in Windows-1251.
constexpr auto RU_2 = Cp1251("KOI8-R, принятый за Windows-1251 и ещё раз перекодированный в KOI8-R");
constexpr auto RU_3 = Cp1251("KOI8-R, прочитанный как Windows-1251");
// The chain has no steps, so every byte comes back as it was. This is the row READING_UNCHANGED
// points to.
constexpr auto RU_4 = Cp1251("уже Windows-1251, без изменений");
constexpr auto RU_5 = Cp1251("Windows-1251, принятый за KOI8-R и дважды перекодированный в Windows-1251");
constexpr auto RU_6 = Cp1251("KOI8-R, принятый за Windows-1251 и ещё дважды перекодированный в KOI8-R");
constexpr auto RU_7 = Cp1251("CP866, прочитанный как Windows-1251");
// Only bytes from 0xC0 up were converted, so firstStepHighOnly skips the first lookup below that.
// CP866 а (0xA0) goes straight to 0xE0, while р (0xE0) arrives as 0xDE and goes back through 0xE0
// to 0xF0.
constexpr auto RU_8 = Cp1251("CP866, принятый за KOI8-R, буквы перекодированы в Windows-1251");
constexpr auto RU_9 = Cp1251("CP866, принятый за Windows-1251, буквы перекодированы в KOI8-R");
// The tables run in the reverse order of the damage: а (0xE0) was read as Ю and stored in CP866 as
// 0x9E, so 0x9E first becomes 0xDE and then 0xE0.
constexpr auto RU_10 = Cp1251("Windows-1251, принятый за KOI8-R и перекодированный в CP866");
constexpr auto RU_11 = Cp1251("KOI8-R, принятый за Windows-1251 и перекодированный в CP866");
constexpr auto RU_12 = Cp1251("ISO-8859-5, прочитанный как Windows-1251");
constexpr auto RU_13 = Cp1251("ISO-8859-5, принятый за KOI8-R, буквы перекодированы в Windows-1251");
// Small а..ю have the same codes in both code pages, so only the capitals and я tell this from
// unchanged text: А is 0x80 and becomes 0xC0, я is 0xDF and becomes 0xFF.
constexpr auto RU_14 = Cp1251("MacCyrillic, прочитанный как Windows-1251");
constexpr auto RU_15 = Cp1251("MacCyrillic, принятый за KOI8-R, буквы перекодированы в Windows-1251");
constexpr auto RU_16 = Cp1251("Windows-1251, принятый за KOI8-R и перекодированный в ISO-8859-5");
constexpr auto RU_17 = Cp1251("Windows-1251, принятый за KOI8-R и перекодированный в MacCyrillic");
// Two shown characters make one letter, which no byte-for-byte scheme can do: а is the bytes D0
// B0, shown as Р and °.
constexpr auto RU_UTF8_AS_CP1251 = Cp1251("UTF-8, показанный как Windows-1251");
// Four shown characters make one letter: Р and ° become D0 A0 and C2 B0 in the second round.
// STRETCH_HIGH in the ranking is sized for this.
constexpr auto RU_UTF8_AS_CP1251_TWICE = Cp1251("UTF-8, дважды показанный как Windows-1251");
constexpr auto RU_UTF8_AS_CP1252 = Cp1251("UTF-8, показанный как Windows-1252");
// Differs from the Windows-1252 view only in bytes 0x80..0x9F: р is D1 80, whose second byte is €
// there but the control character U+0080 here.
constexpr auto RU_UTF8_AS_LATIN1 = Cp1251("UTF-8, показанный как ISO-8859-1");
constexpr auto RU_UTF8_AS_KOI8R = Cp1251("UTF-8, показанный как KOI8-R");
constexpr auto RU_UTF8_AS_CP866 = Cp1251("UTF-8, показанный как CP866");
// One character stands for one letter (П, 0xCF, is shown as Ï), so RepairStream can look the
// repair up instead of running each stage.
constexpr auto RU_CP1251_AS_CP1252 = Cp1251("Windows-1251, показанный как Windows-1252");
constexpr auto RU_CP1251_AS_LATIN1 = Cp1251("Windows-1251, показанный как ISO-8859-1");
constexpr auto RU_KOI8R_AS_CP1252 = Cp1251("KOI8-R, показанный как Windows-1252");
constexpr auto RU_KOI8R_AS_LATIN1 = Cp1251("KOI8-R, показанный как ISO-8859-1");
constexpr auto RU_CP866_AS_CP437 = Cp1251("CP866, показанный как CP437");
constexpr auto RU_MAC_AS_MACROMAN = Cp1251("MacCyrillic, показанный как MacRoman");
constexpr auto RU_ISO88595_AS_LATIN1 = Cp1251("ISO-8859-5, показанный как ISO-8859-1");
constexpr auto RU_KOI8R_AS_CP1251 = Cp1251("KOI8-R, показанный как Windows-1251, со всеми знаками");
// CP866 has ё at 0xF1, where CP866_TO_CP1251 holds NO_LETTER; going through the whole code page
// keeps the letter.
constexpr auto RU_CP866_AS_CP1251 = Cp1251("CP866, показанный как Windows-1251, со всеми знаками");
constexpr auto RU_MAC_AS_CP1251 = Cp1251("MacCyrillic, показанный как Windows-1251, со всеми знаками");
// The view here is KOI8-R, not Windows-1251 as in the other completing readings: a shown Ю gives
// byte 0xE0, which is then read as а.
constexpr auto RU_CP1251_AS_KOI8R = Cp1251("Windows-1251, показанный как KOI8-R, со всеми знаками");
constexpr auto RU_ISO88595_AS_CP1251 = Cp1251("ISO-8859-5, показанный как Windows-1251, со всеми знаками");
// An em dash is E2 80 94 in UTF-8, so three shown characters turn back into one. The row's last
// field, true, limits the reading to such sequences.
constexpr auto RU_PUNCTUATION_AS_CP1251 = Cp1251("знаки препинания в UTF-8, показанные как Windows-1251");
constexpr auto RU_PUNCTUATION_AS_CP1252 = Cp1251("знаки препинания в UTF-8, показанные как Windows-1252");
constexpr auto RU_PUNCTUATION_AS_LATIN1 = Cp1251("знаки препинания в UTF-8, показанные как ISO-8859-1");

}  // namespace

// The schemes keep the descriptions the command line has always printed. The
// readings beyond them are what mail and the web really do to Russian: UTF-8
// shown through the legacy Cyrillic code pages or a Western one (and shown so
// twice), and 8-bit Russian opened on a machine set up for a Western language.
const Reading READINGS[READING_COUNT] = {
    {"1", 1, 0, CP::Cp1251, CP::Cp1251, 1, SCHEME_CHAINS[1].description, RU_1.c_str()},
    {"2", 2, 0, CP::Cp1251, CP::Koi8r, 1, SCHEME_CHAINS[2].description, RU_2.c_str()},
    {"3", 3, 0, CP::Cp1251, CP::Koi8r, 1, SCHEME_CHAINS[3].description, RU_3.c_str()},
    {"4", 4, 0, CP::Cp1251, CP::Cp1251, 1, SCHEME_CHAINS[4].description, RU_4.c_str()},
    {"5", 5, 0, CP::Cp1251, CP::Cp1251, 1, SCHEME_CHAINS[5].description, RU_5.c_str()},
    {"6", 6, 0, CP::Cp1251, CP::Koi8r, 1, SCHEME_CHAINS[6].description, RU_6.c_str()},
    {"7", 7, 0, CP::Cp1251, CP::Cp866, 1, SCHEME_CHAINS[7].description, RU_7.c_str()},
    {"8", 8, 0, CP::Cp1251, CP::Cp866, 1, SCHEME_CHAINS[8].description, RU_8.c_str()},
    {"9", 9, 0, CP::Cp1251, CP::Cp866, 1, SCHEME_CHAINS[9].description, RU_9.c_str()},
    {"10", 10, 0, CP::Cp1251, CP::Cp1251, 1, SCHEME_CHAINS[10].description, RU_10.c_str()},
    {"11", 11, 0, CP::Cp1251, CP::Koi8r, 1, SCHEME_CHAINS[11].description, RU_11.c_str()},
    {"12", 12, 0, CP::Cp1251, CP::Iso88595, 1, SCHEME_CHAINS[12].description, RU_12.c_str()},
    {"13", 13, 0, CP::Cp1251, CP::Iso88595, 1, SCHEME_CHAINS[13].description, RU_13.c_str()},
    {"14", 14, 0, CP::Cp1251, CP::MacCyrillic, 1, SCHEME_CHAINS[14].description, RU_14.c_str()},
    {"15", 15, 0, CP::Cp1251, CP::MacCyrillic, 1, SCHEME_CHAINS[15].description, RU_15.c_str()},
    {"16", 16, 0, CP::Cp1251, CP::Cp1251, 1, SCHEME_CHAINS[16].description, RU_16.c_str()},
    {"17", 17, 0, CP::Cp1251, CP::Cp1251, 1, SCHEME_CHAINS[17].description, RU_17.c_str()},
    {"utf8-as-cp1251", 0, 0, CP::Cp1251, CP::Utf8, 1, "UTF-8 shown as Windows-1251", RU_UTF8_AS_CP1251.c_str()},
    {"utf8-as-cp1251-twice", 0, 0, CP::Cp1251, CP::Utf8, 2, "UTF-8 shown as Windows-1251 twice", RU_UTF8_AS_CP1251_TWICE.c_str()},
    {"utf8-as-cp1252", 0, 0, CP::Cp1252, CP::Utf8, 1, "UTF-8 shown as Windows-1252", RU_UTF8_AS_CP1252.c_str()},
    {"utf8-as-latin1", 0, 0, CP::Latin1, CP::Utf8, 1, "UTF-8 shown as ISO-8859-1", RU_UTF8_AS_LATIN1.c_str()},
    {"utf8-as-koi8r", 0, 0, CP::Koi8r, CP::Utf8, 1, "UTF-8 shown as KOI8-R", RU_UTF8_AS_KOI8R.c_str()},
    {"utf8-as-cp866", 0, 0, CP::Cp866, CP::Utf8, 1, "UTF-8 shown as CP866", RU_UTF8_AS_CP866.c_str()},
    {"cp1251-as-cp1252", 0, 0, CP::Cp1252, CP::Cp1251, 1, "Windows-1251 shown as Windows-1252", RU_CP1251_AS_CP1252.c_str()},
    {"cp1251-as-latin1", 0, 0, CP::Latin1, CP::Cp1251, 1, "Windows-1251 shown as ISO-8859-1", RU_CP1251_AS_LATIN1.c_str()},
    {"koi8r-as-cp1252", 0, 0, CP::Cp1252, CP::Koi8r, 1, "KOI8-R shown as Windows-1252", RU_KOI8R_AS_CP1252.c_str()},
    {"koi8r-as-latin1", 0, 0, CP::Latin1, CP::Koi8r, 1, "KOI8-R shown as ISO-8859-1", RU_KOI8R_AS_LATIN1.c_str()},
    {"cp866-as-cp437", 0, 0, CP::Cp437, CP::Cp866, 1, "CP866 shown as CP437", RU_CP866_AS_CP437.c_str()},
    {"maccyrillic-as-macroman", 0, 0, CP::MacRoman, CP::MacCyrillic, 1, "MacCyrillic shown as MacRoman", RU_MAC_AS_MACROMAN.c_str()},
    {"iso8859-5-as-latin1", 0, 0, CP::Latin1, CP::Iso88595, 1, "ISO-8859-5 shown as ISO-8859-1", RU_ISO88595_AS_LATIN1.c_str()},
    // Schemes 3, 7, 14, 1 and 12 read through the whole code page where their
    // tables leave ё, Ukrainian letters, № and the punctuation without a
    // letter, and as the scheme reads every byte it gives a letter: taken in
    // place of their scheme, which they never read worse.
    {"koi8r-as-cp1251", 0, 3, CP::Cp1251, CP::Koi8r, 1, "KOI8-R shown as Windows-1251, every character", RU_KOI8R_AS_CP1251.c_str()},
    {"cp866-as-cp1251", 0, 7, CP::Cp1251, CP::Cp866, 1, "CP866 shown as Windows-1251, every character", RU_CP866_AS_CP1251.c_str()},
    {"maccyrillic-as-cp1251", 0, 14, CP::Cp1251, CP::MacCyrillic, 1, "MacCyrillic shown as Windows-1251, every character", RU_MAC_AS_CP1251.c_str()},
    {"cp1251-as-koi8r", 0, 1, CP::Koi8r, CP::Cp1251, 1, "Windows-1251 shown as KOI8-R, every character", RU_CP1251_AS_KOI8R.c_str()},
    {"iso8859-5-as-cp1251", 0, 12, CP::Cp1251, CP::Iso88595, 1, "ISO-8859-5 shown as Windows-1251, every character", RU_ISO88595_AS_CP1251.c_str()},
    // Quotes, dashes and symbols of UTF-8 shown through a code page in a text
    // that is otherwise right, in any language (вЂ™ and â€™ for ’): only the
    // sequences that no correct text holds are read, the rest stays as it is.
    {"utf8-punctuation-as-cp1251", 0, 0, CP::Cp1251, CP::Utf8, 1, "UTF-8 punctuation shown as Windows-1251",
     RU_PUNCTUATION_AS_CP1251.c_str(), true},
    {"utf8-punctuation-as-cp1252", 0, 0, CP::Cp1252, CP::Utf8, 1, "UTF-8 punctuation shown as Windows-1252",
     RU_PUNCTUATION_AS_CP1252.c_str(), true},
    {"utf8-punctuation-as-latin1", 0, 0, CP::Latin1, CP::Utf8, 1, "UTF-8 punctuation shown as ISO-8859-1",
     RU_PUNCTUATION_AS_LATIN1.c_str(), true},
};

// Takes the exact name, case included, and returns a table index rather than a scheme number: "3"
// gives 2, while "03" and an empty name give -1.
int FindReading(std::string_view nameOrNumber) {
    // Each of the READING_COUNT rows must have a name. If the count grew without a new row, the
    // spare row would hold a null name, and this comparison would read through it.
    for (int r = 0; r < READING_COUNT; ++r)
        if (nameOrNumber == READINGS[r].name) return r;
    // Zero is the index of scheme 1, so failure needs a negative value; callers must test for it
    // before indexing READINGS.
    return -1;
}

}  // namespace cyr
