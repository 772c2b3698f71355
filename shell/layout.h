// Decisions of the main window that are plain arithmetic: where the controls
// go for a client size and a screen's DPI, how small the window may be made,
// and whether a clipboard text fits the text buffer or the edit box.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cyr {

struct ButtonSize {
    int width;
    int height;
};

// The three buttons stand in one row along the bottom edge, spaced evenly;
// the edit box fills the client area above them. Pixels of the window's DPI.
struct MainLayout {
    int buttonX[3];  // Paste, Decode, Close
    int buttonY;
    ButtonSize button;
    int editWidth;
    int editHeight;
};

// `clientWidth` and `clientHeight` are the 16-bit halves of the size message;
// `button` is the buttons' size at 96 DPI. Every size of the layout is its
// 96-DPI size scaled to `dpi`: the buttons, and the margin under them and
// above them, half a button's height at 96 DPI.
MainLayout LayOutMainWindow(std::uint16_t clientWidth, std::uint16_t clientHeight, ButtonSize button, unsigned dpi);

struct TrackSize {
    int width;
    int height;
};

// The smallest window that still shows the buttons: four button widths by six
// button heights at `dpi`, plus the window borders as the system gives them.
TrackSize MainMinTrackSize(ButtonSize button, unsigned dpi, int borderWidth, int borderHeight);

enum class ClipboardFit : std::uint8_t { Empty, Fits, TooLong };

struct ClipboardText {
    ClipboardFit fit;
    std::size_t length;  // bytes before the terminating zero, when it fits
};

// Measures a clipboard text of `Unit`s (bytes of CF_TEXT, UTF-16 units of
// CF_UNICODETEXT) of which `available` may be read, without reading past them
// or past the first unit beyond `capacity`. A block with no zero in it counts
// as a text of its whole size.
template <class Unit>
ClipboardText MeasureClipboardText(const Unit* data, std::size_t available, std::size_t capacity) {
    const std::size_t window = available < capacity + 1 ? available : capacity + 1;
    std::size_t length = 0;
    while (length < window && data[length] != Unit{}) ++length;
    if (length > capacity) return {ClipboardFit::TooLong, 0};
    if (length == 0) return {ClipboardFit::Empty, 0};
    return {ClipboardFit::Fits, length};
}

// Whether a clipboard text put in place of the edit box's selection leaves the
// box within `capacity` units: the box refuses such a paste whole rather than
// cut it short.
constexpr bool PasteFits(const ClipboardText& pasted, std::size_t textLength, std::size_t selectedLength,
                         std::size_t capacity) {
    if (pasted.fit == ClipboardFit::TooLong || selectedLength > textLength) return false;
    const std::size_t kept = textLength - selectedLength;
    return kept <= capacity && pasted.length <= capacity - kept;
}

}  // namespace cyr
