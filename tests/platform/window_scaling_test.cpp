/*
 * Fits a 640 by 480 picture into windows of several sizes and carries points between window and
 * picture. The Letterbox from FitPicture holds the scale and offsets that both mappings work from.
 */
#include "platform/window_scaling.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int windowW, windowH;
    double scale;
    double offsetX, offsetY;
};

TEST(WindowScaling, FitsThePictureAndCentresIt) {
    // The smaller ratio sets the scale: 1920 by 1080 allows 3 across but 2.25 down, so the picture
    // is 1440 wide and the 480 left over make two bars of 240.
    const FitCase cases[] = {
        {640, 480, 1.0, 0, 0},       // windowed: one to one
        {1280, 960, 2.0, 0, 0},      // exact double
        {1920, 1080, 2.25, 240, 0},  // wide desktop: bars left and right
        {640, 960, 1.0, 0, 240},     // tall: bars top and bottom
        {800, 600, 1.25, 0, 0},
    };
    for (const FitCase& c : cases) {
        const platform::Letterbox box = platform::FitPicture(c.windowW, c.windowH, 640, 480);
        EXPECT_DOUBLE_EQ(box.scale, c.scale) << c.windowW << "x" << c.windowH;
        EXPECT_DOUBLE_EQ(box.offsetX, c.offsetX) << c.windowW << "x" << c.windowH;
        EXPECT_DOUBLE_EQ(box.offsetY, c.offsetY) << c.windowW << "x" << c.windowH;
    }
}

TEST(WindowScaling, WindowPositionsMapToPicturePositions) {
    const platform::Letterbox box = platform::FitPicture(1920, 1080, 640, 480);
    int x = 0, y = 0;
    platform::WindowToPicture(box, 240, 0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The last window pixel of the picture: (1679 - 240) / 2.25 is about 639.6, which must round
    // down to 639.
    platform::WindowToPicture(box, 1679, 1079, &x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    // In the bars the position lies outside the picture.
    platform::WindowToPicture(box, 100, 500, &x, &y);
    EXPECT_LT(x, 0);
    platform::WindowToPicture(box, 1800, 500, &x, &y);
    EXPECT_GE(x, 640);
}

TEST(WindowScaling, PictureToWindowAndBackIsTheSamePixel) {
    // The scale is 1.6 with bars of 171, so picture pixel 1 starts at 172.6. Its window position
    // must be rounded up to 173, as 172 would map back to pixel 0.
    const platform::Letterbox box = platform::FitPicture(1366, 768, 640, 480);
    for (int px : {0, 1, 319, 638, 639}) {
        for (int py : {0, 240, 479}) {
            int wx = 0, wy = 0, x = 0, y = 0;
            platform::PictureToWindow(box, px, py, &wx, &wy);
            platform::WindowToPicture(box, wx, wy, &x, &y);
            EXPECT_EQ(x, px);
            EXPECT_EQ(y, py);
        }
    }
}

TEST(WindowScaling, EmptyWindowKeepsScaleOne) {
    // A scale of 0 could not be divided by when mapping back; the offsets must be 0 too for points
    // to come through unchanged.
    const platform::Letterbox box = platform::FitPicture(0, 0, 640, 480);
    EXPECT_DOUBLE_EQ(box.scale, 1.0);
    int x = 0, y = 0;
    platform::WindowToPicture(box, 10, 20, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

}  // namespace
