// The program under any display language: what it shows, read back with the
// Unicode calls, is Russian, and the letters that reach it through the
// clipboard come back Russian. These run under every locale of the test
// sessions (Russian, English, German Windows).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clipboard.h"
#include "decode.h"
#include "help_text.h"
#include "main_window_fixture.h"
#include "modal_boxes.h"
#include "wide_text.h"

namespace {

namespace session = main_window_session;

const std::wstring LETTER =
    L"Здравствуйте, Иван! Спасибо за ваше письмо. Пожалуйста, пришлите мне новый адрес сервера.";
// The letter in KOI8-R as a mail program shows it when it takes it for Windows-1251.
const std::wstring KOI8R_SHOWN_AS_1251 =
    L"ъДТБЧУФЧХКФЕ, йЧБО! уРБУЙВП ЪБ ЧБЫЕ РЙУШНП. рПЦБМХКУФБ, РТЙЫМЙФЕ НОЕ ОПЧЩК БДТЕУ УЕТЧЕТБ.";
const std::wstring SAMPLE_SENTENCE = L"Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.";

// Texts recoded with the system's tables, the oracle for what a code page shows.
std::string Encode(UINT codePage, const std::wstring& text) {
    std::string bytes(text.size() * 4 + 1, '\0');
    bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()),
                                                              bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                                              nullptr)));
    return bytes;
}

