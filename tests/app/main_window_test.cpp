/*
 * Checks the program's resources directly, then a live main window: its texts, menu, edit box,
 * button layout and answers to commands. The resource tests read the running executable and need
 * no window. The others get a fresh window from the fixture, which runs the queued messages before
 * handing it over, and drive it by messages on the same thread. Layout tests first force the Paste
 * button to a known size, because the expected positions and limits are worked out from it.
 * Globals such as TextBuffer and EditFont are shared with the window's own code, so a test can
 * plant or read a value there.
 */
#include <windows.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "modal_boxes.h"

namespace {

TEST(Resources, HoldNoAcceleratorTable) {
    // A null module means the running executable, where the program's resources are linked in.
    EXPECT_EQ(FindResourceA(nullptr, "CONVERT_ACCEL", MAKEINTRESOURCEA(9)), nullptr);  // RT_ACCELERATOR
    EXPECT_EQ(LoadAcceleratorsA(GetModuleHandleA(nullptr), "CONVERT_ACCEL"), nullptr);
}

// Each icon holds one image of 32 x 32 pixels in 16 colours.
TEST(Resources, IconsHoldOneImageOf32By32In16Colours) {
#pragma pack(push, 2)
    // Packed to two bytes, an entry takes 14 bytes as it does in the resource; default alignment
    // would pad it to 16.
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    // The header is 6 bytes, so the entries start at offset 6. Without the packing, the DWORD in
    // GroupEntry would push them to 8 and every field would be read from the wrong place.
    struct Group {
        WORD reserved, type, count;
        GroupEntry entries[1];
    };
#pragma pack(pop)
    const HMODULE module = GetModuleHandleA(nullptr);
    for (const char* name : {"ICON_1", "ICON_2"}) {
        SCOPED_TRACE(name);
        const HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
        ASSERT_NE(found, nullptr);
        const auto* group = static_cast<const Group*>(LockResource(LoadResource(module, found)));
        EXPECT_EQ(group->type, 1);
        // Stops here on a mismatch, since the struct declares room for one entry only.
        ASSERT_EQ(group->count, 1);
        EXPECT_EQ(group->entries[0].width, 32);
        EXPECT_EQ(group->entries[0].height, 32);
        EXPECT_EQ(group->entries[0].colours, 16);
        // Four bits a pixel give 2^4 = 16 colours, in agreement with the colour count.
        EXPECT_EQ(group->entries[0].bitCount, 4);
        EXPECT_NE(LoadIconA(module, name), nullptr);
    }
}

// The A calls give text in the process's ANSI code page, so these comparisons with 1251 bytes need
// that code page to be 1251.
TEST_F(MainWindowTest, CaptionAndButtonTexts) {
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    EXPECT_EQ(std::string(text), AsString(cyr::Cp1251("Декодер почты в неверной кодировке")));
    const struct {
        int id;
        std::string text;
    } buttons[] = {
        {IDC_PASTE, AsString(cyr::Cp1251("Вставить"))},
        {IDC_DECODE, AsString(cyr::Cp1251("Расшифровать"))},
        {IDC_CLOSE, AsString(cyr::Cp1251("Закрыть"))},
    };
    for (const auto& button : buttons) {
        GetDlgItemTextA(window, button.id, text, sizeof text);
        EXPECT_EQ(std::string(text), button.text) << button.id;
    }
}

struct MenuItem {
    std::string text;  // empty for a separator
    UINT id;
};

// Reads by position, since separators have no useful id. The checks inside are EXPECT ones: an
// ASSERT returns without a value, which a function returning a vector cannot do.
std::vector<MenuItem> ReadPopup(HMENU popup) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        char text[128] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
        info.dwTypeData = text;
        // The call overwrites cch with the text's length, so info is set up anew for each item.
        info.cch = sizeof text;
        GetMenuItemInfoA(popup, i, TRUE, &info);
        EXPECT_EQ(info.hSubMenu, nullptr) << text;
        if (info.fType & MFT_SEPARATOR) {
            // A fixed empty text and id 0 let separators compare equal to the expected rows,
            // whatever id the menu holds for them.
            items.push_back({"", 0});
            continue;
        }
        EXPECT_EQ(info.fState & (MFS_DISABLED | MFS_CHECKED), 0u) << text;
        items.push_back({text, info.wID});
    }
    return items;
}

TEST_F(MainWindowTest, MenuBarTextsAndIds) {
    const struct {
        std::string title;
        std::vector<MenuItem> items;
    } expected[] = {
        {AsString(cyr::Cp1251("Выполнить")),
         {{AsString(cyr::Cp1251("Вставить")), 211},
          {AsString(cyr::Cp1251("Расшифровать")), 212},
          {AsString(cyr::Cp1251("Очистить")), 213},
          {"", 0},
          {AsString(cyr::Cp1251("Закрыть")), 214}}},
        {AsString(cyr::Cp1251("Параметры")), {{AsString(cyr::Cp1251("Шрифт")), 221}}},
        {AsString(cyr::Cp1251("Справка")),
         {{AsString(cyr::Cp1251("Как пользоваться программой")), 231}, {"", 0}, {AsString(cyr::Cp1251("О программе")), 232}}},
    };
    const HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    for (int i = 0; i < 3; ++i) {
        char title[64] = {};
        GetMenuStringA(bar, i, title, sizeof title, MF_BYPOSITION);
        EXPECT_EQ(std::string(title), expected[i].title);
        const HMENU popup = GetSubMenu(bar, i);
        ASSERT_NE(popup, nullptr);
        const std::vector<MenuItem> items = ReadPopup(popup);
        // The sizes must agree before the loop below indexes both lists with k.
        ASSERT_EQ(items.size(), expected[i].items.size()) << expected[i].title;
        for (std::size_t k = 0; k < items.size(); ++k) {
            EXPECT_EQ(items[k].text, expected[i].items[k].text);
            EXPECT_EQ(items[k].id, expected[i].items[k].id);
        }
    }
}

