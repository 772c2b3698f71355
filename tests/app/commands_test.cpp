/*
 * Drives the main window through its commands and checks what the user would see: the edit box's
 * text and selection, the boxes shown and the windows left open. A typical test sets up the edit
 * box and clipboard, creates a modal_boxes::Catcher, sends the command and compares; the catcher
 * has to exist first, as the boxes come up while the command runs. Several tests set a selection
 * beforehand, so that a moved caret can be told from an untouched one. Paste and Decode run their
 * shared tests once with a button's id and once with a menu's.
 */
#include <windows.h>

#include <string>

#include "clipboard.h"
#include "decode.h"
#include "main_window_fixture.h"
#include "modal_boxes.h"
#include "scrambled_text.h"
#include "ui_text.h"

namespace {

// Written out again rather than taken from ui_text.h, so a change to a message there fails these
// tests until both agree.
const std::string CANNOT = AsString(cyr::Cp1251("Не удается выполнить операцию"));
const std::string NO_TEXT = AsString(cyr::Cp1251(
    "Буфер обмена (клипборд) пуст. Необходимо сначала скопировать туда текст из другого приложения."));
const std::string TOO_LONG =
    AsString(cyr::Cp1251("Текст в буфере обмена слишком длинный. Программа принимает не более 32767 символов."));

// A letter in KOI8-R, shown as Windows-1251 (made with iconv -t KOI8-R), and the letter itself.
const std::string KOI8R_LETTER =
    "\xFA\xC4\xD2\xC1\xD7\xD3\xD4\xD7\xD5\xCA\xD4\xC5! \xF3\xD0\xC1\xD3\xC9\xC2\xCF \xDA\xC1 \xD7\xC1\xDB\xC5 "
    "\xD0\xC9\xD3\xD8\xCD\xCF, \xD7\xD3\xD4\xD2\xC5\xD4\xC9\xCD\xD3\xD1 \xDA\xC1\xD7\xD4\xD2\xC1 \xD5\xD4\xD2\xCF\xCD "
    "\xD5 \xD7\xC8\xCF\xC4\xC1 \xD7 \xC2\xC9\xC2\xCC\xC9\xCF\xD4\xC5\xCB\xD5.";
const std::string LETTER = AsString(cyr::Cp1251(
    "Здравствуйте! Спасибо за ваше письмо, встретимся завтра утром у входа в библиотеку."));

// LoadIconA with no module gives a shared handle for a system icon, the same on each call, so
// comparing handles is enough.
bool IsWarning(const modal_boxes::Box& box) { return box.icon == LoadIconA(nullptr, IDI_EXCLAMATION); }

using Range = std::pair<DWORD, DWORD>;

class PasteTest : public MainWindowTest, public testing::WithParamInterface<WORD> {};

// With 4 to 8 selected, a paste that merely replaced the selection would leave parts of the old
// text around the letter. The letter must also arrive still garbled: repairing it is left to
// Decode.
TEST_P(PasteTest, ReplacesTheWholeTextAndPutsTheCaretAtTheEnd) {
    SetEditText("old text that is partly selected");
    SendMessageA(edit, EM_SETSEL, 4, 8);
    ASSERT_TRUE(clipboard::PutText(KOI8R_LETTER));
    modal_boxes::Catcher boxes;
    Command(GetParam());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(EditText(), KOI8R_LETTER);
    const DWORD end = static_cast<DWORD>(KOI8R_LETTER.size());
    EXPECT_EQ(Selection(), Range(end, end));
}

TEST_P(PasteTest, PictureOnlyIsRefusedWithAWarning) {
    SetEditText("kept");
    ASSERT_TRUE(clipboard::PutPicture());
    modal_boxes::Catcher boxes;
    Command(GetParam());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, CANNOT);
    EXPECT_EQ(boxes.Boxes()[0].text, NO_TEXT);
    EXPECT_TRUE(IsWarning(boxes.Boxes()[0]));
    EXPECT_EQ(EditText(), "kept");
}

