// The help window of the running program, worked from another process.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "codepage.h"
#include "program_process.h"
#include "resource_ids.h"
#include "settings_registry.h"

namespace {

using program_process::Program;

constexpr auto MAIN_CAPTION = cyr::Cp1251("Декодер почты в неверной кодировке");
constexpr auto HELP_CAPTION = cyr::Cp1251("Как пользоваться программой");
constexpr auto SAMPLE_SENTENCE =
    cyr::Cp1251("Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.");

// CountHelpWindows receives this through the LPARAM of EnumWindows; processId is the filter and
// count the running result.
struct CaptionCount {
    DWORD processId;
    int count;
};

// Hidden windows count too, unlike in AwaitWindow, and returning TRUE keeps the enumeration going
// so that a duplicate is not missed.
BOOL CALLBACK CountHelpWindows(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<CaptionCount*>(search);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == s.processId && program_process::ControlText(window) == HELP_CAPTION.c_str()) ++s.count;
    return TRUE;
}

int HelpWindowsOf(const Program& program) {
    CaptionCount search{program.Id(), 0};
    EnumWindows(CountHelpWindows, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

TEST(HelpWindowProcess, OneWindowItsSampleDecodesAndItClosesWithTheProgram) {
    // Deleted before the start and again at the end, so that the run neither begins with settings
    // stored earlier nor leaves its own behind.
    settings_registry::DeleteKey();
    Program program;
    ASSERT_TRUE(program.Started()) << program_process::ProgramPath();
    const HWND mainWindow = program_process::AwaitWindow(program.Id(), MAIN_CAPTION.c_str());
    ASSERT_TRUE(mainWindow);

    program_process::Command(mainWindow, IDM_HOWTO);
    const HWND help = program_process::AwaitWindow(program.Id(), HELP_CAPTION.c_str());
    ASSERT_TRUE(help);
    // The command is sent, not posted, so a second help window would already exist when the
    // windows are counted.
    program_process::Command(mainWindow, IDM_HOWTO);
    EXPECT_EQ(HelpWindowsOf(program), 1);

    // The sample paragraph, copied out as a user would select and copy it.
    program_process::CopyHelpSample(help);
    // CopyHelpSample has waited for the clipboard to change, so the paste must come after it. Both
    // commands are sent, so the decoded text is in the box when it is read.
    program_process::Command(mainWindow, IDC_PASTE);
    program_process::Command(mainWindow, IDC_DECODE);
    EXPECT_EQ(program_process::ControlText(GetDlgItem(mainWindow, IDC_TEXT)), SAMPLE_SENTENCE.c_str());

    // Closing is only posted; the help window is checked after AwaitExit, as it may exist until
    // then.
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.AwaitExit(), 0);
    EXPECT_FALSE(IsWindow(help));
    settings_registry::DeleteKey();
}

}  // namespace
