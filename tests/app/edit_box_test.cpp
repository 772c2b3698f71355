// The edit box's limit, the font dialog and the saved place, which behave the
// same under every display language (run under every locale of the test
// sessions).
#include <gtest/gtest.h>
#include <windows.h>

#include <dlgs.h>

#include <cstring>
#include <string>
#include <vector>

#include "clipboard.h"
#include "main_commands.h"
#include "main_window_fixture.h"
#include "modal_boxes.h"
#include "settings_record.h"
#include "settings_registry.h"

namespace {

namespace session = main_window_session;
namespace registry = settings_registry;

const std::wstring CANNOT = L"Не удается выполнить операцию";
const std::wstring TOO_LONG = L"Текст в буфере обмена слишком длинный. Программа принимает не более 32767 символов.";

// Text of exactly this many UTF-16 units. It is built from lines of 46 units (11 of digits and
// space, 33 letters, the line break), overshot by the loop and then cut to size; 0 gives an empty
// text.
std::wstring Lines(std::size_t units) {
    std::wstring text;
    while (text.size() < units) text += L"0123456789 абвгдеёжзийклмнопрстуфхцчшщъыьэюя\r\n";
    text.resize(units);
    return text;
}

class EditBox : public MainWindowTest {
protected:
    // The buffer is 100 units longer than the program's own, so that text grown past the limit
    // would show in a comparison instead of being cut here. WM_GETTEXT returns the count without
    // the terminating null, and the resize drops the null and the unused rest.
    std::wstring Edit() const {
        std::wstring text(cyr::TEXT_BUFFER_SIZE + 100, L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
};

// The paste of the edit box itself, as Ctrl+V, Shift+Insert and the context
// menu's item make it.
TEST_F(EditBox, OwnPasteTakesWhatFitsAndRefusesTheRestWhole) {
    // A paste fits if the text, less the selection, plus the pasted part is at most 32767 units. A
    // selection of 100 to 200 in a full box gives 32767 - 100 + 100 = 32767, which fits; 100 to
    // 199 frees one unit less and gives 32768, which is refused.
    const struct {
        const char* name;
        std::size_t textLength, selectionStart, selectionEnd, pastedLength;
        bool fits;
    } cases[] = {
        {"the capacity into an empty box", 0, 0, 0, 32767, true},
        {"one over into an empty box", 0, 0, 0, 32768, false},
        {"far over", 0, 0, 0, 100000, false},
        {"filling the rest exactly", 32760, 32760, 32760, 7, true},
        {"one more than the rest", 32760, 32760, 32760, 8, false},
        {"in place of a selection that makes room", 32767, 100, 200, 100, true},
        {"in place of a selection too small", 32767, 100, 199, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring before = Lines(c.textLength);
        // The text goes in before the selection is made, since setting the text resets the
        // selection.
        SetWindowTextW(edit, before.c_str());
        SendMessageW(edit, EM_SETSEL, c.selectionStart, c.selectionEnd);
        const std::wstring pasted = std::wstring(c.pastedLength, L'ж');
        ASSERT_TRUE(clipboard::PutUnicode(pasted));
        // The catcher stands before the paste is sent: a refusal shows a modal box, and
        // SendMessageW does not return until that box is closed.
        modal_boxes::Catcher boxes;
        SendMessageW(edit, WM_PASTE, 0, 0);
        session::Pump();
        if (c.fits) {
            EXPECT_TRUE(boxes.Boxes().empty());
            // The pasted text takes the place of the selected range. Where start and end are
            // equal, nothing is cut out and this is a plain insertion.
            EXPECT_EQ(Edit(), before.substr(0, c.selectionStart) + pasted + before.substr(c.selectionEnd));
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].wideCaption, CANNOT);
            EXPECT_EQ(boxes.Boxes()[0].wideText, TOO_LONG);
            // A plain edit box would take as much as fits and drop the rest; here a refused paste
            // must leave the old text exactly as it was.
            EXPECT_EQ(Edit(), before);
        }
    }
}

// Once the edit box's context menu is up, walks to its paste item with the
// arrow keys and takes it.
void CALLBACK TakeContextMenuPaste(HWND, UINT, UINT_PTR timer, DWORD) {
    // "#32768" is the system's window class for menus. Until such a window exists the callback
    // returns and the timer tries again; once it does, the timer is stopped first, so that the
    // keys are posted a single time.
    const HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (!menuWindow) return;
    KillTimer(nullptr, timer);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, 0x01E1, 0, 0));  // MN_GETHMENU
    int steps = 0;
    // Counts the presses of the down arrow that reach the paste item. Nothing is highlighted at
    // first, so the first press lands on the first item, and the arrows pass over separators. In a
    // menu of Undo, a separator, Cut, Copy and Paste, the count is 4.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) continue;
        ++steps;
        if (GetMenuItemID(menu, i) == WM_PASTE) break;
    }
    // The keys are posted, not sent, because the menu's own message loop takes them from the
    // queue, in this order.
    for (int i = 0; i < steps; ++i) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(EditBox, ContextMenuPasteOverTheLimitIsRefusedWhole) {
    SetWindowTextW(edit, L"kept");
    // 32764 units and the 4 of "kept" make 32768, one over the limit.
    ASSERT_TRUE(clipboard::PutUnicode(Lines(32764)));
    modal_boxes::Catcher boxes;
    // The timer has to be set before the menu opens: WM_CONTEXTMENU does not return until the menu
    // is closed, and in the meantime it is the menu's message loop that runs the callback.
    SetTimer(nullptr, 0, 50, TakeContextMenuPaste);
    SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(20, 20));
    session::Pump();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].wideText, TOO_LONG);
    EXPECT_EQ(Edit(), L"kept");
}

