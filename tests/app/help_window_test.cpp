// The help window, opened from the real main window's Help menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "codepage.h"
#include "help_text.h"
#include "main_window.h"
#include "main_window_session.h"
#include "resource_ids.h"
#include "settings_registry.h"

namespace {

namespace session = main_window_session;

// Held as Windows-1251 bytes, because the tests here read window texts through the ANSI calls and
// compare bytes.
constexpr auto HELP_CAPTION = cyr::Cp1251("Как пользоваться программой");
constexpr auto SAMPLE_SENTENCE =
    cyr::Cp1251("Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.");

// Where the help window opens on the 1024 x 768 desktop of the test session.
constexpr RECT HELP_PLACE = {616, 24, 616 + 384, 24 + 672};

// Reads up to 32767 bytes and the terminating null. The buffer starts zeroed, so a window that
// gives no text yields an empty string.
std::string WindowText(HWND window) {
    char buffer[0x8000] = {};
    SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// Each edge is checked by itself, so a failure names all the edges that are off.
void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// Returns TRUE to go on to the next window, since the count must also reveal a second help window
// that the HelpWindow variable does not hold.
BOOL CALLBACK CountHelpWindows(HWND window, LPARAM count) {
    if (WindowText(window) == HELP_CAPTION.c_str()) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int HelpWindowsOfThisThread() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountHelpWindows, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Sum of the pixels down the caret's column in the edit box. Showing or hiding
// the caret inverts them, so the sum changes exactly when the caret's
// visibility does.
long CaretColumn(HWND edit) {
    POINT caret{};
    // The position is relative to the window that owns the caret, so the edit box must have the
    // focus when this is called.
    GetCaretPos(&caret);
    const HDC dc = GetDC(edit);
    long sum = 0;
    // The mask keeps the three colour bytes. Twelve rows add up to at most 12 * 16777215 =
    // 201326580, which fits a 32-bit long.
    for (int y = 0; y < 12; ++y) sum += static_cast<long>(GetPixel(dc, caret.x, caret.y + y) & 0xFFFFFF);
    ReleaseDC(edit, dc);
    return sum;
}

class HelpWindowTest : public ::testing::Test {
protected:
    // The settings are deleted before the window opens, so each test starts from the defaults.
    // HelpWindow outlives a single test, and the check makes sure the previous one left it null.
    void SetUp() override {
        settings_registry::DeleteKey();
        mainWindow = session::Open();
        ASSERT_TRUE(mainWindow);
        ASSERT_EQ(HelpWindow, nullptr);
    }
    void TearDown() override {
        // The main window may already have been closed by the test itself. The key is deleted
        // after the closing, so that settings stored on the way out go too.
        if (IsWindow(mainWindow)) session::Close(mainWindow);
        settings_registry::DeleteKey();
    }
    // Returns null if no window came up, so callers assert the result before using it.
    HWND OpenHelp() {
        session::Command(mainWindow, IDM_HOWTO);
        return HelpWindow;
    }
    HWND mainWindow = nullptr;
};

TEST_F(HelpWindowTest, OpensTopmostAtTheRightOfTheDesktopWithTheText) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    EXPECT_EQ(WindowText(help), HELP_CAPTION.c_str());
    ExpectRect(session::WindowRect(help), HELP_PLACE);
    EXPECT_TRUE(GetWindowLongA(help, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(SendMessageA(help, WM_GETICON, ICON_BIG, 0));
    // Having no owner, the window gets neither its place above the main window nor its end along
    // with it from the system; the first comes from the topmost style, the second has to be the
    // program's doing.
    EXPECT_EQ(GetWindow(help, GW_OWNER), nullptr);

    const HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    EXPECT_EQ(WindowText(edit), cyr::HelpText);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x4000);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)), GetStockObject(ANSI_VAR_FONT));
    // Starting from 1 shows that the zeros come from the edit box's answer and were not there
    // before.
    DWORD start = 1, end = 1;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
}

