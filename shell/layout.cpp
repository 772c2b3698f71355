/*
 * Computes the main window's control positions and least size, scaling the 96-DPI button size
 * first and working in scaled pixels after that.
 */
#include "layout.h"

#include "dpi_scale.h"

namespace cyr {

namespace {

ButtonSize Scaled(ButtonSize button, unsigned dpi) {
    return {ScaleForDpi(button.width, dpi), ScaleForDpi(button.height, dpi)};
}

}  // namespace

MainLayout LayOutMainWindow(std::uint16_t clientWidth, std::uint16_t clientHeight, ButtonSize button, unsigned dpi) {
    const int width = clientWidth;
    const int height = clientHeight;
    const ButtonSize size = Scaled(button, dpi);
    // Halved before scaling: a height of 25 at 144 DPI gives 12, then 18, where halving the scaled
    // 38 would give 19.
    const int margin = ScaleForDpi(button.height >> 1, dpi);
    const int top = height - size.height - margin;
    // Four gaps surround three buttons: width 400 with 100-pixel buttons gives 25, and positions
    // 25, 150 and 275.
    const int gap = (width - 3 * size.width) / 4;
    MainLayout layout{};
    for (int i = 0; i < 3; ++i) layout.buttonX[i] = (i + 1) * gap + i * size.width;
    layout.buttonY = top;
    layout.button = size;
    layout.editWidth = width;
    layout.editHeight = top - margin;
    return layout;
}

TrackSize MainMinTrackSize(ButtonSize button, unsigned dpi, int borderWidth, int borderHeight) {
    const ButtonSize size = Scaled(button, dpi);
    return {4 * size.width + 2 * borderWidth, 6 * size.height + 2 * borderHeight};
}

}  // namespace cyr
