// Every text the user interface shows beside the refusals of the decode core:
// written once, in Windows-1251, for the Windows program and (through the
// engine's page interface) the web page.
#pragma once

#include "codepage.h"

namespace cyr::ui {

inline constexpr auto MAIN_CAPTION = Cp1251("Декодер почты в неверной кодировке");
inline constexpr auto PASTE = Cp1251("Вставить");
inline constexpr auto DECODE = Cp1251("Расшифровать");
inline constexpr auto CLEAR = Cp1251("Очистить");
inline constexpr auto CLOSE = Cp1251("Закрыть");
inline constexpr auto RUN = Cp1251("Выполнить");
inline constexpr auto OPTIONS = Cp1251("Параметры");
inline constexpr auto FONT = Cp1251("Шрифт");
inline constexpr auto HELP = Cp1251("Справка");
inline constexpr auto HELP_CAPTION = Cp1251("Как пользоваться программой");
inline constexpr auto ABOUT = Cp1251("О программе");

inline constexpr auto CANNOT_CAPTION = Cp1251("Не удается выполнить операцию");
inline constexpr auto CLIPBOARD_EMPTY = Cp1251(
    "Буфер обмена (клипборд) пуст. Необходимо сначала скопировать туда текст из другого приложения.");
inline constexpr auto CLIPBOARD_TOO_LONG = Cp1251(
    "Текст в буфере обмена слишком длинный. Программа принимает не более 32767 символов.");
inline constexpr auto FONT_NAME_NOT_KEPT = Cp1251(
    "Этот шрифт нельзя выбрать: в его названии есть знаки, которых нет в кодировке Windows-1251. "
    "Выберите другой шрифт.");

// A text with no sign of garbling: the Decode command leaves it as it is.
inline constexpr auto NOTHING_TO_REPAIR_CAPTION = Cp1251("Расшифровка не нужна");
inline constexpr auto NOTHING_TO_REPAIR = Cp1251(
    "Текст уже читается правильно: признаков неверной кодировки в нем нет, расшифровывать нечего.");

}  // namespace cyr::ui