TEST_F(HelpWindowTest, StaysAboveTheMainWindowWhenThatIsActive) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    // This raises the main window among the ordinary windows, which all stay below the topmost
    // ones.
    BringWindowToTop(mainWindow);
    SetActiveWindow(mainWindow);
    session::Pump();
    ASSERT_EQ(GetActiveWindow(), mainWindow);
    bool above = false;
    // Walks upwards from the main window through the stacking order until it meets the help window
    // or runs out of windows.
    for (HWND w = GetWindow(mainWindow, GW_HWNDPREV); w && !above; w = GetWindow(w, GW_HWNDPREV)) above = w == help;
    EXPECT_TRUE(above);
}

TEST_F(HelpWindowTest, OpeningAgainShowsOrRestoresTheOneWindow) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    EXPECT_EQ(OpenHelp(), help);
    EXPECT_EQ(HelpWindowsOfThisThread(), 1);

    ShowWindow(help, SW_MINIMIZE);
    session::Pump();
    ASSERT_TRUE(IsIconic(help));
    EXPECT_EQ(OpenHelp(), help);
    EXPECT_FALSE(IsIconic(help));
    EXPECT_TRUE(IsWindowVisible(help));
    EXPECT_EQ(HelpWindowsOfThisThread(), 1);
}

TEST_F(HelpWindowTest, ClosedAndOpenedAgainIsPlacedAfresh) {
    const HWND first = OpenHelp();
    ASSERT_TRUE(first);
    // Differs from the opening place in position and size, so a remembered place could not pass
    // for a fresh one.
    MoveWindow(first, 10, 300, 500, 400, TRUE);
    SendMessageA(first, WM_CLOSE, 0, 0);
    session::Pump();
    EXPECT_FALSE(IsWindow(first));
    // The variable must be cleared on closing, or the next command would go to a window that no
    // longer exists.
    EXPECT_EQ(HelpWindow, nullptr);

    const HWND second = OpenHelp();
    ASSERT_TRUE(second);
    ExpectRect(session::WindowRect(second), HELP_PLACE);
    EXPECT_EQ(HelpWindowsOfThisThread(), 1);
}

TEST_F(HelpWindowTest, CannotBeMadeSmallerThanAnEighthByAQuarterOfTheDesktop) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    SetWindowPos(help, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    const RECT rect = session::WindowRect(help);
    // The 10 x 10 asked for becomes 128 x 192. The numbers hold for the 1024 x 768 desktop of the
    // test session.
    EXPECT_EQ(rect.right - rect.left, 1024 / 8);
    EXPECT_EQ(rect.bottom - rect.top, 768 / 4);
}

TEST_F(HelpWindowTest, NothingIsSelectedAfterASizeChange) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    const HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    // Gives the size change a selection to clear; without it the zeros below would prove nothing.
    SendMessageA(edit, EM_SETSEL, 5, 40);
    SetWindowPos(help, nullptr, 0, 0, 300, 500, SWP_NOMOVE | SWP_NOZORDER);
    session::Pump();
    DWORD start = 1, end = 1;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    RECT client{}, editRect{};
    GetClientRect(help, &client);
    GetWindowRect(edit, &editRect);
    // The client rectangle starts at 0, 0, so its right and bottom are its width and height. The
    // edit box is measured in screen coordinates, so sizes are compared, and it must fill the
    // window.
    EXPECT_EQ(editRect.right - editRect.left, client.right);
    EXPECT_EQ(editRect.bottom - editRect.top, client.bottom);
}

