// Catches the owned dialog boxes that come up on this thread (message boxes, the
// font dialog), notes what they show and dismisses them, so that a test can
// run a command that opens a modal box and look at the box afterwards.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace modal_boxes {

struct Box {
    std::string caption;
    std::string text;  // the first non-empty static text
    std::wstring wideCaption, wideText;  // the same, read with the Unicode calls
    LOGFONTW textFont;                   // the font the text is drawn with (the box deletes it)
    HICON icon;        // the icon a message box shows, null if none
};

// Dismisses each box with the next of `answers` (IDOK, IDCANCEL...), and with
// IDCANCEL once they are used up; `look`, when given, is shown each box first.
class Catcher {
public:
    explicit Catcher(std::vector<int> answers = {IDOK}, std::function<void(HWND)> look = {})
        : answers_(std::move(answers)), look_(std::move(look)) {
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
    }
    ~Catcher() {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    Catcher(const Catcher&) = delete;
    Catcher& operator=(const Catcher&) = delete;

    const std::vector<Box>& Boxes() const { return boxes_; }

private:
    static BOOL CALLBACK NoteChild(HWND child, LPARAM box) {
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Static") != 0) return TRUE;
        Box& note = *reinterpret_cast<Box*>(box);
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            note.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        } else if (note.wideText.empty()) {
            char text[4096] = {};
            GetWindowTextA(child, text, sizeof text);
            note.text = text;
            wchar_t wide[4096] = {};
            GetWindowTextW(child, wide, sizeof wide / sizeof *wide);
            note.wideText = wide;
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof note.textFont,
                       &note.textFont);
        }
        return TRUE;
    }

    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        if (code == HCBT_ACTIVATE && current_ && GetClassNameA(window, className, sizeof className) &&
            lstrcmpA(className, "#32770") == 0 && GetWindow(window, GW_OWNER) && !current_->Seen(window)) {
            Box box{};
            char caption[256] = {};
            GetWindowTextA(window, caption, sizeof caption);
            box.caption = caption;
            wchar_t wideCaption[256] = {};
            GetWindowTextW(window, wideCaption, sizeof wideCaption / sizeof *wideCaption);
            box.wideCaption = wideCaption;
            EnumChildWindows(window, NoteChild, reinterpret_cast<LPARAM>(&box));
            if (current_->look_) current_->look_(window);
            current_->boxes_.push_back(box);
            current_->seen_.push_back(window);
            const std::size_t index = current_->boxes_.size() - 1;
            const int answer = index < current_->answers_.size() ? current_->answers_[index] : IDCANCEL;
            PostMessageA(window, WM_COMMAND, answer, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    bool Seen(HWND window) const {
        for (HWND seen : seen_)
            if (seen == window) return true;
        return false;
    }

    static inline Catcher* current_ = nullptr;
    HHOOK hook_;
    std::vector<int> answers_;
    std::function<void(HWND)> look_;
    std::vector<Box> boxes_;
    std::vector<HWND> seen_;
};

}  // namespace modal_boxes
