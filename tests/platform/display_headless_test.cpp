// The headless display: which modes it takes, that it keeps presented frames
// only once asked (pixels up to a limit, checksums after), that a lost device
// refuses frames, and that MORVEL_DUMP writes readable BMP files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/display.h"
#include "platform/headless/display_headless.h"

namespace {

using platform::DisplayFormat;
using platform::DisplayMode;
namespace headless = platform::headless;

// The headless functions act on state outside any one display object, so it is reset both before
// and after each test. The display is a member initializer and so exists before SetUp runs: the
// first reset comes after its creation, and each test must set a mode itself.
class HeadlessDisplay : public ::testing::Test {
protected:
    void SetUp() override { headless::ResetDisplay(); }
    void TearDown() override { headless::ResetDisplay(); }
    std::unique_ptr<platform::Display> display_ = platform::CreateDisplay(platform::Backend::Headless);
};

TEST_F(HeadlessDisplay, ModesGiveTheirFormats) {
    struct Case {
        bool fullScreen;
        int bits;
        DisplayFormat expected;
    } cases[] = {
        {true, 16, DisplayFormat::Rgb565},  {true, 24, DisplayFormat::Bgr24}, {true, 32, DisplayFormat::Xrgb32},
        {true, 8, DisplayFormat::None},     {true, 0, DisplayFormat::Xrgb32}, {false, 0, DisplayFormat::Xrgb32},
        {false, 16, DisplayFormat::Xrgb32},  // a window takes the desktop's depth
    };
    // One display goes through all the rows, so the 8-bit row, which follows an accepted 32-bit
    // one, also shows that a refused mode leaves the format at None instead of the earlier mode's.
    for (const Case& c : cases) {
        const bool ok = display_->SetMode(nullptr, DisplayMode{c.fullScreen, 640, 480, c.bits});
        EXPECT_EQ(ok, c.expected != DisplayFormat::None) << c.fullScreen << " " << c.bits;
        EXPECT_EQ(display_->Format(), c.expected) << c.fullScreen << " " << c.bits;
    }
    // The window rows above gave Xrgb32 even when 16 bits were asked for. With the desktop itself
    // at 16 bits, a windowed mode gives Rgb565.
    headless::SetDesktopBitsPerPixel(16);
    ASSERT_TRUE(display_->SetMode(nullptr, DisplayMode{false, 640, 480, 0}));
    EXPECT_EQ(display_->Format(), DisplayFormat::Rgb565);
    headless::SetDesktopBitsPerPixel(8);
    EXPECT_FALSE(display_->SetMode(nullptr, DisplayMode{false, 640, 480, 0})) << "8-bit desktops are refused";
}

TEST_F(HeadlessDisplay, RefusedModesAreRecorded) {
    // The function answers true for a mode to refuse: here full screen fails and a window is
    // accepted, as when a caller falls back from one to the other.
    headless::SetModeRefusal([](const DisplayMode& m) { return m.fullScreen; });
    EXPECT_FALSE(display_->SetMode(nullptr, DisplayMode{true, 640, 480, 32}));
    EXPECT_EQ(display_->Format(), DisplayFormat::None);
    EXPECT_TRUE(display_->SetMode(nullptr, DisplayMode{false, 640, 480, 0}));
    // Attempts are listed in the order made, the refused one included.
    const auto attempts = headless::ModeAttempts();
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_TRUE(attempts[0].mode.fullScreen);
    EXPECT_FALSE(attempts[0].accepted);
    EXPECT_TRUE(attempts[1].accepted);
}

TEST_F(HeadlessDisplay, KeepsFramesThenChecksums) {
    ASSERT_TRUE(display_->SetMode(nullptr, DisplayMode{true, 4, 2, 16}));
    // RGB565: pure red, green, blue, white and a mid grey.
    std::vector<std::uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410, 0x0000, 0x0000, 0x0000};
    // The pitch is 8 bytes: four pixels of two bytes, without padding. The frame only points at
    // the vector, so later changes to the pixels show through it.
    platform::Frame frame{reinterpret_cast<const std::uint8_t*>(pixels.data()), 8, 4, 2, DisplayFormat::Rgb565};
    // The limit counts frames: the first one presented keeps its pixels, the second only its
    // checksum.
    headless::KeepFrames(1);
    ASSERT_TRUE(display_->Present(frame));
    ASSERT_TRUE(display_->Present(frame));
    const auto frames = headless::PresentedFrames();
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_EQ(frames[0].pixels.size(), 8u);
    EXPECT_EQ(frames[0].pixels[0], 0xFF0000u);
    EXPECT_EQ(frames[0].pixels[1], 0x00FF00u);
    EXPECT_EQ(frames[0].pixels[2], 0x0000FFu);
    EXPECT_EQ(frames[0].pixels[3], 0xFFFFFFu);
    // Grey 0x8410 holds red 16, green 32 and blue 16. Widened to 8 bits by repeating the top bits,
    // 16 of 5 bits gives 128 + 4 = 0x84, and 32 of 6 bits gives 128 + 2 = 0x82, so green differs
    // slightly from the other two.
    EXPECT_EQ(frames[0].pixels[4], 0x848284u);
    EXPECT_TRUE(frames[1].pixels.empty()) << "past the limit only the checksum stays";
    EXPECT_EQ(frames[0].checksum, frames[1].checksum);
    EXPECT_EQ(frames[0].checksum, headless::FrameChecksum(frame));
    // Changes the last pixel by its lowest blue bit, through the memory the frame points at; even
    // that must alter the checksum.
    pixels[7] = 0x0001;
    EXPECT_NE(headless::FrameChecksum(frame), frames[0].checksum);

