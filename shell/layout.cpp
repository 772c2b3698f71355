#include "layout.h"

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

}  // namespace cyr
