// The real CyrDecoder.exe started as a process of its own and worked from
// outside, as a user's desktop would.
#pragma once

#include <windows.h>

#include <string>

#include "help_text.h"
#include "resource_ids.h"

namespace program_process {

// The driver is built into the program's folder.
inline std::string ProgramPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program(path, length);
    program.resize(program.find_last_of("\\/") + 1);
    program.append("CyrDecoder.exe");
    return program;
}

// A window's text, asked with SendMessageTimeout: GetWindowText would not ask
// another process's window.
inline void AskText(HWND window, char* text, std::size_t room, DWORD_PTR* length) {
    SendMessageTimeoutA(window, WM_GETTEXT, room, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, length);
}
inline void AskText(HWND window, wchar_t* text, std::size_t room, DWORD_PTR* length) {
    SendMessageTimeoutW(window, WM_GETTEXT, room, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, length);
}

template <class Char>
struct WindowSearch {
    DWORD processId;
    std::basic_string<Char> caption;
    HWND found;
};

template <class Char>
BOOL CALLBACK MatchWindow(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<WindowSearch<Char>*>(search);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != s.processId || !IsWindowVisible(window)) return TRUE;
    Char caption[256] = {};
    DWORD_PTR length = 0;
    AskText(window, caption, sizeof caption / sizeof *caption, &length);
    if (s.caption != caption) return TRUE;
    s.found = window;
    return FALSE;
}

// The process's visible top-level window with this caption, null if none;
// waiting for it to come up, null if it has not after 20 seconds. The caption
// is read in the ANSI code page (a std::string) or in UTF-16 (a std::wstring).
template <class Char>
HWND AwaitWindowWithCaption(DWORD processId, const std::basic_string<Char>& caption) {
    for (int i = 0; i < 1000; ++i) {
        WindowSearch<Char> search{processId, caption, nullptr};
        EnumWindows(MatchWindow<Char>, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(20);
    }
    return nullptr;
}

inline HWND AwaitWindow(DWORD processId, const std::string& caption) { return AwaitWindowWithCaption(processId, caption); }
inline HWND AwaitWindow(DWORD processId, const std::wstring& caption) { return AwaitWindowWithCaption(processId, caption); }

// Starts CyrDecoder.exe without arguments (suspended, with CREATE_SUSPENDED);
// false if it could not be started.
inline bool Launch(PROCESS_INFORMATION& process, DWORD creation = 0) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = ProgramPath();
    commandLine.insert(commandLine.begin(), '"');
    commandLine.push_back('"');
    return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, creation, nullptr, nullptr, &startup,
                          &process) != 0;
}

class Program {
public:
    Program() {
        started_ = Launch(process_);
        if (started_) WaitForInputIdle(process_.hProcess, 20000);
    }
    ~Program() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return started_; }
    DWORD Id() const { return process_.dwProcessId; }
    HANDLE Handle() const { return process_.hProcess; }

    // The exit code once the process has ended, or -1 if it is still running
    // after 20 seconds.
    long AwaitExit() const {
        if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// Sent, so that the command has run when the call returns.
inline void Command(HWND window, WORD id) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

// Selects the practice sample (the fifth paragraph) in another process's help
// window and copies it to the clipboard, as a user would.
inline void CopyHelpSample(HWND help) {
    const std::string text = cyr::HelpText;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) start = text.find("\r\n\r\n", start) + 4;
    const std::size_t end = text.find("\r\n\r\n", start);
    const HWND helpEdit = GetDlgItem(help, IDC_HELP_TEXT);
    // Posted, so that they come after the empty selection that a window just
    // opened posts to itself; then the copy is awaited.
    const DWORD copies = GetClipboardSequenceNumber();
    PostMessageA(helpEdit, EM_SETSEL, start, end);
    PostMessageA(helpEdit, WM_COPY, 0, 0);
    for (int i = 0; i < 1000 && GetClipboardSequenceNumber() == copies; ++i) Sleep(20);
}

// What another process's control holds.
inline std::string ControlText(HWND control) {
    static char buffer[0x8000];
    DWORD_PTR length = 0;
    buffer[0] = '\0';
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return std::string(buffer, length);
}

}  // namespace program_process
