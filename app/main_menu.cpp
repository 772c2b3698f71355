#include "main_menu.h"

#include "codepage.h"
#include "resource_ids.h"

namespace {

enum class RowKind { Popup, Item, Separator };

struct MenuRow {
    RowKind kind;
    const char* text;
    UINT id;
};

constexpr auto RUN = cyr::Cp1251("Выполнить");
constexpr auto PASTE = cyr::Cp1251("Вставить");
constexpr auto DECODE = cyr::Cp1251("Расшифровать");
constexpr auto CLEAR = cyr::Cp1251("Очистить");
constexpr auto CLOSE = cyr::Cp1251("Закрыть");
constexpr auto OPTIONS = cyr::Cp1251("Параметры");
constexpr auto FONT = cyr::Cp1251("Шрифт");
constexpr auto HELP = cyr::Cp1251("Справка");
constexpr auto HOWTO = cyr::Cp1251("Как пользоваться программой");
constexpr auto ABOUT = cyr::Cp1251("О программе");

constexpr MenuRow SEPARATOR{RowKind::Separator, nullptr, 0};

constexpr MenuRow MENU_ROWS[] = {
    {RowKind::Popup, RUN.c_str(), 0},
    {RowKind::Item, PASTE.c_str(), IDM_PASTE},
    {RowKind::Item, DECODE.c_str(), IDM_DECODE},
    {RowKind::Item, CLEAR.c_str(), IDM_CLEAR},
    SEPARATOR,
    {RowKind::Item, CLOSE.c_str(), IDM_CLOSE},
    {RowKind::Popup, OPTIONS.c_str(), 0},
    {RowKind::Item, FONT.c_str(), IDM_FONT},
    {RowKind::Popup, HELP.c_str(), 0},
    {RowKind::Item, HOWTO.c_str(), IDM_HOWTO},
    SEPARATOR,
    {RowKind::Item, ABOUT.c_str(), IDM_ABOUT},
};

constexpr int CountPopups() {
    int count = 0;
    for (const MenuRow& row : MENU_ROWS) count += row.kind == RowKind::Popup;
    return count;
}

constexpr int POPUP_COUNT = CountPopups();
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
            AppendMenuA(menus.popups[popup], MF_STRING, row.id, row.text);
            break;
        case RowKind::Separator:
            AppendMenuA(menus.popups[popup], MF_SEPARATOR, 0, nullptr);
            break;
        }
    }
    for (int i = 0; i < POPUP_COUNT; ++i)
        AppendMenuA(menus.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menus.popups[i]), titles[i]);
    return menus;
}

void DestroyMainMenus(MainMenus& menus) {
    for (int i = POPUP_COUNT - 1; i >= 0; --i) {
        DestroyMenu(menus.popups[i]);
        menus.popups[i] = nullptr;
    }
    DestroyMenu(menus.bar);
    menus.bar = nullptr;
}