std::wstring Decode(UINT codePage, const std::string& bytes) {
    std::wstring text(bytes.size() + 1, L'\0');
    text.resize(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                             text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring WideText(HWND window) {
    std::wstring text(cyr::TEXT_BUFFER_SIZE + 100, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// Whether the font has a glyph for every character of the text: the bitmap
// "MS Sans Serif" of a Western Windows has none for Cyrillic letters.
bool DrawsEveryCharacter(HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    std::vector<WORD> glyphs(text.size());
    const DWORD found = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                         GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    if (found != text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] == 0xFFFF && text[i] != L'\r' && text[i] != L'\n') return false;
    return true;
}

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

// The code pages Wine takes from each locale of the test sessions.
TEST(WineSetup, CodePagesFollowTheLocale) {
    const struct {
        const char* locale;
        UINT ansi, oem;
    } locales[] = {
        {"ru_RU.UTF-8", 1251, 866},
        {"en_US.UTF-8", 1252, 437},
        {"de_DE.UTF-8", 1252, 850},
    };
    const char* locale = std::getenv("LC_ALL");
    ASSERT_NE(locale, nullptr);
    for (const auto& known : locales) {
        if (std::string(known.locale) != locale) continue;
        EXPECT_EQ(GetACP(), known.ansi);
        EXPECT_EQ(GetOEMCP(), known.oem);
        return;
    }
    FAIL() << "no code pages known for " << locale;
}

class DisplayLanguage : public MainWindowTest {
protected:
    std::wstring Edit() const { return WideText(edit); }

    // Pastes the text by the command or by the edit box's own paste (Ctrl+V).
    void Paste(WORD command) const {
        if (command)
            Command(command);
        else
            SendMessageW(edit, WM_PASTE, 0, 0);
        session::Pump();
    }
};

TEST_F(DisplayLanguage, CaptionAndButtonsAreRussian) {
    EXPECT_EQ(WideText(window), L"Декодер почты в неверной кодировке");
    EXPECT_EQ(WideText(GetDlgItem(window, IDC_PASTE)), L"Вставить");
    EXPECT_EQ(WideText(GetDlgItem(window, IDC_DECODE)), L"Расшифровать");
    EXPECT_EQ(WideText(GetDlgItem(window, IDC_CLOSE)), L"Закрыть");
}

TEST_F(DisplayLanguage, ButtonsAndTheEditBoxDrawRussianLetters) {
    for (const int id : {IDC_PASTE, IDC_DECODE, IDC_CLOSE}) {
        const HWND button = GetDlgItem(window, id);
        EXPECT_TRUE(DrawsEveryCharacter(FontOf(button), WideText(button))) << id;
    }
    EXPECT_TRUE(DrawsEveryCharacter(FontOf(edit), LETTER));
}

TEST_F(DisplayLanguage, MenusAreRussian) {
    const struct {
        std::wstring title;
        std::vector<std::wstring> items;  // empty for a separator
    } expected[] = {
        {L"Выполнить", {L"Вставить", L"Расшифровать", L"Очистить", L"", L"Закрыть"}},
        {L"Параметры", {L"Шрифт"}},
        {L"Справка", {L"Как пользоваться программой", L"", L"О программе"}},
    };
    const HMENU bar = GetMenu(window);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    for (int i = 0; i < 3; ++i) {
        wchar_t title[64] = {};
        GetMenuStringW(bar, i, title, 64, MF_BYPOSITION);
        EXPECT_EQ(title, expected[i].title);
        const HMENU popup = GetSubMenu(bar, i);
        ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(expected[i].items.size()));
        for (int k = 0; k < GetMenuItemCount(popup); ++k) {
            wchar_t item[64] = {};
            GetMenuStringW(popup, k, item, 64, MF_BYPOSITION);
            EXPECT_EQ(item, expected[i].items[k]);
        }
    }
}

TEST_F(DisplayLanguage, RefusalsAreRussian) {
    const struct {
        std::wstring text;
        cyr::Refusal refusal;
        std::wstring caption, opening;
    } cases[] = {
        {L"", cyr::Refusal::EmptyText, L"Отсутствует текст", L"Текст для расшифровки отсутствует."},
        {L"pRIWET, KAK DELA? wS# HORO[O.", cyr::Refusal::TooFewLetters, L"Не удается выполнить расшифровку",
         L"В введенном вами тексте русских букв нет или почти нет"},
        {L"щфх жщц фхщ цжф", cyr::Refusal::NoSchemeFound, L"Не удается выполнить расшифровку",
         L"Не удается определить схему перекодировки. "},
        {L"щфх жщц фхщ", cyr::Refusal::TooLittleEvidence, L"Не удается выполнить расшифровку",
         L"Не удается определить схему перекодировки, поскольку"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Encode(CP_UTF8, c.text));
        SetWindowTextW(edit, c.text.c_str());
        modal_boxes::Catcher boxes;
        Command(IDC_DECODE);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const modal_boxes::Box& box = boxes.Boxes()[0];
        EXPECT_EQ(box.wideCaption, c.caption);
        EXPECT_EQ(box.wideText.substr(0, c.opening.size()), c.opening);
        EXPECT_EQ(box.wideText, Decode(1251, cyr::MessageFor(c.refusal).text));
        EXPECT_EQ(box.wideText.find(L'?'), std::wstring::npos);
        const HFONT boxFont = CreateFontIndirectW(&box.textFont);
        EXPECT_TRUE(DrawsEveryCharacter(boxFont, box.wideText)) << Encode(CP_UTF8, box.textFont.lfFaceName);
        DeleteObject(boxFont);
        EXPECT_EQ(Edit(), c.text);
    }
}

TEST_F(DisplayLanguage, ATextThatNeedsNothingIsToldSoInRussian) {
    for (const std::wstring text : {L"Plain English, nothing to repair.", L"Ребята, всё готово 🙂"}) {
        SCOPED_TRACE(Encode(CP_UTF8, text));
        SetWindowTextW(edit, text.c_str());
        modal_boxes::Catcher boxes;
        Command(IDC_DECODE);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const modal_boxes::Box& box = boxes.Boxes()[0];
        EXPECT_EQ(box.wideCaption, L"Расшифровка не нужна");
        EXPECT_EQ(box.wideText.substr(0, 28), L"Текст уже читается правильно");
        const HFONT boxFont = CreateFontIndirectW(&box.textFont);
        EXPECT_TRUE(DrawsEveryCharacter(boxFont, box.wideText)) << Encode(CP_UTF8, box.textFont.lfFaceName);
        DeleteObject(boxFont);
        EXPECT_EQ(Edit(), text);
    }
}

TEST_F(DisplayLanguage, ClipboardMessagesAreRussian) {
    const std::wstring EMPTY =
        L"Буфер обмена (клипборд) пуст. Необходимо сначала скопировать туда текст из другого приложения.";
    const struct {
        const char* name;
        bool (*put)();
        std::wstring text;
    } cases[] = {
        {"a picture only", [] { return clipboard::PutPicture(); }, EMPTY},
        {"a text of no characters", [] { return clipboard::PutUnicode(L""); }, EMPTY},
        {"too long", [] { return clipboard::PutUnicode(std::wstring(32768, L'ж')); },
         L"Текст в буфере обмена слишком длинный. Программа принимает не более 32767 символов."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextW(edit, L"kept");
        ASSERT_TRUE(c.put());
        modal_boxes::Catcher boxes;
        Command(IDC_PASTE);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].wideCaption, L"Не удается выполнить операцию");
        EXPECT_EQ(boxes.Boxes()[0].wideText, c.text);
        EXPECT_EQ(Edit(), L"kept");
    }
}

// Paste by the button, by the menu and by the edit box's own paste (Ctrl+V).
class LetterTest : public DisplayLanguage, public testing::WithParamInterface<WORD> {
protected:
    // Pastes a garbled letter (copied under a keyboard layout, or none), which
    // the edit box keeps whole, and decodes it without a refusal into LETTER.
    void PasteAndDecode(const std::wstring& shown, LCID layout = 0) {
        ASSERT_TRUE(clipboard::PutUnicode(shown, layout));
        Paste(GetParam());
        EXPECT_EQ(Edit(), shown);
        modal_boxes::Catcher boxes;
        Command(IDC_DECODE);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Edit(), LETTER);
    }
};

