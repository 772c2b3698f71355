/*
 * Turns one flat constant table into a menu bar with its popups, and later destroys them. A popup
 * row opens a new popup, and the items and separators after it go into that one until the next
 * popup row. Titles wait in a local array until the popups are filled, then go on the bar in table
 * order.
 */
#include "main_menu.h"

#include "resource_ids.h"
#include "ui_text.h"
#include "wide_text.h"

namespace {

enum class RowKind { Popup, Item, Separator };

struct MenuRow {
    RowKind kind;
    const char* text;
    UINT id;
};

constexpr MenuRow SEPARATOR{RowKind::Separator, nullptr, 0};

// The first row must be a popup, since an item before it would index popups[-1].
constexpr MenuRow MENU_ROWS[] = {
    {RowKind::Popup, cyr::ui::RUN.c_str(), 0},
    {RowKind::Item, cyr::ui::PASTE.c_str(), IDM_PASTE},
    {RowKind::Item, cyr::ui::DECODE.c_str(), IDM_DECODE},
    {RowKind::Item, cyr::ui::CLEAR.c_str(), IDM_CLEAR},
    SEPARATOR,
    {RowKind::Item, cyr::ui::CLOSE.c_str(), IDM_CLOSE},
    {RowKind::Popup, cyr::ui::OPTIONS.c_str(), 0},
    {RowKind::Item, cyr::ui::FONT.c_str(), IDM_FONT},
    {RowKind::Popup, cyr::ui::HELP.c_str(), 0},
    {RowKind::Item, cyr::ui::HELP_CAPTION.c_str(), IDM_HOWTO},
    SEPARATOR,
    {RowKind::Item, cyr::ui::ABOUT.c_str(), IDM_ABOUT},
};

// The longest item text, with room to spare.
constexpr int MENU_TEXT_ROOM = 64;

// The menu takes a copy of the text.
void AppendText(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
    wchar_t wide[MENU_TEXT_ROOM];
    if (WideFrom(WINDOWS_1251, text, wide, MENU_TEXT_ROOM) >= 0) AppendMenuW(menu, flags, id, wide);
}

constexpr int CountPopups() {
    int count = 0;
    for (const MenuRow& row : MENU_ROWS) count += row.kind == RowKind::Popup;
    return count;
}

constexpr int POPUP_COUNT = CountPopups();
// Three popup rows match three handles; a fourth without a larger array stops the build instead of
// writing past the end.
static_assert(POPUP_COUNT == sizeof(MainMenus::popups) / sizeof(HMENU));

}  // namespace

MainMenus BuildMainMenus() {
    MainMenus menus{CreateMenu(), {}};
    const char* titles[POPUP_COUNT] = {};
    int popup = -1;
    for (const MenuRow& row : MENU_ROWS) {
        switch (row.kind) {
        case RowKind::Popup:
            ++popup;
            menus.popups[popup] = CreateMenu();
            titles[popup] = row.text;
            break;
        case RowKind::Item:
            AppendText(menus.popups[popup], MF_STRING, row.id, row.text);
            break;
        case RowKind::Separator:
            AppendMenuW(menus.popups[popup], MF_SEPARATOR, 0, nullptr);
            break;
        }
    }
    for (int i = 0; i < POPUP_COUNT; ++i)
        AppendText(menus.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menus.popups[i]), titles[i]);
    return menus;
}

void DestroyMainMenus(MainMenus& menus) {
    // Destroying the bar also destroys the popups attached to it, so they go first, while their
    // handles are still valid.
    for (int i = POPUP_COUNT - 1; i >= 0; --i) {
        DestroyMenu(menus.popups[i]);
        menus.popups[i] = nullptr;
    }
    DestroyMenu(menus.bar);
    menus.bar = nullptr;
}
