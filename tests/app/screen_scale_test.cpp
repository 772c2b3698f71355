// The main window on a screen of 150 %. A process of the program started
// under a DPI of 144 lays its window out 1.5 times as large, fonts to match,
// and nothing is cut off; and the window answers the system's word that it
// has moved to a screen of another DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "main_window_session.h"
#include "settings_record.h"
#include "settings_registry.h"

namespace {

namespace session = main_window_session;
namespace registry = settings_registry;

// 150 % of a 96-DPI size, halves away from zero, as the system rounds.
LONG OneAndAHalf(LONG value) { return value >= 0 ? (3 * value + 1) / 2 : -((-3 * value + 1) / 2); }

double Ratio(LONG large, LONG small) { return static_cast<double>(large) / static_cast<double>(small); }

// The screen DPI that Wine gives the processes started from now on, put back
// as it was (no value, 96) when the test ends.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD size = sizeof old_;
        had_ = RegQueryValueExW(key_, VALUE, nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
        set_ = RegSetValueExW(key_, VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
               ERROR_SUCCESS;
    }
    ~ScreenDpi() {
        if (!key_) return;
        if (had_)
            RegSetValueExW(key_, VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
        else
            RegDeleteValueW(key_, VALUE);
        RegCloseKey(key_);
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;
    bool Set() const { return set_; }

private:
    static constexpr const wchar_t* VALUE = L"LogPixels";
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool had_ = false, set_ = false;
};

struct Button {
    int id;
    RECT rect;       // in the main window's client area
    SIZE inside;     // the button's client area
    SIZE caption;    // the caption's extent in the button's font
    LONG fontHeight;
};

struct Report {
    unsigned dpi = 0;
    RECT window{};
    SIZE client{};
    Button buttons[3]{};
    LONG editHeight = 0, editFont = 0, editLogFont = 0, dialogFont = 0;
    // The font dialog: the point size it showed first, and the edit box
    // font after 12 points were chosen, as kept and as made.
    LONG shownPoints = 0, chosenLogFont = 0, chosenFont = 0;
};

std::string Folder() {
    char path[MAX_PATH];
    std::string folder(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder;
}

// Runs the reporter, built beside this test, under a screen of `dpi`.
bool Measure(DWORD dpi, Report& report) {
    const ScreenDpi screen(dpi);
    if (!screen.Set()) return false;
    std::string file = Folder();
    file.append("main_window_report.txt");
    std::string commandLine = "\"";
    commandLine.append(Folder()).append("report_main_window.exe\" \"").append(file).append("\" 12");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    DWORD code = 99;
    if (ended) GetExitCodeProcess(process.hProcess, &code);
    if (!ended) TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    FILE* in = std::fopen(file.c_str(), "r");
    if (!in) return false;
    int read = std::fscanf(in, "dpi %u window %ld %ld %ld %ld client %ld %ld", &report.dpi, &report.window.left,
                           &report.window.top, &report.window.right, &report.window.bottom, &report.client.cx,
                           &report.client.cy);
    for (Button& b : report.buttons)
        read += std::fscanf(in, " button %d %ld %ld %ld %ld %ld %ld %ld %ld %ld", &b.id, &b.rect.left, &b.rect.top,
                            &b.rect.right, &b.rect.bottom, &b.inside.cx, &b.inside.cy, &b.caption.cx, &b.caption.cy,
                            &b.fontHeight);
    read += std::fscanf(in, " edit %ld %ld %ld dialogfont %ld font %ld %ld %ld", &report.editHeight, &report.editFont,
                        &report.editLogFont, &report.dialogFont, &report.shownPoints, &report.chosenLogFont,
                        &report.chosenFont);
    std::fclose(in);
    std::remove(file.c_str());
    return code == 0 && read == 7 + 3 * 10 + 7;
}

// A caption is not cut off when it fits the button's client area inside the
// button's frame, two pixels a side at 96 DPI.
void ExpectCaptionsFit(const Button (&buttons)[3], unsigned dpi) {
    const LONG frame = static_cast<LONG>(2 * dpi / 96);
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.id);
        EXPECT_GT(b.caption.cx, 0);
        EXPECT_LE(b.caption.cx + 2 * frame, b.inside.cx);
        EXPECT_LE(b.caption.cy + 2 * frame, b.inside.cy);
    }
}

cyr::SettingsRecord StoredRecord() {
    const registry::StoredValue value = registry::Read();
    cyr::SettingsBytes bytes{};
    EXPECT_EQ(value.bytes.size(), cyr::SETTINGS_RECORD_SIZE);
    if (value.bytes.size() == cyr::SETTINGS_RECORD_SIZE) std::memcpy(bytes, value.bytes.data(), sizeof bytes);
    return cyr::UnpackSettingsRecord(bytes);
}

void WritePlace(const cyr::ScreenRect& place) {
    cyr::SettingsRecord record{};
    record.normalRect = place;
    record.editFont = cyr::DefaultEditFont();
    cyr::SettingsBytes bytes;
    cyr::PackSettingsRecord(record, bytes);
    ASSERT_TRUE(registry::Write(REG_BINARY, bytes, sizeof bytes));
}

TEST(ScreenScale, At144DpiTheWindowButtonsAndFontsAreOneAndAHalfTimesAndNothingIsCutOff) {
    // Each run starts from the same record; each saves one when it closes.
    Report at96, at144;
    WritePlace({100, 100, 500, 400});
    ASSERT_TRUE(Measure(96, at96));
    WritePlace({100, 100, 500, 400});
    ASSERT_TRUE(Measure(144, at144));
    EXPECT_EQ(at96.dpi, 96u);
    EXPECT_EQ(at144.dpi, 144u);

    // The saved place of 400 x 300 at 96 DPI, and the same place at 150 %.
    EXPECT_EQ(at96.window.left, 100);
    EXPECT_EQ(at96.window.right, 500);
    EXPECT_EQ(at144.window.left, 150);
    EXPECT_EQ(at144.window.top, 150);
    EXPECT_EQ(at144.window.right, 750);
    EXPECT_EQ(at144.window.bottom, 600);
    // Saved again at 150 %, the place keeps its meaning.
    const cyr::SettingsRecord stored = StoredRecord();
    EXPECT_EQ(stored.normalRect.left, 100);
    EXPECT_EQ(stored.normalRect.top, 100);
    EXPECT_EQ(stored.normalRect.right, 500);
    EXPECT_EQ(stored.normalRect.bottom, 400);
    // The font of 12 points chosen at 150 %: 16 pixels of 96 DPI.
    EXPECT_EQ(stored.editFont.height, -16);
    registry::DeleteKey();

    for (int i = 0; i < 3; ++i) {
        const Button &small = at96.buttons[i], &large = at144.buttons[i];
        SCOPED_TRACE(large.id);
        // The dialog manager makes the buttons from the dialog font at the
        // screen's DPI, whose sizes are whole pixels: 1.5 times, to the
        // font's rounding.
        EXPECT_NEAR(Ratio(large.rect.right - large.rect.left, small.rect.right - small.rect.left), 1.5, 0.1);
        EXPECT_NEAR(Ratio(large.rect.bottom - large.rect.top, small.rect.bottom - small.rect.top), 1.5, 0.1);
        // The margin under the buttons, and the room between them and the edge.
        EXPECT_EQ(at144.client.cy - large.rect.bottom, OneAndAHalf(at96.client.cy - small.rect.bottom));
        EXPECT_GE(large.rect.left, 0);
        EXPECT_LE(large.rect.right, at144.client.cx);
        if (i > 0) {
            EXPECT_GT(large.rect.left, at144.buttons[i - 1].rect.right);
        }
        // The buttons' font is the dialog font of 8 points at each DPI.
        EXPECT_NEAR(Ratio(large.fontHeight, small.fontHeight), 1.5, 0.1);
    }
    EXPECT_NEAR(Ratio(at144.dialogFont, at96.dialogFont), 1.5, 0.1);
    ExpectCaptionsFit(at96.buttons, 96);
    ExpectCaptionsFit(at144.buttons, 144);

    // The edit box font keeps its point size, 13 pixels of 96 DPI.
    EXPECT_EQ(at96.editLogFont, -13);
    EXPECT_EQ(at144.editLogFont, -13);
    EXPECT_EQ(at96.editFont, -13);
    EXPECT_EQ(at144.editFont, -20);
    EXPECT_GT(at144.editHeight, 4 * -at144.editFont);
    // The font dialog shows the default font as 10 points on either screen,
    // and 12 points chosen are 16 pixels at 96 DPI, 24 at 144.
    EXPECT_EQ(at96.shownPoints, 10);
    EXPECT_EQ(at144.shownPoints, 10);
    EXPECT_EQ(at96.chosenLogFont, -16);
    EXPECT_EQ(at144.chosenLogFont, -16);
    EXPECT_EQ(at96.chosenFont, -16);
    EXPECT_EQ(at144.chosenFont, -24);
}

RECT ChildRect(HWND window, int id) {
    RECT rect = session::WindowRect(GetDlgItem(window, id));
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LOGFONTW Font(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

LONG FontHeight(HWND control) { return Font(control).lfHeight; }

void SendDpiChanged(HWND window, UINT dpi, RECT suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    session::Pump();
}

// Moved to a screen of 150 % (as the system tells it) and back.
TEST(ScreenScale, MovedToAnotherDpiTheWindowTakesTheSuggestedPlaceAndScales) {
    registry::DeleteKey();
    const HWND window = session::Open();
    ASSERT_NE(window, nullptr);
    const HWND paste = GetDlgItem(window, IDC_PASTE), edit = GetDlgItem(window, IDC_TEXT);
    const RECT before = session::WindowRect(window), button = ChildRect(window, IDC_PASTE);
    const LONG buttonFont = FontHeight(paste);
    const LOGFONTW buttonFontBefore = Font(paste);
    ASSERT_EQ(FontHeight(edit), -13);

    const RECT suggested = {150, 120, 1000, 720};
    SendDpiChanged(window, 144, suggested);
    const RECT moved = session::WindowRect(window);
    EXPECT_TRUE(EqualRect(&suggested, &moved));
    for (const int id : {IDC_PASTE, IDC_DECODE, IDC_CLOSE}) {
        SCOPED_TRACE(id);
        const RECT rect = ChildRect(window, id);
        EXPECT_EQ(rect.right - rect.left, OneAndAHalf(button.right - button.left));
        EXPECT_EQ(rect.bottom - rect.top, OneAndAHalf(button.bottom - button.top));
        EXPECT_EQ(FontHeight(GetDlgItem(window, id)), OneAndAHalf(buttonFont));
    }
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom - ChildRect(window, IDC_PASTE).bottom, OneAndAHalf((button.bottom - button.top) >> 1));
    EXPECT_EQ(FontHeight(edit), -20);
    EXPECT_EQ(EditLogFont.lfHeight, -13);
    EXPECT_EQ(MainDpi, 144u);
    // Made smaller by hand, the window keeps room for the larger buttons.
    SetWindowPos(window, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    const RECT smallest = session::WindowRect(window);
    EXPECT_GE(smallest.right - smallest.left, 4 * OneAndAHalf(button.right - button.left));

    SendDpiChanged(window, 96, before);
    const RECT back = session::WindowRect(window), buttonBack = ChildRect(window, IDC_PASTE);
    EXPECT_TRUE(EqualRect(&before, &back));
    EXPECT_TRUE(EqualRect(&button, &buttonBack));
    EXPECT_EQ(FontHeight(paste), buttonFont);
    const LOGFONTW buttonFontAfter = Font(paste);
    EXPECT_EQ(std::memcmp(&buttonFontBefore, &buttonFontAfter, sizeof buttonFontAfter), 0);
    EXPECT_EQ(FontHeight(edit), -13);
    session::Close(window);
    registry::DeleteKey();
}

// The place is saved in pixels of 96 DPI, so it means the same wherever the
// window is next opened.
TEST(ScreenScale, APlaceOnAScreenOf144DpiIsSavedAt96) {
    registry::DeleteKey();
    const HWND window = session::Open();
    ASSERT_NE(window, nullptr);
    SendDpiChanged(window, 144, {150, 120, 1050, 720});
    session::Close(window);
    const cyr::SettingsRecord stored = StoredRecord();
    EXPECT_EQ(stored.normalRect.left, 100);
    EXPECT_EQ(stored.normalRect.top, 80);
    EXPECT_EQ(stored.normalRect.right, 700);
    EXPECT_EQ(stored.normalRect.bottom, 480);
    EXPECT_EQ(stored.editFont.height, -13);
    registry::DeleteKey();
}

// The program declares itself aware of each monitor's DPI, and the system
// takes it at its word: this process, which links the same manifest, is.
TEST(ScreenScale, TheProcessIsAwareOfEachMonitorsDpi) {
    using Context = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using Awareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto context = reinterpret_cast<Context>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<Awareness>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_TRUE(context && awareness);
    EXPECT_EQ(awareness(context()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// On a screen of 96 DPI the buttons are exactly as the dialog manager makes
// them from the template.
TEST(ScreenScale, At96DpiTheButtonsAreAsTheDialogManagerMakesThem) {
    const HWND plain = CreateDialogParamW(GetModuleHandleW(nullptr), L"CONVERT_MAIN", nullptr,
                                          [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
                                              return message == WM_INITDIALOG;
                                          },
                                          0);
    ASSERT_NE(plain, nullptr);
    const RECT made = session::WindowRect(GetDlgItem(plain, IDC_PASTE));
    DestroyWindow(plain);
    registry::DeleteKey();
    const HWND window = session::Open();
    ASSERT_NE(window, nullptr);
    const RECT laidOut = session::WindowRect(GetDlgItem(window, IDC_PASTE));
    EXPECT_EQ(laidOut.right - laidOut.left, made.right - made.left);
    EXPECT_EQ(laidOut.bottom - laidOut.top, made.bottom - made.top);
    session::Close(window);
    registry::DeleteKey();
}

}  // namespace