TEST_F(MainWindowTest, EditBoxIsSetUp) {
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(MainInitDone);
    EXPECT_EQ(HelpWindow, nullptr);
    ASSERT_NE(EditFont, nullptr);
    // Compares the handles themselves: the box must draw with the very font that EditFont holds,
    // not just one like it.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), EditFont);
    EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
}

RECT ChildRect(HWND window, int id) {
    RECT rect;
    GetWindowRect(GetDlgItem(window, id), &rect);
    // From screen to client coordinates; the RECT is passed as two points, its top left and bottom
    // right corners.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The layout measures the Paste button; give it the size of the worked example.
void SetPasteButtonSize(HWND window, int width, int height) {
    MoveWindow(GetDlgItem(window, IDC_PASTE), 0, 0, width, height, FALSE);
}

TEST_F(MainWindowTest, LayoutOfTheWorkedExample) {
    SetPasteButtonSize(window, 90, 23);
    // The message carries the client size itself, so the layout works on 600 x 400 while the
    // window keeps its real size. Three buttons leave 600 - 270 = 330, and a quarter of that, 82,
    // is each gap: lefts are 82, 82 + 172 = 254 and 426. Half a button height, 11, lies under the
    // buttons (400 - 11 = 389) and again between them and the edit box (366 - 11 = 355).
    EXPECT_EQ(SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400)), 0);
    const struct {
        int id;
        RECT rect;
    } expected[] = {
        {IDC_PASTE, {82, 366, 172, 389}},
        {IDC_DECODE, {254, 366, 344, 389}},
        {IDC_CLOSE, {426, 366, 516, 389}},
        {IDC_TEXT, {0, 0, 600, 355}},
    };
    for (const auto& control : expected) {
        const RECT rect = ChildRect(window, control.id);
        EXPECT_EQ(rect.left, control.rect.left) << control.id;
        EXPECT_EQ(rect.top, control.rect.top) << control.id;
        EXPECT_EQ(rect.right, control.rect.right) << control.id;
        EXPECT_EQ(rect.bottom, control.rect.bottom) << control.id;
    }
}

TEST_F(MainWindowTest, MinimumTrackSizeFollowsThePasteButton) {
    SetPasteButtonSize(window, 90, 23);
    MINMAXINFO info{};
    // Arbitrary values that must come back unchanged, showing that the handler sets only the
    // minimum here.
    info.ptMaxTrackSize = {1234, 567};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Four button widths, 4 * 90 = 360, and below six button heights, 6 * 23 = 138, each with a
    // border on both sides.
    EXPECT_EQ(info.ptMinTrackSize.x, 360 + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(info.ptMinTrackSize.y, 138 + 2 * GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(info.ptMaxTrackSize.x, 1234);
    EXPECT_EQ(info.ptMaxTrackSize.y, 567);
}

TEST_F(MainWindowTest, WindowCannotBeMadeSmallerThanTheButtonsNeed) {
    RECT button;
    GetWindowRect(GetDlgItem(window, IDC_PASTE), &button);
    SetWindowPos(window, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    RECT rect;
    GetWindowRect(window, &rect);
    // At least, not equal: the minimum also includes the borders.
    EXPECT_GE(rect.right - rect.left, 4 * (button.right - button.left));
    EXPECT_GE(rect.bottom - rect.top, 6 * (button.bottom - button.top));
}

TEST_F(MainWindowTest, UnknownCommandChangesNothing) {
    SetEditText("unchanged text");
    SendMessageA(edit, EM_SETSEL, 3, 5);
    // Seven bytes take in the terminating zero, which the string comparison below relies on.
    std::memcpy(TextBuffer, "buffer", 7);
    RECT before;
    GetWindowRect(window, &before);
    // Must exist before the commands run: a box opened by mistake is then noted and dismissed
    // instead of waiting for a user.
    modal_boxes::Catcher boxes;
        // The procedure answers TRUE, handled, for every command id.
    for (WORD id : {0, 1, 110, 115, 210, 215, 222, 233, 999, 0xFFFF})
        EXPECT_EQ(MainDialogProc(window, WM_COMMAND, id, 0), TRUE) << id;
    main_window_session::Pump();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(EditText(), "unchanged text");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{5}));
    EXPECT_STREQ(TextBuffer, "buffer");
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(HelpWindow, nullptr);
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(MainWindowTest, CommandsLookOnlyAtTheLowWord) {
    SetEditText("text");
    // 213 is the menu's clear command. A menu choice passes a null lParam; here it names a
    // control, and the text is cleared all the same.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(213, BN_CLICKED), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(EditText(), "");
}

}  // namespace