    platform::Frame wrong = frame;
    wrong.format = DisplayFormat::Xrgb32;
    EXPECT_FALSE(display_->Present(wrong)) << "frames must come in the mode's format";
    // Neither the refused frame nor the direct checksum calls add to the count.
    EXPECT_EQ(headless::PresentedFrameCount(), 2u);
}

// The count of presented frames and the list of kept ones are separate: the count runs from the
// reset, the list only from the call to KeepFrames.
TEST_F(HeadlessDisplay, KeepsNothingOfAFrameUntilAskedButCountsIt) {
    ASSERT_TRUE(display_->SetMode(nullptr, DisplayMode{false, 2, 1, 0}));
    std::uint32_t pixels[2] = {0x123456, 0x654321};
    const platform::Frame frame{reinterpret_cast<const std::uint8_t*>(pixels), 8, 2, 1, DisplayFormat::Xrgb32};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(display_->Present(frame));
    EXPECT_EQ(headless::PresentedFrameCount(), 3u);
    EXPECT_TRUE(headless::PresentedFrames().empty()) << "a run that did not ask keeps no frame";
    std::vector<std::uint32_t> back;
    int w = 0, h = 0;
    EXPECT_FALSE(display_->ReadBack(back, &w, &h)) << "nothing kept to read back";

    headless::KeepFrames(1);
    // The frame points at this array, so the next frames presented carry the new value, which
    // tells them from the three before.
    pixels[0] = 0xABCDEF;
    ASSERT_TRUE(display_->Present(frame));
    ASSERT_TRUE(display_->Present(frame));
    const auto frames = headless::PresentedFrames();
    // Both later frames have an entry, though the limit of one leaves the second without pixels.
    ASSERT_EQ(frames.size(), 2u) << "the frames presented since";
    EXPECT_EQ(frames[0].pixels, (std::vector<std::uint32_t>{0xABCDEF, 0x654321}));
    EXPECT_TRUE(frames[1].pixels.empty());
    // Three frames before the request and two after it.
    EXPECT_EQ(headless::PresentedFrameCount(), 5u);

    // The reset also sets the count back to zero, so the one frame presented below makes it 1. A
    // mode is set again before that frame is presented.
    headless::ResetDisplay();
    ASSERT_TRUE(display_->SetMode(nullptr, DisplayMode{false, 2, 1, 0}));
    ASSERT_TRUE(display_->Present(frame));
    EXPECT_TRUE(headless::PresentedFrames().empty()) << "a reset stops keeping frames";
    EXPECT_EQ(headless::PresentedFrameCount(), 1u);
}

TEST_F(HeadlessDisplay, LostDeviceRefusesFramesUntilTheModeIsSetAgain) {
    // ReadBack at the end needs a frame kept with its pixels; without this call it would return
    // false.
    headless::KeepFrames(1);
    const DisplayMode mode{false, 2, 1, 0};
    ASSERT_TRUE(display_->SetMode(nullptr, mode));
    std::uint32_t pixels[2] = {0x123456, 0x654321};
    platform::Frame frame{reinterpret_cast<const std::uint8_t*>(pixels), 8, 2, 1, DisplayFormat::Xrgb32};
    headless::LoseDisplay();
    EXPECT_TRUE(display_->IsLost());
    EXPECT_FALSE(display_->Present(frame));
    // Setting the same mode again is enough to clear the loss; the display object stays the same.
    ASSERT_TRUE(display_->SetMode(nullptr, mode));
    EXPECT_FALSE(display_->IsLost());
    EXPECT_TRUE(display_->Present(frame));
    std::vector<std::uint32_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(display_->ReadBack(back, &w, &h));
    EXPECT_EQ(back, (std::vector<std::uint32_t>{0x123456, 0x654321}));
}

TEST_F(HeadlessDisplay, DumpsFramesAsBmp) {
    // The process id in the name keeps test processes running at once out of each other's folder,
    // which matters because the files in it are counted below.
    const auto dir = std::filesystem::temp_directory_path() / ("morvel-dump-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("MORVEL_DUMP", dir.c_str(), 1);
    ASSERT_TRUE(display_->SetMode(nullptr, DisplayMode{true, 3, 2, 24}));
    // Three-byte pixels B, G, R; rows of 9 bytes padded to 12 by the caller.
    std::uint8_t pixels[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Two rows of 12 bytes make the 24 of the array. Its last three bytes have no initializer and
    // are zero, which pads the second row like the first.
    platform::Frame frame{pixels, 12, 3, 2, DisplayFormat::Bgr24};
    ASSERT_TRUE(display_->Present(frame));
    ::unsetenv("MORVEL_DUMP");

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A BMP has a 14-byte file header and a 40-byte info header, 54 together, and then its rows,
    // each padded to a multiple of four bytes: 3 pixels of 3 bytes make 9, padded to 12.
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(bytes[0], 'B');
    // Offsets 18, 22 and 28 are the low bytes of the header's width, height and bits per pixel.
    EXPECT_EQ(bytes[18], 3);
    EXPECT_EQ(bytes[22], 2);
    EXPECT_EQ(bytes[28], 24);
    // Bottom-up: the file's first row is the frame's second.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 54, bytes.begin() + 63),
              (std::vector<unsigned char>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
    // The second stored row starts at 54 + 12 = 66. Only its 9 pixel bytes are compared, not the
    // three of padding.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 66, bytes.begin() + 75),
              (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::filesystem::remove_all(dir);
}

}  // namespace