TEST_F(HelpWindowTest, CaretStaysHiddenAlsoWhenTheTextRegainsTheFocus) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    const HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    // The first round takes the focus as it is after opening. The second moves it to the main
    // window's edit box and back, which destroys the caret and creates a new one that must be
    // hidden again.
    for (const HWND elsewhere : {static_cast<HWND>(nullptr), mainWindow}) {
        if (elsewhere) {
            SetFocus(GetDlgItem(elsewhere, IDC_TEXT));
            session::Pump();
        }
        SetFocus(edit);
        session::Pump();
        ASSERT_EQ(GetFocus(), edit);
        // Any pending painting is done now, so that between the readings the caret alone can
        // change the pixels.
        UpdateWindow(edit);
        const long hidden = CaretColumn(edit);
        // One ShowCaret undoes one HideCaret: the caret appears only if it was hidden.
        ShowCaret(edit);
        const long shown = CaretColumn(edit);
        // Evens out the ShowCaret above. The column must then add up to the first reading again,
        // and the next round starts from the same hide count.
        HideCaret(edit);
        EXPECT_NE(hidden, shown) << (elsewhere ? "after the focus came back" : "after opening");
        EXPECT_EQ(CaretColumn(edit), hidden);
    }
}

TEST_F(HelpWindowTest, TextCannotBeChanged) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    const HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    SetFocus(edit);
    // With ten characters selected, each of the messages below would change the text of a writable
    // edit box.
    SendMessageA(edit, EM_SETSEL, 0, 10);
    SendMessageA(edit, WM_CHAR, 'x', 0);
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    SendMessageA(edit, WM_CUT, 0, 0);
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(WindowText(edit), cyr::HelpText);
}

TEST_F(HelpWindowTest, SampleCopiedOutOfTheTextDecodesInTheMainWindow) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    const std::string text = cyr::HelpText;
    std::size_t start = 0;
    // Steps past four blank lines to the start of the fifth paragraph; the 4 added is the length
    // of the two line breaks.
    for (int i = 0; i < 4; ++i) start = text.find("\r\n\r\n", start) + 4;
    const std::size_t end = text.find("\r\n\r\n", start);
    // The sample has one byte for each character of the sentence it decodes to, hence 79. A change
    // to the help text's paragraphs shows up here first.
    ASSERT_EQ(end - start, 79u);

    const HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    // Offsets into the byte string serve as character positions in the edit box, since in
    // Windows-1251 each character is one byte.
    SendMessageA(edit, EM_SETSEL, start, end);
    SendMessageA(edit, WM_COPY, 0, 0);
    session::Command(mainWindow, IDC_PASTE);
    const HWND mainEdit = GetDlgItem(mainWindow, IDC_TEXT);
    // Checks the garbled sample before decoding, so that a fault in copying is told apart from one
    // in decoding.
    EXPECT_EQ(WindowText(mainEdit), text.substr(start, end - start));
    session::Command(mainWindow, IDC_DECODE);
    EXPECT_EQ(WindowText(mainEdit), SAMPLE_SENTENCE.c_str());
}

TEST_F(HelpWindowTest, TextStandsOnTheWindowColourWithTheSystemBrush) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    const HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    const HDC dc = GetDC(help);
    const auto windowBrush = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    // A read-only edit box asks for its colours with the static message, a writable one with the
    // edit message. The static message comes twice, to show that the answer stays the same when
    // asked again.
    for (const UINT message : {WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}) {
        // An unlikely colour, so that the check below passes if the window sets the background
        // itself, not if it was left from the round before.
        SetBkColor(dc, RGB(1, 2, 3));
        EXPECT_EQ(SendMessageA(help, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)), windowBrush);
        EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    }
    // Any other control keeps the dialog's own colours.
    ASSERT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_3DFACE));
    const HWND anchor = GetDlgItem(help, IDC_HELP_ANCHOR);
    EXPECT_NE(SendMessageA(help, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(anchor)),
              windowBrush);
    // The loop left the window colour in the device context, so this holds only if the dialog sets
    // its own colour for the other control. The two colours were checked to differ, or the
    // comparison would say nothing.
    EXPECT_NE(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    ReleaseDC(help, dc);
}

TEST_F(HelpWindowTest, ClosingTheMainWindowClosesTheHelpWindow) {
    const HWND help = OpenHelp();
    ASSERT_TRUE(help);
    session::Close(mainWindow);
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_FALSE(IsWindow(help));
    // The variable is cleared on this way of closing too, which the next test's setup relies on.
    EXPECT_EQ(HelpWindow, nullptr);
}

}  // namespace