// Called for each font that matches. The first one settles the question, and returning 0 ends the
// enumeration.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Asks the system for fonts of this name that offer the Russian character set; one match is
// enough. The name must not be empty, as an empty one matches fonts of any name.
bool HasCyrillic(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = RUSSIAN_CHARSET;
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// A copy of what the dialog's boxes held, since the controls are gone by the time the test checks
// them. CB_ERR stands for no selection.
struct FontDialogView {
    std::vector<std::wstring> faces;
    LRESULT selectedFace = CB_ERR;
    std::vector<LRESULT> scripts;  // the character sets the script box offers
    LRESULT selectedScript = CB_ERR;
};

FontDialogView LookAtFontDialog(HWND dialog) {
    FontDialogView view;
    const HWND faces = GetDlgItem(dialog, cmb1);
    for (LRESULT i = 0; i < SendMessageW(faces, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t face[LF_FACESIZE] = {};
        SendMessageW(faces, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(face));
        view.faces.push_back(face);
    }
    view.selectedFace = SendMessageW(faces, CB_GETCURSEL, 0, 0);
    const HWND scripts = GetDlgItem(dialog, cmb5);
    for (LRESULT i = 0; i < SendMessageW(scripts, CB_GETCOUNT, 0, 0); ++i)
        view.scripts.push_back(SendMessageW(scripts, CB_GETITEMDATA, i, 0));
    // The current selection is an index into the list; the character set is the data stored with
    // that item, so it takes a second query.
    const LRESULT selected = SendMessageW(scripts, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR) view.selectedScript = SendMessageW(scripts, CB_GETITEMDATA, selected, 0);
    return view;
}

TEST_F(EditBox, FontDialogOffersCyrillicFontsOnlyAndKeepsTheCyrillicForm) {
    FontDialogView view;
    // The callback looks at the dialog while it is open, and IDOK then accepts it unchanged. The
    // view is declared before the catcher because the callback writes to it by reference.
    modal_boxes::Catcher boxes({IDOK}, [&](HWND dialog) { view = LookAtFontDialog(dialog); });
    Command(IDM_FONT);
    ASSERT_GE(boxes.Boxes().size(), 1u);
    ASSERT_FALSE(view.faces.empty());
    for (const std::wstring& face : view.faces) EXPECT_TRUE(HasCyrillic(face)) << face.size();
    EXPECT_NE(view.selectedFace, CB_ERR);
    EXPECT_EQ(view.selectedScript, RUSSIAN_CHARSET);
    // Accepting the dialog must leave the Russian character set both in the program's stored
    // description and in the font the edit box uses.
    EXPECT_EQ(EditLogFont.lfCharSet, RUSSIAN_CHARSET);
    EXPECT_EQ(session::EditBoxFont(window).lfCharSet, RUSSIAN_CHARSET);
}

TEST_F(EditBox, FontWhoseNameWindows1251CannotHoldIsRefusedWithAMessage) {
    const LOGFONTA before = EditLogFont;
    const HFONT font = EditFont;
    LOGFONTW chosen{};
    chosen.lfHeight = -16;
    chosen.lfCharSet = RUSSIAN_CHARSET;
    lstrcpynW(chosen.lfFaceName, L"Café Sans", LF_FACESIZE);
    modal_boxes::Catcher boxes;
    // The choice is handed over directly, without the dialog, so the test does not depend on a
    // font of this name being installed. The é is the letter that Windows-1251 lacks.
    UseChosenFont(window, chosen);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].wideCaption, CANNOT);
    EXPECT_EQ(boxes.Boxes()[0].wideText, L"Этот шрифт нельзя выбрать: в его названии есть знаки, которых нет в кодировке "
                                         L"Windows-1251. Выберите другой шрифт.");
    // The refusal must come before anything is changed: the description is the same byte for byte,
    // and the font handle is still the old one.
    EXPECT_EQ(std::memcmp(&EditLogFont, &before, sizeof before), 0);
    EXPECT_EQ(EditFont, font);
}

// The manifest linked with the windows asks for the common controls of
// version 6, and the system takes it up: the process's activation context
// sends the common controls library to that version.
TEST(Manifest, CommonControls6AreInUse) {
    ACTCTX_SECTION_KEYED_DATA found{};
    // The call fails unless the size is filled in. With flags of 0 it hands out no activation
    // context handle, so there is nothing to release.
    found.cbSize = sizeof found;
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                         &found));
}

// A place saved on a larger screen, or on a monitor that is gone.
TEST(SavedPlace, OffTheScreenReopensOnTheNearestWorkArea) {
    cyr::SettingsRecord record{};
    // A place 600 wide and 400 high, well outside the screen of the test session. It has to be in
    // the registry before the window opens.
    record.normalRect = {3000, 2000, 3600, 2400};
    record.editFont = cyr::DefaultEditFont();
    cyr::SettingsBytes bytes;
    cyr::PackSettingsRecord(record, bytes);
    ASSERT_TRUE(registry::Write(REG_BINARY, bytes, sizeof bytes));
    const HWND window = session::Open();
    ASSERT_NE(window, nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    const RECT placed = session::WindowRect(window);
    // The window is moved just far enough to fit: its right and bottom edges meet those of the
    // work area, while its size stays 600 x 400.
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.bottom, work.bottom);
    EXPECT_EQ(placed.right - placed.left, 600);
    EXPECT_EQ(placed.bottom - placed.top, 400);
    session::Close(window);
    // Removed so that the next window opened does not start from this place.
    registry::DeleteKey();
}

}  // namespace
