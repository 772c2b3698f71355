// Ids of the controls and menu commands, shared by the resource script and the
// program. Plain #defines so that the resource compiler reads them too.
#pragma once

#define IDC_PASTE 111
#define IDC_TEXT 112
#define IDC_CLOSE 113
#define IDC_DECODE 114

#define IDM_PASTE 211
#define IDM_DECODE 212
#define IDM_CLEAR 213
#define IDM_CLOSE 214
#define IDM_FONT 221
#define IDM_HOWTO 231
#define IDM_ABOUT 232

#define IDC_HELP_TEXT 111
#define IDC_HELP_ANCHOR 112
