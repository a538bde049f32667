#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/font.h"
#include "platform/font_library.h"
#include "platform/text.h"

namespace platform {
namespace {

using fonts::Fonts;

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

// The matcher's state. At the end of the process the preparation is waited
// for before fontconfig's configuration and caches go.
struct Matcher {
    std::mutex lock;
    std::atomic<bool> ready{false};
    std::thread preparing;
    ~Matcher() {
        if (preparing.joinable()) preparing.join();
        if (ready.load()) Fonts().FcFini();
    }
};

Matcher& TheMatcher() {
    static Matcher matcher;
    return matcher;
}

// With the lock held: reads the configuration once.
bool InitLocked(Matcher& matcher) {
    if (matcher.ready.load(std::memory_order_relaxed)) return true;
    // The library file is opened with the first face looked for.
    if (!fonts::Open() || !Fonts().FcInit()) return false;
    matcher.ready.store(true, std::memory_order_release);
    return true;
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

    Matcher& matcher = TheMatcher();
    std::lock_guard<std::mutex> guard(matcher.lock);
    if (!InitLocked(matcher)) return found;
    FcPattern* pattern = Fonts().FcPatternCreate();
    if (!pattern) return found;
    if (!family.empty())
        Fonts().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Text arrives in the Japanese character set: prefer faces that cover it.
    Fonts().FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    Fonts().FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    Fonts().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    Fonts().FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = Fonts().FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        int index = 0;
        if (Fonts().FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            found.file = reinterpret_cast<const char*>(file);
            if (Fonts().FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
            if (Fonts().FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
                found.family = reinterpret_cast<const char*>(matchedFamily);
        }
        Fonts().FcPatternDestroy(match);
    }
    Fonts().FcPatternDestroy(pattern);
    return found;
}

void PrepareFaceMatching() {
    Matcher& matcher = TheMatcher();
    static std::once_flag once;
    std::call_once(once, [&matcher] {
        // At the usual priority: a thread that ran only on idle time could
        // hold the lock for long on a busy machine while the game waits.
        matcher.preparing = std::thread([] {
            for (const FaceAlias& alias : kAliases) FindFace(Utf8ToSjis(alias.windowsName));
        });
    });
}

bool IsFaceMatchingReady() { return TheMatcher().ready.load(std::memory_order_acquire); }

}  // namespace platform
