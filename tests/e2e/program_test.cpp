// The program as a user starts it: single instance, exit codes, closing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "instance_marker.h"
#include "program_process.h"

namespace {

using program_process::Program;

// Long enough for a slow start of Wine; the tests never measure speed.
constexpr DWORD PATIENCE_MS = 20000;

// Polls every 20 ms, so at most 20000 / 20 = 1000 times in the loop, plus a last look after the
// final sleep. Only the sleeps count towards the limit; time spent in the condition comes on top.
// The condition is run repeatedly, so one that stores results in captured variables must bear
// that.
template <class Condition>
bool WaitUntil(Condition condition) {
    for (DWORD waited = 0; waited < PATIENCE_MS; waited += 20) {
        if (condition()) return true;
        Sleep(20);
    }
    return condition();
}

// Returning FALSE stops the enumeration at the first match and makes EnumWindows itself return
// zero, so callers go by the stored handle and not by that result.
BOOL CALLBACK FindMarked(HWND window, LPARAM found) {
    if (GetWindowLongPtrA(window, GWLP_USERDATA) != static_cast<LONG_PTR>(INSTANCE_MARKER)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Looks through the top-level windows of all processes, so the caller must check whose window it
// got; null if none is marked.
HWND MarkedWindow() {
    HWND found = nullptr;
    EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Gives 0 for a null window or one that has gone, which matches no started process.
DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

struct WindowCount {
    DWORD process;
    int visible;
};

BOOL CALLBACK CountVisible(HWND window, LPARAM count) {
    auto& c = *reinterpret_cast<WindowCount*>(count);
    if (ProcessOf(window) == c.process && IsWindowVisible(window)) ++c.visible;
    return TRUE;
}

int VisibleWindowsOf(DWORD process) {
    WindowCount count{process, 0};
    EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&count));
    return count.visible;
}

// Waits for the first copy's main window, which is marked once it is set up.
HWND MainWindowOf(const Program& first) {
    // EXPECT is used here because ASSERT cannot return from a function with a value. The tests
    // therefore assert on the returned handle themselves.
    EXPECT_TRUE(first.Started()) << program_process::ProgramPath();
    HWND window = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (window = MarkedWindow()) != nullptr; }));
    // A marked window left by another running copy would be found just as well; this comparison
    // tells it from the first copy's own.
    EXPECT_EQ(ProcessOf(window), first.Id());
    return window;
}

// Runs a second copy to its end and expects exit code 0; true if it showed no
// window of its own on the way.
bool RunSecondWithoutWindow(const std::string& arguments) {
    // The path is quoted because CreateProcess, given no application name, takes the program from
    // the start of the command line, and a space in the path would otherwise split it.
    std::string commandLine(1, '"');
    commandLine.append(program_process::ProgramPath()).append("\" ").append(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION second{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &second)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return false;
    }
    bool showedWindow = false;
    const bool ended = WaitUntil([&] {
        // Accumulated with |= so that a window seen in one round still counts after it has closed.
        showedWindow |= VisibleWindowsOf(second.dwProcessId) > 0;
        return WaitForSingleObject(second.hProcess, 0) == WAIT_OBJECT_0;
    });
    // Stays 99 if the process had to be terminated, so the exit code check fails as well.
    DWORD code = 99;
    if (ended)
        GetExitCodeProcess(second.hProcess, &code);
    else
        TerminateProcess(second.hProcess, 99);
    CloseHandle(second.hThread);
    CloseHandle(second.hProcess);
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0u);
    return !showedWindow;
}

// The close message is posted, so AwaitExit does the waiting; its -1 for a process still running
// fails the comparison.
void CloseAndExpectExitZero(const Program& program, HWND window) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.AwaitExit(), 0);
}

TEST(SingleInstance, SecondStartRestoresTheMinimisedFirstAndEndsWithZero) {
    Program first;
    const HWND window = MainWindowOf(first);
    ASSERT_NE(window, nullptr);
    // ShowWindowAsync returns before the other process has acted, so the minimised state is
    // awaited before the second start. Otherwise there might be nothing to restore.
    ShowWindowAsync(window, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(window) != FALSE; }));

    EXPECT_TRUE(RunSecondWithoutWindow("--any /arguments are ignored"));
    // Polled, as the restoring may finish after the second copy has ended.
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(window); }));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(MarkedWindow(), window);

    CloseAndExpectExitZero(first, window);
}

TEST(SingleInstance, SecondStartWhileTheFirstIsOpenEndsWithZero) {
    Program first;
    const HWND window = MainWindowOf(first);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(RunSecondWithoutWindow(""));
    // The window was never minimised here; the second start must leave it open and visible.
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(window) && IsWindowVisible(window); }));
    EXPECT_TRUE(IsWindow(window));
    CloseAndExpectExitZero(first, window);
}

struct MarkedOf {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindMarkedOf(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<MarkedOf*>(search);
    if (ProcessOf(window) != s.process ||
        GetWindowLongPtrA(window, GWLP_USERDATA) != static_cast<LONG_PTR>(INSTANCE_MARKER))
        return TRUE;
    s.found = window;
    return FALSE;
}

// Unlike MarkedWindow, bound to one process: with two copies racing, either may be the one that
// stays, and the test must know which.
HWND MarkedWindowOf(DWORD process) {
    MarkedOf search{process, nullptr};
    EnumWindows(FindMarkedOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The second start may come before the first has marked its window: it waits
// for that window instead of running beside it. Every copy ends with exit
// code 0 and exactly one window is left.
TEST(SingleInstance, TwoStartsInQuickSuccessionBothEndWithZero) {
    PROCESS_INFORMATION copies[2] = {};
    ASSERT_TRUE(program_process::Launch(copies[0]));
    // Launch does not wait for the program to become idle as Program does, so the second start
    // overlaps the first one's.
    ASSERT_TRUE(program_process::Launch(copies[1]));
    int running = 0;
    for (PROCESS_INFORMATION& copy : copies) {
        HWND window = nullptr;
        // A copy settles by ending or by marking its window. The exit is tested first, so for a
        // copy that has ended the search is skipped, window stays null and the copy is not counted
        // as running.
        const bool settled = WaitUntil([&] {
            return WaitForSingleObject(copy.hProcess, 0) == WAIT_OBJECT_0 ||
                   (window = MarkedWindowOf(copy.dwProcessId)) != nullptr;
        });
        EXPECT_TRUE(settled);
        if (window) {
            ++running;
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
    }
    EXPECT_EQ(running, 1);
    // The survivor was only asked to close above, so both copies are awaited here, and one that
    // hangs is terminated before its handles are closed.
    for (PROCESS_INFORMATION& copy : copies) {
        DWORD code = 99;
        if (WaitForSingleObject(copy.hProcess, PATIENCE_MS) == WAIT_OBJECT_0)
            GetExitCodeProcess(copy.hProcess, &code);
        else
            TerminateProcess(copy.hProcess, 99);
        EXPECT_EQ(code, 0u);
        CloseHandle(copy.hThread);
        CloseHandle(copy.hProcess);
    }
}

}  // namespace
