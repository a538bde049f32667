#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>

#include "platform/font.h"
#include "platform/text.h"

namespace platform {
namespace {

// The Windows faces the game names, and the Debian fonts that stand for them.
struct FaceAlias {
    const char* windowsName;  // UTF-8
    const char* family;
};
constexpr FaceAlias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
};

std::mutex& MatchLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

FaceLocation FindFace(std::string_view sjisName) {
    if (!sjisName.empty() && sjisName.front() == '@') sjisName.remove_prefix(1);
    std::string family = SjisToUtf8(sjisName);
    FaceLocation found;
    for (const FaceAlias& alias : kAliases)
        if (family == alias.windowsName) {
            family = alias.family;
            found.standIn = true;
        }

    std::lock_guard<std::mutex> guard(MatchLock());
    if (!FcInit()) return found;
    // Fontconfig's configuration and caches go when the process ends.
    static const struct Finish {
        ~Finish() { FcFini(); }
    } finish;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return found;
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Text arrives in the Japanese character set: prefer faces that cover it.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            found.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
            if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
                found.family = reinterpret_cast<const char*>(matchedFamily);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace platform
