#pragma once
// Where the logical picture (640 x 480 by default) lies inside a window of any
// size: scaled by one factor to fit, centred, with black bars on the two sides
// that are left over. Window positions map to picture positions and back;
// positions in the bars fall outside 0..width-1 / 0..height-1.

namespace platform {

struct Letterbox {
    double scale = 1.0;
    double offsetX = 0.0;  // the picture's top-left corner inside the window
    double offsetY = 0.0;
    int width = 0;  // the picture's size in window units, rounded
    int height = 0;
};

// A window or a picture of zero size gives scale 1 and no offset.
Letterbox FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// Window position -> picture position, rounded toward minus infinity.
void WindowToPicture(const Letterbox& box, int wx, int wy, int* px, int* py);
// Picture position -> window position (the centre of the picture pixel).
void PictureToWindow(const Letterbox& box, int px, int py, int* wx, int* wy);

}  // namespace platform