TEST_P(LetterTest, Koi8rLetterShownAsWindows1251ComesBackRussian) { PasteAndDecode(KOI8R_SHOWN_AS_1251); }

TEST_P(LetterTest, Windows1251LetterShownAsWindows1252ComesBackRussian) {
    const std::wstring shown = Decode(1252, Encode(1251, LETTER));
    ASSERT_EQ(shown.substr(0, 12), L"Çäðàâñòâóéòå");
    PasteAndDecode(shown);
}

// Copied while an English keyboard layout was active: the system would make
// CF_TEXT through Windows-1252, which has none of these letters.
TEST_P(LetterTest, CopyUnderAnEnglishKeyboardLayoutLosesNothing) {
    PasteAndDecode(KOI8R_SHOWN_AS_1251, 0x0409);
}

INSTANTIATE_TEST_SUITE_P(ButtonMenuAndCtrlV, LetterTest, testing::Values(WORD{IDC_PASTE}, WORD{IDM_PASTE}, WORD{0}));

// Every Windows-1251 byte comes back from the edit box's UTF-16 as it went in,
// 0x98, which carries no character, among them.
TEST(Windows1251Boundary, EveryByteComesBackAsItWas) {
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
    wchar_t wide[256];
    ASSERT_EQ(WideFrom(WINDOWS_1251, bytes.c_str(), wide, 256), 255);
    EXPECT_EQ(wide[0x98 - 1], L'\x98');
    char back[256];
    ASSERT_TRUE(Cp1251From(wide, back, 256));
    EXPECT_EQ(std::string(back), bytes);
}

TEST(Windows1251Boundary, CharactersWithoutACodeAreNotGivenALookAlike) {
    for (const wchar_t* text : {L"Ça", L"\x0101", L"\x20AC\x00E9", L"\xD83D\xDE00"}) {
        char bytes[16];
        EXPECT_FALSE(Cp1251From(text, bytes, 16)) << Encode(CP_UTF8, text);
    }
}

// Every byte 0x80..0xFF as a quoted-printable escape.
std::string EscapeHighBits(const std::string& bytes) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            escaped.push_back(c);
        } else {
            escaped.push_back('=');
            escaped.push_back(HEX[byte >> 4]);
            escaped.push_back(HEX[byte & 15]);
        }
    }
    return escaped;
}

