#include "layout.h"

#include <cstring>

namespace cyr {

MainLayout LayOutMainWindow(std::uint16_t clientWidth, std::uint16_t clientHeight, int buttonWidth, int buttonHeight) {
    const int width = clientWidth;
    const int height = clientHeight;
    const int margin = buttonHeight >> 1;
    const int top = height - buttonHeight - margin;
    const int gap = (width - 3 * buttonWidth) / 4;
    MainLayout layout{};
    for (int i = 0; i < 3; ++i) layout.buttonX[i] = (i + 1) * gap + i * buttonWidth;
    layout.buttonY = top;
    layout.editWidth = width;
    layout.editHeight = top - margin;
    return layout;
}

TrackSize MainMinTrackSize(int buttonWidth, int buttonHeight, int borderWidth, int borderHeight) {
    return {4 * buttonWidth + 2 * borderWidth, 6 * buttonHeight + 2 * borderHeight};
}

ClipboardText MeasureClipboardText(const char* data, std::size_t available, std::size_t capacity) {
    const std::size_t window = available < capacity + 1 ? available : capacity + 1;
    const void* end = std::memchr(data, 0, window);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - data) : window;
    if (length > capacity) return {ClipboardFit::TooLong, 0};
    if (length == 0) return {ClipboardFit::Empty, 0};
    return {ClipboardFit::Fits, length};
}

}  // namespace cyr
