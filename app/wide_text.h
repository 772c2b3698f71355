// Windows-1251 inside, UTF-16 at the window boundary. Every conversion uses
// the system's own tables, so that a Russian Windows shows and reads the very
// bytes it did when the program spoke to it in its ANSI code page, and any
// other Windows shows the same Russian letters.
#pragma once

#include <windows.h>

inline constexpr UINT WINDOWS_1251 = 1251;

// The UTF-16 form of a zero-terminated text in `codePage`, zero-terminated in
// `out` (room for `room` units, the zero included); the units before the zero,
// or -1 when it does not fit and `out` is left as it was.
int WideFrom(UINT codePage, const char* text, wchar_t* out, int room);

// The Windows-1251 form of a zero-terminated UTF-16 text, zero-terminated in
// `out` (room bytes); false when a character has no Windows-1251 code (no
// look-alike is put in its place) or it does not fit.
bool Cp1251From(const wchar_t* text, char* out, int room);

// The UTF-8 form of a zero-terminated UTF-16 text, zero-terminated in `out`;
// the bytes before the zero, or -1 when it does not fit.
int Utf8From(const wchar_t* text, char* out, int room);

// A Windows-1251 text as a window's caption or a control's text.
void SetText1251(HWND window, const char* text);

// A message box of Windows-1251 texts.
int MessageBox1251(HWND owner, const char* text, const char* caption, UINT style);

// The edit box font kept in the settings record as LOGFONTA, handed to the
// system as LOGFONTW: the face name converted through Windows-1251.
LOGFONTW WideLogFont(const LOGFONTA& font);
// false when the face name has no Windows-1251 form.
bool NarrowLogFont(const LOGFONTW& font, LOGFONTA& narrow);
