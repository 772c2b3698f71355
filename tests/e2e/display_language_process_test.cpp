// The real program under any display language, worked from outside as a user
// would: with the keyboard (Ctrl+V, typed Russian letters) and the clipboard,
// and read back with the Unicode calls. Runs under every locale of the test
// sessions.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "instance_marker.h"
#include "parity_cases.h"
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

// Presses the keys down in order and lets them go in reverse, as fingers do.
void Press(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys) inputs.push_back(Key(key, 0, 0));
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) inputs.push_back(Key(*key, 0, KEYEVENTF_KEYUP));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Each character as the keyboard of any layout delivers it.
void Type(const std::wstring& text) {
    for (const wchar_t unit : text) {
        INPUT keys[] = {Key(0, unit, KEYEVENTF_UNICODE), Key(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
        SendInput(2, keys, sizeof(INPUT));
    }
}

bool IsVisibleOf(HWND window, DWORD process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == process && IsWindowVisible(window);
}

struct BoxSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<BoxSearch*>(search);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (!IsVisibleOf(window, s.process) || std::wstring(className) != L"#32770" || !GetWindow(window, GW_OWNER))
        return TRUE;
    s.found = window;
    return FALSE;
}

// A message box or dialog of the process (owned, unlike the main window), null
// if none comes up.
HWND AwaitBox(DWORD process) {
    BoxSearch search{process, nullptr};
    WaitUntil([&] { return EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search)), search.found != nullptr; });
    return search.found;
}

BOOL CALLBACK NoteLongestText(HWND child, LPARAM longest) {
    const std::wstring text = TextOf(child);
    auto& kept = *reinterpret_cast<std::wstring*>(longest);
    if (text.size() > kept.size()) kept = text;
    return TRUE;
}

// What a message box says, and then it is dismissed.
std::wstring AnswerBox(HWND box) {
    std::wstring text;
    EnumChildWindows(box, NoteLongestText, reinterpret_cast<LPARAM>(&text));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(box); });
    return text;
}

void SetText(HWND control, const std::wstring& text) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &result);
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
    Press({VK_CONTROL, 'V'});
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

const std::wstring TOO_LONG = L"Текст в буфере обмена слишком длинный. Программа принимает не более 32767 символов.";

// Lines of text, which the edit box wraps quickly, of exactly `units` units.
std::wstring Lines(std::size_t units) {
    std::wstring text;
    while (text.size() < units) text += L"0123456789 абвгдеёжзийклмнопрстуфхцчшщъыьэюя\r\n";
    text.resize(units);
    return text;
}

// The edit box's own pastes by the keyboard refuse a text that would not fit
// whole, with the Paste command's message, and change nothing.
TEST_F(ProgramUnderAnyLanguage, KeyboardPastesOverTheLimitWarnAndChangeNothing) {
    const struct {
        const char* name;
        std::initializer_list<WORD> keys;
    } pastes[] = {{"Ctrl+V", {VK_CONTROL, 'V'}}, {"Shift+Insert", {VK_SHIFT, VK_INSERT}}};
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.name);
        for (const std::size_t length : {std::size_t{32768}, std::size_t{100000}}) {
            SetText(edit, L"kept");
            ASSERT_TRUE(PutUnicode(Lines(length), 0x0409));
            Press(paste.keys);
            const HWND box = AwaitBox(program.Id());
            ASSERT_TRUE(box) << length;
            EXPECT_EQ(AnswerBox(box), TOO_LONG);
            EXPECT_TRUE(TextOf(edit) == L"kept") << TextOf(edit).size();
        }
        // A text that fills the box exactly goes in whole.
        SetText(edit, L"");
        const std::wstring full = Lines(32767);
        ASSERT_TRUE(PutUnicode(full, 0x0409));
        Press(paste.keys);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(edit).size() == full.size(); })) << TextOf(edit).size();
        EXPECT_TRUE(TextOf(edit) == full);
    }
}

// Typed after a key, a character shows that the key has been dealt with.
void AwaitTyped(HWND edit, const std::wstring& expected) {
    Type(L"!");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(edit) == expected; })) << TextOf(edit).size();
}

TEST_F(ProgramUnderAnyLanguage, EscKeepsTheWindowAndItsText) {
    Type(L"unsaved");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(edit) == L"unsaved"; }));
    Press({VK_ESCAPE});
    AwaitTyped(edit, L"unsaved!");
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(WaitForSingleObject(program.Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(ProgramUnderAnyLanguage, AltF4StillCloses) {
    Press({VK_MENU, VK_F4});
    EXPECT_EQ(program.AwaitExit(), 0);
    EXPECT_FALSE(IsWindow(window));
    window = nullptr;
}

TEST_F(ProgramUnderAnyLanguage, CtrlEnterDecodes) {
    ASSERT_TRUE(PutUnicode(KOI8R_SHOWN_AS_1251, 0x0409));
    Press({VK_CONTROL, 'V'});
    ASSERT_TRUE(WaitUntil([&] { return TextOf(edit) == KOI8R_SHOWN_AS_1251; }));
    Press({VK_CONTROL, VK_RETURN});
    // No line break goes in: the letter comes back as it is, caret at the start.
    AwaitTyped(edit, L"!" + LETTER);
}

TEST_F(ProgramUnderAnyLanguage, CtrlASelectsAllOfTheEditBox) {
    Type(L"one two three");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(edit) == L"one two three"; }));
    Press({VK_CONTROL, 'A'});
    AwaitTyped(edit, L"!");
}