INSTANTIATE_TEST_SUITE_P(ButtonAndMenu, PasteTest, testing::Values(WORD{111}, WORD{211}));

TEST_F(MainWindowTest, PasteOfAnEmptyClipboardWarns) {
    SetEditText("kept");
    ASSERT_TRUE(clipboard::PutNothing());
    modal_boxes::Catcher boxes;
    Command(IDC_PASTE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, NO_TEXT);
    EXPECT_EQ(EditText(), "kept");
}

// Unlike PutNothing, this leaves CF_TEXT on the clipboard, holding a single zero byte. Paste must
// therefore look at the text itself and not just at whether the format is there.
TEST_F(MainWindowTest, PasteOfAnEmptyTextWarnsAsAnEmptyClipboard) {
    SetEditText("kept");
    SendMessageA(edit, EM_SETSEL, 1, 2);
    ASSERT_TRUE(clipboard::PutText(""));
    modal_boxes::Catcher boxes;
    Command(IDC_PASTE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, CANNOT);
    EXPECT_EQ(boxes.Boxes()[0].text, NO_TEXT);
    EXPECT_TRUE(IsWarning(boxes.Boxes()[0]));
    EXPECT_EQ(EditText(), "kept");
    EXPECT_EQ(Selection(), Range(1, 2));
}

TEST_F(MainWindowTest, PasteTakesTextsUpToTheBufferCapacity) {
    for (std::size_t length : {std::size_t{32766}, std::size_t{32767}}) {
        SCOPED_TRACE(length);
        // Short lines: the edit box wraps one long word very slowly.
        std::string text;
        while (text.size() < length) text += "0123456789 abcdefghijklmnopqrstuvwxyz\r\n";
        // A line is 39 bytes, so 840 of them make 32760 and both cuts fall inside the digits, not
        // between CR and LF: 32766 ends in "012345".
        text.resize(length);
        ASSERT_TRUE(clipboard::PutText(text));
        modal_boxes::Catcher boxes;
        Command(IDC_PASTE);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(GetWindowTextLengthA(edit), static_cast<int>(length));
        EXPECT_EQ(EditText(), text);
    }
}

TEST_F(MainWindowTest, PasteRefusesALongerTextWithoutCuttingIt) {
    // 32768 is the first length over the limit and would turn negative in a signed 16-bit count;
    // 100000 does not fit 16 bits at all.
    for (std::size_t length : {std::size_t{32768}, std::size_t{100000}}) {
        SCOPED_TRACE(length);
        SetEditText("kept");
        ASSERT_TRUE(clipboard::PutText(std::string(length, 'b')));
        modal_boxes::Catcher boxes;
        Command(IDC_PASTE);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, CANNOT);
        EXPECT_EQ(boxes.Boxes()[0].text, TOO_LONG);
        EXPECT_TRUE(IsWarning(boxes.Boxes()[0]));
        EXPECT_EQ(EditText(), "kept");
    }
}

// Another program holds the clipboard open while Paste runs.
DWORD WINAPI HoldClipboard(void* events) {
    // pair[0] tells the test that the clipboard is open, pair[1] tells this thread to let go.
    // Opening and closing stay on one thread, since the clipboard is held by the thread that
    // opened it.
    const HANDLE* pair = static_cast<HANDLE*>(events);
    OpenClipboard(nullptr);
    SetEvent(pair[0]);
    WaitForSingleObject(pair[1], INFINITE);
    CloseClipboard();
    return 0;
}

