// The main window's menu bar, built at run time.
#pragma once

#include <windows.h>

// The bar first, then its popups in the order they stand on it.
struct MainMenus {
    HMENU bar;
    HMENU popups[3];
};

MainMenus BuildMainMenus();
void DestroyMainMenus(MainMenus& menus);