// A text whose characters are all in Windows-1251 is decoded on its bytes, as
// the Decode command always did: where that gave the letter, the program now
// gives the same text, byte for byte.
TEST_F(DisplayLanguage, Windows1251TextsDecodeAsTheDecodeCommandAlwaysDid) {
    const struct {
        UINT codePage;
        const char* name;
    } codePages[] = {{20866, "KOI8-R"}, {866, "CP866"}, {28595, "ISO-8859-5"}, {10007, "MacCyrillic"}, {1251, "Windows-1251"}};
    for (const std::wstring& letter : {LETTER, SAMPLE_SENTENCE}) {
        for (const auto& codePage : codePages) {
            const std::string bytes = Encode(codePage.codePage, letter);
            for (const std::string& input : {bytes, EscapeHighBits(bytes)}) {
                SCOPED_TRACE(std::string(codePage.name) + (input == bytes ? "" : ", escaped"));
                std::string decoded = input;
                ASSERT_EQ(cyr::DecodeInPlace(decoded.data()).refusal, cyr::Refusal::None);
                decoded.resize(std::strlen(decoded.c_str()));
                ASSERT_EQ(Decode(1251, decoded), letter);
                SetWindowTextW(edit, Decode(1251, input).c_str());
                modal_boxes::Catcher boxes;
                Command(IDC_DECODE);
                // Right Windows-1251 text needs nothing, and the user is told so.
                const bool right = codePage.codePage == 1251 && input == bytes;
                ASSERT_EQ(boxes.Boxes().size(), right ? 1u : 0u);
                if (right) {
                    EXPECT_EQ(boxes.Boxes()[0].wideCaption, L"Расшифровка не нужна");
                }
                EXPECT_EQ(Encode(1251, Edit()), decoded);
            }
        }
    }
}

TEST_F(DisplayLanguage, Utf8LetterShownAsWindows1252ComesBackRussian) {
    const std::wstring shown = Decode(1252, Encode(CP_UTF8, LETTER));
    ASSERT_EQ(shown.substr(0, 3), L"Ð—Ð");
    ASSERT_TRUE(clipboard::PutUnicode(shown));
    Command(IDC_PASTE);
    EXPECT_EQ(Edit(), shown);
    modal_boxes::Catcher boxes;
    Command(IDC_DECODE);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Edit(), LETTER);
}

// A reply that reads right above the letter it quotes, which came in KOI8-R:
// each part is repaired by its own reading, the reply left as it is.
TEST_F(DisplayLanguage, AReplyAboveAGarbledQuoteComesBackPartByPart) {
    const std::wstring reply = L"Добрый день, Иван Петрович! Спасибо за подробный отчёт, мы согласны с вашими "
                               L"предложениями.\r\n\r\nИван пишет:\r\n";
    const std::wstring shown = reply + L"> " + KOI8R_SHOWN_AS_1251 + L"\r\n> " + KOI8R_SHOWN_AS_1251;
    ASSERT_TRUE(clipboard::PutUnicode(shown));
    Command(IDC_PASTE);
    modal_boxes::Catcher boxes;
    Command(IDC_DECODE);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Edit(), reply + L"> " + LETTER + L"\r\n> " + LETTER);
}

// A letter that Windows-1251 cannot hold whole keeps the characters it has.
TEST_F(DisplayLanguage, TextBeyondWindows1251IsKeptWhole) {
    const std::wstring text = L"Grüße, € 5 — 日本 " + Decode(1252, Encode(1251, LETTER));
    ASSERT_TRUE(clipboard::PutUnicode(text));
    Command(IDC_PASTE);
    EXPECT_EQ(Edit(), text);
}

TEST_F(DisplayLanguage, HelpWindowIsRussianAndItsSampleDecodes) {
    Command(IDM_HOWTO);
    const HWND help = HelpWindow;
    ASSERT_TRUE(IsWindow(help));
    EXPECT_EQ(WideText(help), L"Как пользоваться программой");
    const HWND helpEdit = GetDlgItem(help, IDC_HELP_TEXT);
    const std::wstring text = WideText(helpEdit);
    EXPECT_EQ(text, Decode(1251, cyr::HelpText));
    EXPECT_EQ(text.substr(0, 30), L"Сначала необходимо скопировать");
    EXPECT_EQ(text.find(L'?'), std::wstring::npos);
    EXPECT_TRUE(DrawsEveryCharacter(FontOf(helpEdit), text.substr(0, text.find(L"\r\n"))));

    // The sample paragraph is the sentence in CP866 as Windows-1251 shows it.
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) start = text.find(L"\r\n\r\n", start) + 4;
    const std::size_t end = text.find(L"\r\n\r\n", start);
    EXPECT_EQ(text.substr(start, end - start), Decode(1251, Encode(866, SAMPLE_SENTENCE)));

    SendMessageW(helpEdit, EM_SETSEL, start, end);
    SendMessageW(helpEdit, WM_COPY, 0, 0);
    Command(IDC_PASTE);
    Command(IDC_DECODE);
    EXPECT_EQ(Edit(), SAMPLE_SENTENCE);
}

}  // namespace