TEST_F(MainWindowTest, PasteDoesNothingWhileTheClipboardIsHeld) {
    SetEditText("kept");
    ASSERT_TRUE(clipboard::PutText("new"));
    HANDLE events[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    const HANDLE holder = CreateThread(nullptr, 0, HoldClipboard, events, 0, nullptr);
    // Without this wait Paste could get in before the thread and take "new".
    WaitForSingleObject(events[0], INFINITE);
    modal_boxes::Catcher boxes;
    Command(IDC_PASTE);
    // Released only after the command has run; the thread must then end before its event handles
    // are closed.
    SetEvent(events[1]);
    WaitForSingleObject(holder, INFINITE);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(EditText(), "kept");
    for (HANDLE handle : {holder, events[0], events[1]}) CloseHandle(handle);
}

class DecodeTest : public MainWindowTest, public testing::WithParamInterface<WORD> {};

TEST_P(DecodeTest, RepairsAKoi8rLetterAndPutsTheCaretAtTheStart) {
    SetEditText(KOI8R_LETTER);
    SendMessageA(edit, EM_SETSEL, 5, 5);
    modal_boxes::Catcher boxes;
    Command(GetParam());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(EditText(), LETTER);
    EXPECT_EQ(Selection(), Range(0, 0));
}

TEST_P(DecodeTest, RefusalIsShownAndLeavesTheTextAsItWas) {
    const struct {
        std::string text;
        cyr::Refusal refusal;
    } cases[] = {
        {"", cyr::Refusal::EmptyText},
        {"pRIWET, KAK DELA? wS# HORO[O.", cyr::Refusal::TooFewLetters},  // KOI8-R without its 8th bit
    };
    // The expected wording comes from MessageFor, so these cases check which refusal is picked and
    // that its message is shown, not how it is phrased.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetEditText(c.text);
        SendMessageA(edit, EM_SETSEL, 0, 1);
        modal_boxes::Catcher boxes;
        Command(GetParam());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const cyr::RefusalMessage message = cyr::MessageFor(c.refusal);
        EXPECT_EQ(boxes.Boxes()[0].caption, message.caption);
        EXPECT_EQ(boxes.Boxes()[0].text, message.text);
        EXPECT_TRUE(IsWarning(boxes.Boxes()[0]));
        EXPECT_EQ(EditText(), c.text);
        // An empty edit box has nothing to select, so the 0 to 1 asked for becomes 0 to 0.
        EXPECT_EQ(Selection(), Range(0, c.text.empty() ? 0 : 1));
    }
}

