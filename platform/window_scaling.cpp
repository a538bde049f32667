/*
 * Fits a picture into a window, then maps positions both ways through the resulting box.
 */
#include "platform/window_scaling.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    Letterbox box;
    // Returning early avoids dividing by zero and leaves scale at 1, which WindowToPicture divides
    // by.
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        box.width = std::max(pictureWidth, 0);
        box.height = std::max(pictureHeight, 0);
        return box;
    }
    // The smaller ratio keeps both sides inside: 640 x 480 in 1920 x 1080 takes 2.25, giving 1440
    // x 1080 at offsetX 240.
    box.scale =
        std::min(static_cast<double>(windowWidth) / pictureWidth, static_cast<double>(windowHeight) / pictureHeight);
    box.width = static_cast<int>(std::lround(pictureWidth * box.scale));
    box.height = static_cast<int>(std::lround(pictureHeight * box.scale));
    box.offsetX = (windowWidth - box.width) / 2.0;
    box.offsetY = (windowHeight - box.height) / 2.0;
    box.offsetX = std::floor(box.offsetX);
    box.offsetY = std::floor(box.offsetY);
    return box;
}

// With that box, wx 239 gives -0.44, floored to -1 in the bar; a plain cast would give column 0.
void WindowToPicture(const Letterbox& box, int wx, int wy, int* px, int* py) {
    *px = static_cast<int>(std::floor((wx - box.offsetX) / box.scale));
    *py = static_cast<int>(std::floor((wy - box.offsetY) / box.scale));
}

// Without the half, px 1 would land on 242, which maps back to 0; with it, 243 maps back to 1.
void PictureToWindow(const Letterbox& box, int px, int py, int* wx, int* wy) {
    *wx = static_cast<int>(std::floor(box.offsetX + (px + 0.5) * box.scale));
    *wy = static_cast<int>(std::floor(box.offsetY + (py + 0.5) * box.scale));
}

}  // namespace platform