struct Marked {
    int count;
    HWND first;
};

BOOL CALLBACK NoteMarked(HWND window, LPARAM marked) {
    if (GetWindowLongPtrW(window, GWLP_USERDATA) != static_cast<LONG_PTR>(INSTANCE_MARKER)) return TRUE;
    auto& m = *reinterpret_cast<Marked*>(marked);
    if (!m.count++) m.first = window;
    return TRUE;
}

// The windows that carry the instance marker, of any process.
Marked MarkedWindows() {
    Marked marked{0, nullptr};
    EnumWindows(NoteMarked, reinterpret_cast<LPARAM>(&marked));
    return marked;
}

// Two starts at the same moment, twenty times: one window every time, and
// both processes end with exit code 0.
TEST(SingleInstanceUnderAnyLanguage, TwoStartsAtOnceGiveOneWindow) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(MarkedWindows().count, 0);
        PROCESS_INFORMATION copies[2] = {};
        for (PROCESS_INFORMATION& copy : copies) ASSERT_TRUE(program_process::Launch(copy, CREATE_SUSPENDED));
        for (PROCESS_INFORMATION& copy : copies) ResumeThread(copy.hThread);
        HWND window = nullptr;
        int ended = 0;
        EXPECT_TRUE(WaitUntil([&] {
            ended = 0;
            for (PROCESS_INFORMATION& copy : copies) ended += WaitForSingleObject(copy.hProcess, 0) == WAIT_OBJECT_0;
            window = MarkedWindows().first;
            return ended == 1 && window;
        }));
        EXPECT_EQ(MarkedWindows().count, 1);
        if (window) PostMessageW(window, WM_CLOSE, 0, 0);
        for (PROCESS_INFORMATION& copy : copies) {
            DWORD code = 99;
            if (WaitForSingleObject(copy.hProcess, 20000) == WAIT_OBJECT_0)
                GetExitCodeProcess(copy.hProcess, &code);
            else
                TerminateProcess(copy.hProcess, 99);
            EXPECT_EQ(code, 0u);
            CloseHandle(copy.hThread);
            CloseHandle(copy.hProcess);
        }
    }
}

std::wstring WideOfUtf8(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

// What the command line beside the program writes for a file of these bytes.
std::string CommandLineRepair(const std::string& bytes) {
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "cyr", 0, path);
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherited, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string program = program_process::ProgramPath();
    program.replace(program.find_last_of("\\/") + 1, std::string::npos, "..\\cli\\cyrdecode.exe");
    std::string command = "\"" + program + "\" \"" + path + "\"";
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                        &process) != 0;
    CloseHandle(writeEnd);
    std::string out;
    char chunk[4096];
    DWORD got = 0;
    while (started && ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) out.append(chunk, got);
    CloseHandle(readEnd);
    if (started) {
        WaitForSingleObject(process.hProcess, 20000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    DeleteFileA(path);
    return started ? out : "(cyrdecode.exe could not be started: " + command + ")";
}

// A pasted letter comes back from Decode as the command line repairs the same
// text: the two front ends share one plan of its parts.
TEST_F(ProgramUnderAnyLanguage, PastedTextsComeBackAsTheCommandLineRepairsThem) {
    for (const parity_cases::Pasted& c : parity_cases::PASTED) {
        SCOPED_TRACE(c.name);
        const std::wstring pasted = WideOfUtf8(c.text);
        const std::wstring expected = WideOfUtf8(CommandLineRepair(c.text));
        SetText(edit, L"");
        ASSERT_TRUE(PutUnicode(pasted, 0x0409));
        Command(window, IDC_PASTE);
        ASSERT_TRUE(TextOf(edit) == pasted);
        // A text that needs nothing, or a part that could not be read, is
        // said in a box; the command returns once it is answered.
        PostMessageW(window, WM_COMMAND, IDC_DECODE, 0);
        if (expected == pasted) {
            const HWND box = AwaitBox(program.Id());
            ASSERT_TRUE(box);
            AnswerBox(box);
        }
        EXPECT_TRUE(WaitUntil([&] { return TextOf(edit) == expected; })) << "edit box: " << TextOf(edit).size()
                                                                          << " units, command line: " << expected.size();
    }
}

// The program's manifest, read back from the executable: the system's current
// common controls, the Windows versions from 7 to 11, and awareness of each
// monitor's DPI.
TEST(ProgramResources, ManifestAsksForCommonControls6NamesWindows7To11AndIsAwareOfEachMonitorsDpi) {
    const HMODULE program = LoadLibraryExA(program_process::ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(program);
    const HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_TRUE(found);
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(program, found))),
                               SizeofResource(program, found));
    FreeLibrary(program);
    const char* const wanted[] = {
        R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
        R"(publicKeyToken="6595b64144ccf1df")",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
        R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>)",
        R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>)",
    };
    for (const char* part : wanted) EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

}  // namespace
