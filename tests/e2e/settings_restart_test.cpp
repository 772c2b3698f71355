// The settings record across real restarts of the program: a font chosen in
// the font dialog is the edit box font when the program starts again.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codepage.h"
#include "program_process.h"
#include "resource_ids.h"
#include "settings_record.h"
#include "settings_registry.h"

namespace {

using program_process::Program;

constexpr auto MAIN_CAPTION = cyr::Cp1251("Декодер почты в неверной кодировке");
constexpr int FONT_SIZE_BOX = 0x472;  // the font dialog's point size combo box

// The distance between the first two lines of the edit box, which the font decides.
int LineHeight(HWND edit) {
    // Replaces whatever the box holds. The system carries the string of WM_SETTEXT over to the
    // other process, so a pointer into this one will do.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("A\r\nA"), SMTO_ABORTIFHUNG, 5000, &result);
    // In "A\r\nA" the characters are A at 0, the line break at 1 and 2, and the second A at 3. The
    // reply holds y in its high word; with y at 17 and 1, the line height would be 16, whatever
    // the top margin.
    SendMessageTimeoutA(edit, EM_POSFROMCHAR, 3, 0, SMTO_ABORTIFHUNG, 5000, &result);
    const int second = HIWORD(result);
    SendMessageTimeoutA(edit, EM_POSFROMCHAR, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    return second - static_cast<int>(HIWORD(result));
}

struct OwnedSearch {
    HWND owner;
    HWND found;
};

// A dialog is a top-level window tied to its owner, not a child, so it is found among the
// top-level windows by owner and by #32770, the system's dialog class.
BOOL CALLBACK MatchOwned(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<OwnedSearch*>(search);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (GetWindow(window, GW_OWNER) != s.owner || std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    s.found = window;
    return FALSE;
}

// Tries for about 20 seconds (1000 rounds of 20 ms), then gives null.
HWND AwaitOwnedDialog(HWND owner) {
    for (int i = 0; i < 1000; ++i) {
        OwnedSearch search{owner, nullptr};
        EnumWindows(MatchOwned, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(20);
    }
    return nullptr;
}

bool AwaitGone(HWND window) {
    for (int i = 0; i < 1000 && IsWindow(window); ++i) Sleep(20);
    return !IsWindow(window);
}

// Chooses `points` in the running program's font dialog and confirms it.
void ChooseFontSize(HWND mainWindow, int points) {
    // Posted, because a modal dialog runs inside the command's handler: a sent message would not
    // return until the dialog closed.
    PostMessageA(mainWindow, WM_COMMAND, IDM_FONT, 0);
    const HWND dialog = AwaitOwnedDialog(mainWindow);
    // A failed ASSERT leaves only this function; the calling test goes on and its height
    // comparison then fails too.
    ASSERT_TRUE(dialog) << "no font dialog";
    // Picked from the list, as a click would, so the dialog takes it up.
    const std::string size = std::to_string(points);
    const HWND sizeBox = GetDlgItem(dialog, FONT_SIZE_BOX);
    DWORD_PTR result = 0;
    // The -1 starts the search at the top of the list. The match is by prefix, so "24" takes the
    // first entry that begins with 24.
    SendMessageTimeoutA(sizeBox, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(size.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &result);
    ASSERT_NE(static_cast<LRESULT>(result), CB_ERR) << "no size " << points << " in the list";
    // A selection made by message raises no CBN_SELCHANGE, so the notification is sent by hand to
    // make the dialog read the new size.
    SendMessageTimeoutA(dialog, WM_COMMAND, MAKEWPARAM(FONT_SIZE_BOX, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizeBox),
                        SMTO_ABORTIFHUNG, 5000, &result);
    PostMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    ASSERT_TRUE(AwaitGone(dialog)) << "the font dialog stayed open";
}

TEST(SettingsAcrossRestarts, ChosenFontIsTheEditBoxFontAfterARestart) {
    settings_registry::DeleteKey();
    // Declared outside the blocks so that the second run can be compared with the first. The first
    // block's end destroys its Program before the next one starts.
    int defaultHeight = 0, chosenHeight = 0;
    {
        Program program;
        ASSERT_TRUE(program.Started()) << program_process::ProgramPath();
        const HWND mainWindow = program_process::AwaitWindow(program.Id(), MAIN_CAPTION.c_str());
        ASSERT_TRUE(mainWindow);
        const HWND edit = GetDlgItem(mainWindow, IDC_TEXT);
        defaultHeight = LineHeight(edit);
        ChooseFontSize(mainWindow, 24);
        chosenHeight = LineHeight(edit);
        EXPECT_GT(chosenHeight, defaultHeight + 8) << "the font dialog's choice did not reach the edit box";
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.AwaitExit(), 0);
    }
    // Read only after the exit, so that whatever the program stores while closing is included.
    const settings_registry::StoredValue stored = settings_registry::Read();
    // Must hold before the memcpy below, which copies a fixed number of bytes whatever was stored.
    ASSERT_EQ(stored.bytes.size(), cyr::SETTINGS_RECORD_SIZE);
    cyr::SettingsBytes bytes;
    std::memcpy(bytes, stored.bytes.data(), sizeof bytes);
    // 24 points are 24 * 96 / 72 = 32 pixels; the minus sign marks a character height rather than
    // a cell height.
    EXPECT_EQ(cyr::UnpackSettingsRecord(bytes).editFont.height, -32) << "24 points at 96 dots per inch";
    {
        Program program;
        const HWND mainWindow = program_process::AwaitWindow(program.Id(), MAIN_CAPTION.c_str());
        ASSERT_TRUE(mainWindow);
        // LineHeight puts in the same text as before, so equal heights mean that the font came
        // back.
        EXPECT_EQ(LineHeight(GetDlgItem(mainWindow, IDC_TEXT)), chosenHeight);
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.AwaitExit(), 0);
    }
    settings_registry::DeleteKey();
}

}  // namespace
