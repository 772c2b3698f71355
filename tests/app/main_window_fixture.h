// A fresh main window for each test, closed again afterwards.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>

#include "codepage.h"
#include "main_window_session.h"

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        window = main_window_session::Open();
        ASSERT_NE(window, nullptr);
        edit = GetDlgItem(window, IDC_TEXT);
    }

    void TearDown() override {
        if (IsWindow(window)) main_window_session::Close(window);
    }

    std::string EditText() const {
        std::string text(cyr::TEXT_BUFFER_SIZE + 100, '\0');
        const int length = static_cast<int>(SendMessageA(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
        text.resize(length);
        return text;
    }

    void SetEditText(const std::string& text) const { SetWindowTextA(edit, text.c_str()); }

    // The selection once the posted selection message has been run.
    std::pair<DWORD, DWORD> Selection() const {
        main_window_session::Pump();
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    LRESULT Command(WORD id) const {
        const LRESULT result = SendMessageA(window, WM_COMMAND, id, 0);
        main_window_session::Pump();
        return result;
    }

    HWND window = nullptr;
    HWND edit = nullptr;
};

// An 8-bit text made at compile time, as a string.
template <std::size_t N>
std::string AsString(const cyr::EncodedText<N>& text) {
    return std::string(text.c_str(), text.size);
}
