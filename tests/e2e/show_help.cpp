// Sets the program up for the picture of its help window: starts the
// CyrDecoder.exe beside this driver, opens the help window, copies the help's
// practice sample into the main window, decodes it there and moves the main
// window beside the help window, and prints the rectangle that holds both
// windows as WIDTHxHEIGHT+X+Y.
//   show_help
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "program_process.h"
#include "resource_ids.h"

namespace {

// Read in UTF-16, so that the windows are found under any display language.
const std::wstring MAIN_CAPTION = L"Декодер почты в неверной кодировке";
const std::wstring HELP_CAPTION = L"Как пользоваться программой";

}  // namespace

int main() {
    PROCESS_INFORMATION process{};
    if (!program_process::Launch(process)) return 1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const HWND mainWindow = program_process::AwaitWindow(process.dwProcessId, MAIN_CAPTION);
    if (!mainWindow) return 1;
    program_process::Command(mainWindow, IDM_HOWTO);
    const HWND help = program_process::AwaitWindow(process.dwProcessId, HELP_CAPTION);
    if (!help) return 1;

    program_process::CopyHelpSample(help);
    // No selection left in the picture.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetDlgItem(help, IDC_HELP_TEXT), EM_SETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    program_process::Command(mainWindow, IDC_PASTE);
    program_process::Command(mainWindow, IDC_DECODE);
    // Beside the help window rather than under it, as a user would put it.
    RECT helpRect;
    GetWindowRect(help, &helpRect);
    const int gap = 8;
    MoveWindow(mainWindow, gap, helpRect.top + 72, helpRect.left - 2 * gap, 480, TRUE);

    RECT a, b;
    GetWindowRect(mainWindow, &a);
    GetWindowRect(help, &b);
    const RECT both = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom)};
    std::printf("%ldx%ld+%ld+%ld\n", both.right - both.left, both.bottom - both.top, both.left, both.top);
    return 0;
}