// The second text has bytes above 0x7F, the curly quotes and dash of Windows-1251, which must not
// count as garbling by themselves. The box has the information icon, not the warning of a refusal.
TEST_P(DecodeTest, ATextThatNeedsNothingIsToldSoAndLeftAsItWas) {
    for (const std::string text : {"Plain English, nothing to repair.", "He said \x93hello\x94 \x97 and left."}) {
        SCOPED_TRACE(text);
        SetEditText(text);
        SendMessageA(edit, EM_SETSEL, 0, 1);
        modal_boxes::Catcher boxes;
        Command(GetParam());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, cyr::ui::NOTHING_TO_REPAIR_CAPTION.c_str());
        EXPECT_EQ(boxes.Boxes()[0].text, cyr::ui::NOTHING_TO_REPAIR.c_str());
        EXPECT_EQ(boxes.Boxes()[0].icon, LoadIconA(nullptr, IDI_INFORMATION));
        EXPECT_EQ(EditText(), text);
        EXPECT_EQ(Selection(), Range(0, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(ButtonAndMenu, DecodeTest, testing::Values(WORD{114}, WORD{212}));

TEST_F(MainWindowTest, ClearEmptiesTheEditBox) {
    SetEditText("some text");
    SendMessageA(edit, EM_SETSEL, 2, 4);
    Command(IDM_CLEAR);
    EXPECT_EQ(EditText(), "");
    EXPECT_STREQ(TextBuffer, "");
    EXPECT_EQ(Selection(), Range(0, 0));
}

std::string Unscrambled(std::uint32_t number) {
    std::string text(cyr::TEXT_BUFFER_SIZE, '\0');
    text.resize(static_cast<std::size_t>(cyr::UnscrambleText(text.data(), number)));
    return text;
}

TEST_F(MainWindowTest, AboutShowsItsTextsAndLeavesTheEditBoxToDecode) {
    SetEditText(KOI8R_LETTER);
    modal_boxes::Catcher boxes;
    Command(IDM_ABOUT);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, Unscrambled(cyr::TEXT_ABOUT_CAPTION));
    EXPECT_EQ(boxes.Boxes()[0].text, Unscrambled(cyr::TEXT_ABOUT_BODY));
    EXPECT_EQ(boxes.Boxes()[0].icon, LoadIconA(nullptr, IDI_INFORMATION));
    EXPECT_EQ(EditText(), KOI8R_LETTER);
    // Decoding afterwards shows that the About texts left nothing behind that the command could
    // take for the edit box's text.
    Command(IDC_DECODE);
    EXPECT_EQ(EditText(), LETTER);
}

class CloseTest : public MainWindowTest, public testing::WithParamInterface<UINT> {};

TEST_P(CloseTest, DestroysTheWindowAndEndsTheLoopWithZero) {
    SetEditText("unsaved text is not asked about");
    modal_boxes::Catcher boxes;
    // WM_CLOSE is sent as a message of its own, the other two values as command ids in WM_COMMAND.
    if (GetParam() == WM_CLOSE)
        SendMessageA(window, WM_CLOSE, 0, 0);
    else
        SendMessageA(window, WM_COMMAND, GetParam(), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(boxes.Boxes().empty());
    MSG message;
    // Taken off the queue, or WM_QUIT could end the message loop of a later test; its wParam is
    // the exit code.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(EditFont, nullptr);
}

INSTANTIATE_TEST_SUITE_P(ButtonMenuAndCloseBox, CloseTest, testing::Values(UINT{113}, UINT{214}, UINT{WM_CLOSE}));

TEST_F(MainWindowTest, CancelledFontDialogChangesNothing) {
    const HFONT before = EditFont;
    const LOGFONTA logFont = EditLogFont;
    modal_boxes::Catcher boxes({IDCANCEL});
    Command(IDM_FONT);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(EditFont, before);
    EXPECT_EQ(std::memcmp(&EditLogFont, &logFont, sizeof logFont), 0);
}

TEST_F(MainWindowTest, ChosenFontGoesIntoTheEditBox) {
    const HFONT before = EditFont;
    modal_boxes::Catcher boxes({IDOK});
    Command(IDM_FONT);
    ASSERT_GE(boxes.Boxes().size(), 1u);
    EXPECT_NE(EditFont, before);
    // A new handle alone is not enough: the control must have been given it, and EditLogFont must
    // describe the same font that GDI made.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), EditFont);
    LOGFONTA made{};
    GetObjectA(EditFont, sizeof made, &made);
    EXPECT_STREQ(made.lfFaceName, EditLogFont.lfFaceName);
    EXPECT_EQ(made.lfHeight, EditLogFont.lfHeight);
}

TEST_F(MainWindowTest, HowToUseOpensOneHelpWindowAndRestoresIt) {
    Command(IDM_HOWTO);
    const HWND help = HelpWindow;
    ASSERT_TRUE(IsWindow(help));
    // Without an owner the help window is not destroyed by the system along with the main window,
    // so the end of this test checks that closing the main window clears HelpWindow.
    EXPECT_EQ(GetWindow(help, GW_OWNER), nullptr);
    Command(IDM_HOWTO);
    EXPECT_EQ(HelpWindow, help);
    ShowWindow(help, SW_MINIMIZE);
    Command(IDM_HOWTO);
    EXPECT_EQ(HelpWindow, help);
    EXPECT_FALSE(IsIconic(help));
    SendMessageA(help, WM_CLOSE, 0, 0);
    EXPECT_EQ(HelpWindow, nullptr);
    Command(IDM_HOWTO);
    EXPECT_TRUE(IsWindow(HelpWindow));
    main_window_session::Close(window);
    EXPECT_FALSE(IsWindow(help));
    EXPECT_EQ(HelpWindow, nullptr);
}

}  // namespace
