/*
 * Turns environment variables into start settings in two passes, one that only reads and reports
 * and one that acts. The checking pass parses into locals and stops at the first value it cannot
 * use, so the caller gets a single message. The applying pass repeats that check, lets the
 * platform layer and the trace act, and only then stores the start scene and the reference flag.
 * Both live in file-wide atomics that the getters read.
 */
#include "game/shell/automation.h"

#include <atomic>
#include <charconv>

#include "frame/trace.h"
#include "game/shell/scene_factory.h"
#include "platform/automation.h"
#include "platform/environment.h"

namespace {

std::atomic<int> startScene{-1};
std::atomic<bool> referenceFrames{false};

bool ParseSceneNumber(const std::string& text, int* sceneNo, std::string* error) {
    int value = -1;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    // from_chars stops at the first character it cannot use: "5x" yields 5 with stop short of end
    // and is refused. Empty text, a leading space and an overflowing number set ec instead.
    if (ec != std::errc() || stop != end || value < 0 || value >= kSceneCount) {
        if (error) *error = "\"" + text + "\" is not a scene number (0 to " + std::to_string(kSceneCount - 1) + ")";
        return false;
    }
    *sceneNo = value;
    return true;
}

// MORVEL_SCENE's number, -1 when unset.
bool SceneFromEnvironment(int* scene, std::string* error) {
    *scene = -1;
    const std::string text = platform::EnvironmentValue("MORVEL_SCENE");
    if (text.empty()) return true;
    std::string reason;
    if (ParseSceneNumber(text, scene, &reason)) return true;
    if (error) *error = "MORVEL_SCENE: " + reason;
    return false;
}

// MORVEL_REFERENCE_FRAMES: 0 or empty off, 1 on.
bool ReferenceFromEnvironment(bool* on, std::string* error) {
    const std::string text = platform::EnvironmentValue("MORVEL_REFERENCE_FRAMES");
    *on = text == "1";
    if (text.empty() || text == "0" || text == "1") return true;
    if (error) *error = "MORVEL_REFERENCE_FRAMES: \"" + text + "\" is neither 0 nor 1";
    return false;
}

}  // namespace

bool CheckAutomationEnvironment(std::string* error) {
    int scene = -1;
    bool reference = false;
    return platform::CheckPlatformEnvironment(error) && SceneFromEnvironment(&scene, error) &&
           ReferenceFromEnvironment(&reference, error);
}

bool ApplyAutomationEnvironment(std::string* error) {
    int scene = -1;
    bool reference = false;
    if (!CheckAutomationEnvironment(error) || !SceneFromEnvironment(&scene, error) ||
        !ReferenceFromEnvironment(&reference, error))
        return false;
    if (!platform::ApplyPlatformEnvironment(error)) return false;
    if (!OpenTraceFromEnvironment(error)) return false;
    // Stored after the last step that can fail, so a false return leaves the start scene and the
    // flag as they were.
    SetRequestedStartScene(scene);
    referenceFrames.store(reference, std::memory_order_release);
    return true;
}

bool ReferenceFramesRequested() { return referenceFrames.load(std::memory_order_acquire); }

int RequestedStartScene() { return startScene.load(std::memory_order_acquire); }

void SetRequestedStartScene(int sceneNo) { startScene.store(sceneNo, std::memory_order_release); }
