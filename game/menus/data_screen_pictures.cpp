/*
 * Builds the file name of a digit, slot label or clear mark from its number and style, and keeps
 * one cache entry per picture and style. The three getters bring the style into range, pick the
 * entry and hand it with the file name to Get, which reads the file at the first request.
 */
#include "game/menus/data_screen_pictures.h"

#include <cstdio>
#include <string>

namespace {

int HeldStyle(int style) { return style >= 0 && style < DataScreenPictures::kStyles ? style : 0; }

std::string Format(const char* format, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

}  // namespace

std::string DataScreenPictures::DigitFile(int digit, int style) {
    return Format("./interface/deta/sv%02d_%02d.bmp", digit, HeldStyle(style) + 1);
}

std::string DataScreenPictures::SlotLabelFile(int slot, int style) {
    return Format("./interface/deta/svn%02d_%02d.bmp", slot + 1, HeldStyle(style) + 1);
}

std::string DataScreenPictures::ClearMarkFile(int style) {
    // The format takes one number only; the 0 fills Format's second argument and is ignored.
    return Format("./interface/deta/clear%02d.bmp", HeldStyle(style) + 1, 0);
}

CPlane DataScreenPictures::Get(Entry& entry, const std::string& file) {
    if (!entry.loaded) {
        // Set before the load, so that a file that fails is not tried again at every draw; its
        // entry keeps the empty plane.
        entry.loaded = true;
        CPlane plane;
        if (plane && plane->Load(file) == 0) {
            plane->SetColorKey(0);
            entry.plane = plane;
        }
    }
    return entry.plane;
}

CPlane DataScreenPictures::Digit(int digit, int style) {
    // The second modulo brings a negative digit into 0..9: -3 gives -3 + 10 = 7.
    const int d = ((digit % 10) + 10) % 10;
    return Get(digits_[static_cast<std::size_t>(d * kStyles + HeldStyle(style))], DigitFile(d, style));
}

CPlane DataScreenPictures::SlotLabel(int slot, int style) {
    if (slot < 0 || slot >= kSlots) return CPlane(smart_ptr<CSurface>());
    return Get(labels_[static_cast<std::size_t>(slot * kStyles + HeldStyle(style))], SlotLabelFile(slot, style));
}

CPlane DataScreenPictures::ClearMark(int style) {
    return Get(clearMarks_[static_cast<std::size_t>(HeldStyle(style))], ClearMarkFile(style));
}
