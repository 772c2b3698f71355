// The real program under any display language, worked from outside as a user
// would: with the keyboard (Ctrl+V, typed Russian letters) and the clipboard,
// and read back with the Unicode calls. Runs under every locale of the test
// sessions.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "instance_marker.h"
#include "program_process.h"
#include "resource_ids.h"

namespace {

using program_process::Program;

const std::wstring MAIN_CAPTION = L"Декодер почты в неверной кодировке";
const std::wstring HELP_CAPTION = L"Как пользоваться программой";
const std::wstring LETTER =
    L"Здравствуйте, Иван! Спасибо за ваше письмо. Пожалуйста, пришлите мне новый адрес сервера.";
const std::wstring KOI8R_SHOWN_AS_1251 =
    L"ъДТБЧУФЧХКФЕ, йЧБО! уРБУЙВП ЪБ ЧБЫЕ РЙУШНП. рПЦБМХКУФБ, РТЙЫМЙФЕ НОЕ ОПЧЩК БДТЕУ УЕТЧЕТБ.";
const std::wstring SAMPLE_SENTENCE = L"Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.";

// Long enough for a slow start of Wine; the tests never measure speed.
template <class Condition>
bool WaitUntil(Condition condition) {
    for (int waited = 0; waited < 20000; waited += 20) {
        if (condition()) return true;
        Sleep(20);
    }
    return condition();
}

std::wstring TextOf(HWND window) {
    static wchar_t buffer[0x8000];
    DWORD_PTR length = 0;
    buffer[0] = L'\0';
    SendMessageTimeoutW(window, WM_GETTEXT, sizeof buffer / sizeof *buffer, reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 5000, &length);
    return std::wstring(buffer, length);
}

struct Search {
    DWORD process;
    const std::wstring* caption;  // null: the window with the instance marker
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<Search*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != s.process || !IsWindowVisible(window)) return TRUE;
    const bool matches = s.caption ? TextOf(window) == *s.caption
                                   : GetWindowLongPtrW(window, GWLP_USERDATA) == static_cast<LONG_PTR>(INSTANCE_MARKER);
    if (!matches) return TRUE;
    s.found = window;
    return FALSE;
}

HWND AwaitWindow(DWORD process, const std::wstring* caption) {
    Search search{process, caption, nullptr};
    WaitUntil([&] { return EnumWindows(Match, reinterpret_cast<LPARAM>(&search)), search.found != nullptr; });
    return search.found;
}

bool PutUnicode(const std::wstring& text, LCID locale) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    const HGLOBAL id = GlobalAlloc(GMEM_MOVEABLE, sizeof locale);
    std::memcpy(GlobalLock(id), &locale, sizeof locale);
    GlobalUnlock(id);
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) && SetClipboardData(CF_LOCALE, id);
    CloseClipboard();
    return put;
}

INPUT Key(WORD virtualKey, WORD unit, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = unit;
    input.ki.dwFlags = flags;
    return input;
}

void PressCtrlV() {
    INPUT keys[] = {Key(VK_CONTROL, 0, 0), Key('V', 0, 0), Key('V', 0, KEYEVENTF_KEYUP),
                    Key(VK_CONTROL, 0, KEYEVENTF_KEYUP)};
    SendInput(4, keys, sizeof(INPUT));
}

// Each character as the keyboard of any layout delivers it.
void Type(const std::wstring& text) {
    for (const wchar_t unit : text) {
        INPUT keys[] = {Key(0, unit, KEYEVENTF_UNICODE), Key(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
        SendInput(2, keys, sizeof(INPUT));
    }
}

void Command(HWND window, WORD id) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

class ProgramUnderAnyLanguage : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.Started()) << program_process::ProgramPath();
        window = AwaitWindow(program.Id(), nullptr);
        ASSERT_TRUE(window);
        edit = GetDlgItem(window, IDC_TEXT);
        SetForegroundWindow(window);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }));
    }
    void TearDown() override {
        if (!window) return;
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.AwaitExit(), 0);
    }
    Program program;
    HWND window = nullptr;
    HWND edit = nullptr;
};

TEST_F(ProgramUnderAnyLanguage, ShowsItsCaptionInRussian) { EXPECT_EQ(TextOf(window), MAIN_CAPTION); }

// Copied while an English keyboard layout was active, pasted with Ctrl+V.
TEST_F(ProgramUnderAnyLanguage, Koi8rLetterPastedWithCtrlVComesBackRussian) {
    ASSERT_TRUE(PutUnicode(KOI8R_SHOWN_AS_1251, 0x0409));
    PressCtrlV();
    EXPECT_TRUE(WaitUntil([&] { return TextOf(edit) == KOI8R_SHOWN_AS_1251; })) << "edit box: " << TextOf(edit).size();
    Command(window, IDC_DECODE);
    EXPECT_EQ(TextOf(edit), LETTER);
}

TEST_F(ProgramUnderAnyLanguage, TypedRussianLettersReachTheEditBox) {
    const std::wstring typed = L"Привет, мир!";
    Type(typed);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(edit) == typed; }));
    EXPECT_EQ(TextOf(edit), typed);
}

TEST_F(ProgramUnderAnyLanguage, HelpSampleDecodes) {
    Command(window, IDM_HOWTO);
    const HWND help = AwaitWindow(program.Id(), &HELP_CAPTION);
    ASSERT_TRUE(help);
    // Select the fifth paragraph, the practice sample, and copy it.
    const HWND helpEdit = GetDlgItem(help, IDC_HELP_TEXT);
    const std::wstring text = TextOf(helpEdit);
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) start = text.find(L"\r\n\r\n", start) + 4;
    const std::size_t end = text.find(L"\r\n\r\n", start);
    // Posted, so that they come after the selection the window posts to itself
    // while it opens.
    const DWORD copies = GetClipboardSequenceNumber();
    PostMessageW(helpEdit, EM_SETSEL, start, end);
    PostMessageW(helpEdit, WM_COPY, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != copies; }));
    Command(window, IDC_PASTE);
    EXPECT_EQ(TextOf(edit), text.substr(start, end - start));
    Command(window, IDC_DECODE);
    EXPECT_EQ(TextOf(edit), SAMPLE_SENTENCE);
}

}  // namespace
